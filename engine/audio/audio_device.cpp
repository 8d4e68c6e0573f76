#include "engine/audio/audio_device.h"

#include <cmath>

namespace sp {

namespace {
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

void NullAudioDevice::record(const PlayedSound& s) {
    if (played_.size() >= kMaxRecords) played_.erase(played_.begin());
    played_.push_back(s);
}

nlohmann::json NullAudioDevice::take_played() {
    nlohmann::json out = nlohmann::json::array();
    for (auto& s : played_) out.push_back(s.to_json());
    played_.clear();
    return out;
}

}  // namespace sp
