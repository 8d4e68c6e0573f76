/*
 * Measures system memory once at construction, and records each accepted URL and each vibration
 * before calling the virtual launch_url or buzz, so a subclass changes the action without touching
 * the record.
 */
#include "engine/device/device.h"

#include <unistd.h>

#include "engine/core/log.h"

namespace sp {

namespace {
int read_memory_mb() {
    long pages = sysconf(_SC_PHYS_PAGES);
    long page = sysconf(_SC_PAGE_SIZE);
    // sysconf gives -1 for a value it cannot supply, which ends here as 0 MB.
    if (pages <= 0 || page <= 0) return 0;
    // Widened before multiplying, since long may have 32 bits: 2097152 pages of 4096 bytes make
    // 8192 MB.
    return static_cast<int>(static_cast<long long>(pages) * page / (1024 * 1024));
}
}  // namespace

Device::Device() : real_memory_mb_(read_memory_mb()) {}

bool Device::url_allowed(const std::string& url) {
    static const char* const kSchemes[] = {"http://", "https://", "market://", "itms-apps://"};
    for (const char* s : kSchemes) {
        std::string scheme(s);
        if (url.size() > scheme.size() && url.compare(0, scheme.size(), scheme) == 0) {
            // No control characters or spaces: a link is never a command line.
            for (unsigned char ch : url)
                if (ch <= 0x20 || ch == 0x7f) return false;
            return true;
        }
    }
    return false;
}

bool Device::open_url(const std::string& url) {
    if (!url_allowed(url)) {
        log::warn("device: refused to open '{}': only http, https and store links are opened", url);
        return false;
    }
    urls_.push_back(url);
    launch_url(url);
    return true;
}

void Device::launch_url(const std::string& url) { log::info("device: open url {}", url); }

void Device::quit() {
    quit_requested_ = true;
    log::info("device: quit requested");
}

void Device::vibrate(long milliseconds) {
    vibration_ms_.push_back(milliseconds);
    buzz(milliseconds);
}

}  // namespace sp
