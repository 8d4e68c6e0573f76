#pragma once
// The window run's device: vibration through SDL2 haptics (the phone's vibrator on Android, a
// rumble-capable controller on desktop); in a browser, the page's vibration where it has one.
// Without either a vibration is only recorded.

#include "engine/device/device.h"

struct _SDL_Haptic;

namespace sp {

class SdlDevice : public Device {
public:
    SdlDevice();
    ~SdlDevice() override;
    SdlDevice(const SdlDevice&) = delete;
    SdlDevice& operator=(const SdlDevice&) = delete;

    bool has_haptics() const { return haptic_ != nullptr; }

protected:
    void buzz(long milliseconds) override;
    // In a browser the page opens the link in a new tab; elsewhere it is only logged.
    void launch_url(const std::string& url) override;

private:
    _SDL_Haptic* haptic_ = nullptr;
    bool subsystem_ = false;
};

}  // namespace sp
