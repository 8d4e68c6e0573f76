#pragma once
// The device the game runs on: memory, frame rate, screen sleep, texture limit, URLs, quit and
// the vibrator. Headless runs record what was asked instead of doing it.

#include <string>
#include <vector>

namespace sp {

class Device {
public:
    Device();
    virtual ~Device() = default;

    // System memory in MB: the machine's real value unless a test or script overrides it.
    int system_memory_mb() const { return memory_override_ > 0 ? memory_override_ : real_memory_mb_; }
    void override_memory_mb(int mb) { memory_override_ = mb; }

    int target_frame_rate() const { return target_frame_rate_; }
    void set_target_frame_rate(int fps) { target_frame_rate_ = fps; }
    // -1: never sleep; -2: the system setting.
    int screen_sleep_timeout() const { return screen_sleep_; }
    void set_screen_sleep_timeout(int t) { screen_sleep_ = t; }
    // Every texture drops this many of its largest mipmap levels (0: full size, 1: half, ...).
    int texture_limit() const { return texture_limit_; }
    void set_texture_limit(int l) { texture_limit_ = l; }

    // Only http, https and store links are accepted; anything else is refused and logged.
    // Returns whether the URL was accepted.
    bool open_url(const std::string& url);
    static bool url_allowed(const std::string& url);
    void quit();
    bool quit_requested() const { return quit_requested_; }
    // Records the request, then asks the platform to vibrate for that long.
    void vibrate(long milliseconds);

    const std::vector<std::string>& opened_urls() const { return urls_; }
    int vibrations() const { return static_cast<int>(vibration_ms_.size()); }
    // Every requested duration, oldest first.
    const std::vector<long>& vibration_durations() const { return vibration_ms_; }

protected:
    // The real actions; the headless device only logs.
    virtual void launch_url(const std::string& url);
    virtual void buzz(long milliseconds) {}

private:
    int real_memory_mb_ = 0;
    int memory_override_ = 0;
    int target_frame_rate_ = 60;
    int screen_sleep_ = -2;
    int texture_limit_ = 0;
    bool quit_requested_ = false;
    std::vector<std::string> urls_;
    std::vector<long> vibration_ms_;
};

}  // namespace sp
