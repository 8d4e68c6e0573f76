#pragma once
// Where mixed sound goes. The window uses SdlAudioDevice; headless runs use NullAudioDevice, which
// never touches SDL and keeps a list of what played for scripted-session snapshots.

#include <cstdint>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace sp {

// One sound started, as the game asked for it (listener volume and distance not applied).
struct PlayedSound {
    std::string clip;
    float volume = 1.0f;  // source volume times the one-shot's scale, or the point volume
    bool one_shot = false;
    bool loop = false;
    bool muted = false;
    float pitch = 1.0f;
    std::optional<glm::vec3> position;  // set when the sound is spatial
    std::string object;                 // the source's object; empty for a clip played at a point

    // {"clip":"click","volume":1.0,"one_shot":true,"object":"SoundController"}; loop, muted,
    // pitch and position appear only when they say something.
    nlohmann::json to_json() const;
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    int sample_rate() const { return kAudioRate; }
    // Whether submit() wants mixed samples; when not, voices only advance in time.
    virtual bool wants_samples() const = 0;
    // Interleaved stereo frames, already clamped to [-1, 1].
    virtual void submit(std::span<const float> stereo) {}
    virtual void record(const PlayedSound&) {}
    // Sounds recorded since the last take, as JSON objects.
    virtual nlohmann::json take_played() { return nlohmann::json::array(); }
};

class NullAudioDevice : public AudioDevice {
public:
    // A run that never takes its records keeps only this many of the newest.
    static constexpr std::size_t kMaxRecords = 4096;

    NullAudioDevice();
    bool wants_samples() const override { return capture_; }
    void submit(std::span<const float> stereo) override;
    void record(const PlayedSound& s) override;
    nlohmann::json take_played() override;
    // The records kept, oldest first.
    std::vector<PlayedSound> played() const;

    // Keeps the mixed output (tests listen to it); off by default so headless runs skip mixing.
    void set_capture(bool on) { capture_ = on; }
    const std::vector<float>& captured() const { return captured_; }
    void clear_captured() { captured_.clear(); }

private:
    // A record's names held in place, so keeping one copies bytes and never reaches the heap
    // (a name longer than the room spills into a string of its own).
    static constexpr std::size_t kNameRoom = 48;
    struct Name {
        std::uint8_t size = 0;
        char room[kNameRoom];
        std::string spill;
        void set(const std::string& s);
        std::string str() const { return spill.empty() ? std::string(room, size) : spill; }
    };
    struct Record {
        Name clip, object;
        float volume, pitch;
        bool one_shot, loop, muted, has_position;
        glm::vec3 position;
    };
    static void keep(Record& r, const PlayedSound& s);
    static PlayedSound unpack(const Record& r);

    // A ring of kMaxRecords records, its room taken up front and filled as sounds play, so a
    // start-up makes no records and a frame allocates nothing.
    std::vector<Record> ring_;
    std::size_t first_ = 0, count_ = 0;
    bool capture_ = false;
    std::vector<float> captured_;
};

}  // namespace sp
