/*
 * Provides an audio device that plays nothing but remembers what it was given. Sound records go
 * into a ring of fixed size, and mixed samples are kept only while capture is on. The records can
 * be copied out, or taken as JSON, which empties the ring.
 */
#include "engine/audio/audio_device.h"

#include <cmath>

namespace sp {

namespace {
// Clip and object names fit in this without growing a record's strings.
constexpr std::size_t kNameRoom = 40;
// A scale of 1e4 keeps four decimals: 0.123456 becomes 1234.56, then 1235, then 0.1235.
double rounded(float v, double scale) { return std::round(static_cast<double>(v) * scale) / scale; }
}  // namespace

nlohmann::json PlayedSound::to_json() const {
    nlohmann::json j;
    j["clip"] = clip;
    j["volume"] = rounded(volume, 1e4);
    j["one_shot"] = one_shot;
    if (!object.empty()) j["object"] = object;
    if (loop) j["loop"] = true;
    if (muted) j["muted"] = true;
    if (pitch != 1.0f) j["pitch"] = rounded(pitch, 1e4);
    if (position) j["position"] = {rounded(position->x, 1e3), rounded(position->y, 1e3), rounded(position->z, 1e3)};
    return j;
}

void NullAudioDevice::submit(std::span<const float> stereo) {
    if (capture_) captured_.insert(captured_.end(), stereo.begin(), stereo.end());
}

NullAudioDevice::NullAudioDevice() : ring_(kMaxRecords) {
    for (auto& slot : ring_) {
        slot.clip.reserve(kNameRoom);
        slot.object.reserve(kNameRoom);
    }
}

void NullAudioDevice::record(const PlayedSound& s) {
    // When the ring is full the oldest record is given up: with first_ at 0, it moves to 1, and
    // the new record lands in slot 0.
    if (count_ == kMaxRecords) {
        first_ = (first_ + 1) % kMaxRecords;
        --count_;
    }
    ring_[(first_ + count_) % kMaxRecords] = s;
    ++count_;
}

std::vector<PlayedSound> NullAudioDevice::played() const {
    std::vector<PlayedSound> out;
    out.reserve(count_);
    for (std::size_t i = 0; i < count_; ++i) out.push_back(ring_[(first_ + i) % kMaxRecords]);
    return out;
}

nlohmann::json NullAudioDevice::take_played() {
    nlohmann::json out = nlohmann::json::array();
    for (std::size_t i = 0; i < count_; ++i) out.push_back(ring_[(first_ + i) % kMaxRecords].to_json());
    // Only the counters are reset, so the slots keep their strings' reserved room.
    first_ = count_ = 0;
    return out;
}

}  // namespace sp
