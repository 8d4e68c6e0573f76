#include "engine/audio/sdl_audio_device.h"

#include <SDL2/SDL.h>

#include <vector>

#include "engine/core/log.h"

namespace sp {

namespace {
constexpr int kChannels = 2;
constexpr Uint32 kFrameBytes = kChannels * sizeof(float);
// The game mixes once per frame. When the queue has (nearly) run dry, silence is put ahead of the
// new sound so a late frame does not starve the device again at once; padding only then keeps
// gaps out of the middle of steady play. Above the ceiling we fell behind (a stall): old sound is
// dropped rather than heard late.
constexpr Uint32 kRefillBelowFrames = 256;
constexpr Uint32 kPrimeFrames = 2048;      // about 46 ms of latency
constexpr Uint32 kMaxQueuedFrames = 8820;  // 200 ms
}  // namespace

SdlAudioDevice::SdlAudioDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::warn("audio: no sound: SDL audio failed to start: {}", SDL_GetError());
        return;
    }
    subsystem_ = true;
    SDL_AudioSpec want{};
    want.freq = kAudioRate;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    want.samples = 1024;
    want.callback = nullptr;  // queued from the main thread: no callback, no locks
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to whatever the hardware takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        log::warn("audio: no sound: no output device opened: {}", SDL_GetError());
        return;
    }
    log::info("audio: output on '{}' at {} Hz", SDL_GetCurrentAudioDriver(), have.freq);
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudioDevice::~SdlAudioDevice() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::submit(std::span<const float> stereo) {
    if (device_ == 0) return;
    Uint32 queued = SDL_GetQueuedAudioSize(device_) / kFrameBytes;
    if (queued > kMaxQueuedFrames) {
        SDL_ClearQueuedAudio(device_);
        queued = 0;
    }
    if (queued < kRefillBelowFrames) {
        std::vector<float> pad((kPrimeFrames - queued) * kChannels, 0.0f);
        SDL_QueueAudio(device_, pad.data(), static_cast<Uint32>(pad.size() * sizeof(float)));
    }
    if (!stereo.empty() && SDL_QueueAudio(device_, stereo.data(), static_cast<Uint32>(stereo.size_bytes())) != 0)
        log::warn("audio: queueing sound failed: {}", SDL_GetError());
}

}  // namespace sp
