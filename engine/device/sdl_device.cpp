/*
 * Turns vibration requests into rumble on the first SDL haptic device that supports it, and passes
 * them to the platform layer when there is none. The constructor picks that device once, so one
 * plugged in later is not used. Links go to the base class first and then to the platform.
 */
#include "engine/device/sdl_device.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/platform.h"

namespace sp {

namespace {
constexpr float kRumbleStrength = 0.75f;
constexpr long kLongestBuzzMs = 10000;  // a runaway duration must not leave the device buzzing
}  // namespace

SdlDevice::SdlDevice() {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
        log::warn("device: no vibration: SDL haptics failed to start: {}", SDL_GetError());
        return;
    }
    subsystem_ = true;
    for (int i = 0; i < SDL_NumHaptics() && !haptic_; ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (!h) continue;
        if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
            haptic_ = h;
            const char* name = SDL_HapticName(i);
            log::info("device: vibration through '{}'", name ? name : "haptic device");
        } else {
            SDL_HapticClose(h);
        }
    }
    if (!haptic_ && platform::in_browser()) log::info("device: vibration through the browser, where it has one");
    else if (!haptic_) log::info("device: no haptic device; vibrations are only recorded");
}

SdlDevice::~SdlDevice() {
    // The device is closed before its subsystem is shut down, and the flag keeps a failed start
    // from being paired with a quit.
    if (haptic_) SDL_HapticClose(haptic_);
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void SdlDevice::buzz(long milliseconds) {
    if (milliseconds <= 0) return;
    if (!haptic_) {
        platform::vibrate(std::min(milliseconds, kLongestBuzzMs));
        return;
    }
    // Limited before the cast, so a long too big for 32 bits cannot wrap: 60000 ms plays as 10000.
    auto ms = static_cast<Uint32>(std::min(milliseconds, kLongestBuzzMs));
    if (SDL_HapticRumblePlay(haptic_, kRumbleStrength, ms) != 0)
        log::warn("device: vibration failed: {}", SDL_GetError());
}

void SdlDevice::launch_url(const std::string& url) {
    Device::launch_url(url);
    platform::open_link(url);
}

}  // namespace sp
