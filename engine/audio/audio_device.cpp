/*
 * Keeps a list of the sounds started, without playing them, and hands it out as JSON. A
 * PlayedSound passed to record() is packed into a slot of a fixed ring, and played() or
 * take_played() unpacks the slots again, oldest first; take_played() also empties the ring. Mixed
 * samples travel separately through submit(), which stores them while capture is on.
 */
#include "engine/audio/audio_device.h"

#include <cmath>
#include <cstring>

namespace sp {

namespace {
// Rounding in double lets JSON show short numbers: with scale 1e4, 0.7f widens to about
// 0.69999999, rounds to 7000 and prints as 0.7.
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

NullAudioDevice::NullAudioDevice() { ring_.reserve(kMaxRecords); }

void NullAudioDevice::Name::set(const std::string& s) {
    if (s.size() <= kNameRoom) {
        size = static_cast<std::uint8_t>(s.size());
        std::memcpy(room, s.data(), s.size());
        // str() picks the spill whenever it is non-empty, so a short name must clear what a longer
        // one left in a reused slot.
        spill.clear();
    } else {
        spill = s;
    }
}

void NullAudioDevice::keep(Record& r, const PlayedSound& s) {
    r.clip.set(s.clip);
    r.object.set(s.object);
    r.volume = s.volume;
    r.pitch = s.pitch;
    r.one_shot = s.one_shot;
    r.loop = s.loop;
    r.muted = s.muted;
    r.has_position = s.position.has_value();
    r.position = s.position.value_or(glm::vec3(0.0f));
}

PlayedSound NullAudioDevice::unpack(const Record& r) {
    PlayedSound s;
    s.clip = r.clip.str();
    s.object = r.object.str();
    s.volume = r.volume;
    s.pitch = r.pitch;
    s.one_shot = r.one_shot;
    s.loop = r.loop;
    s.muted = r.muted;
    if (r.has_position) s.position = r.position;
    return s;
}

void NullAudioDevice::record(const PlayedSound& s) {
    // When full, the oldest slot is given up: with first_ 0 and count_ 4096, first_ becomes 1,
    // count_ 4095, and the new record lands in slot (1 + 4095) % 4096 = 0.
    if (count_ == kMaxRecords) {
        first_ = (first_ + 1) % kMaxRecords;
        --count_;
    }
    std::size_t at = (first_ + count_) % kMaxRecords;
    // Within the reserved room, so growing never moves the ring nor allocates.
    if (at == ring_.size()) ring_.emplace_back();
    keep(ring_[at], s);
    ++count_;
}

std::vector<PlayedSound> NullAudioDevice::played() const {
    std::vector<PlayedSound> out;
    out.reserve(count_);
    for (std::size_t i = 0; i < count_; ++i) out.push_back(unpack(ring_[(first_ + i) % kMaxRecords]));
    return out;
}

nlohmann::json NullAudioDevice::take_played() {
    nlohmann::json out = nlohmann::json::array();
    for (std::size_t i = 0; i < count_; ++i) out.push_back(unpack(ring_[(first_ + i) % kMaxRecords]).to_json());
    // The slots stay constructed, so later records overwrite them from slot 0 before the ring
    // grows further.
    first_ = count_ = 0;
    return out;
}

}  // namespace sp
