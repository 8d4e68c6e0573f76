#pragma once
// Sound out of the speakers through SDL2's audio queue. Window runs only: headless runs must not
// initialise SDL audio. If no output device opens, the game goes on silently.

#include <cstdint>

#include "engine/audio/audio_device.h"

namespace sp {

class SdlAudioDevice : public AudioDevice {
public:
    SdlAudioDevice();
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    bool is_open() const { return device_ != 0; }
    bool wants_samples() const override { return is_open(); }
    void submit(std::span<const float> stereo) override;

private:
    std::uint32_t device_ = 0;
    bool subsystem_ = false;
};

}  // namespace sp
