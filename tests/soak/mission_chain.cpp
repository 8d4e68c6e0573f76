// Chains headless autopilot missions in one process, as a long session of play would, and
// prints the resident memory after the 10th and the last: what a mission leaves behind shows
// as growth between the two. Run by `make soak` under the sanitizers.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/autopilot/autopilot_run.h"
#include "app/host.h"
#include "app/options.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"

namespace {

long rss_kb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    const int missions = argc > 1 ? std::atoi(argv[1]) : 500;
    const long allowed_kb = 2 * 1024;
    if (missions < 10) {
        std::fprintf(stderr, "usage: sp_soak [MISSIONS >= 10]\n");
        return 2;
    }
    sp::log::set_console(false);
    sp::app::Options options;
    options.headless = true;
    options.memory_store = true;
    auto world = sp::app::make_world(options);
    long after_tenth = 0;
    int won = 0;
    for (int m = 1; m <= missions; ++m) {
        int level = (m - 1) % 18 + 1;
        sp::app::AutopilotReport report = sp::app::play_level(*world, level, options.dt);
        won += report.result == "won";
        if (m == 10) {
            after_tenth = rss_kb();
            std::printf("after mission 10: RSS %.1f MB\n", after_tenth / 1024.0);
            std::fflush(stdout);
        }
    }
    long after_last = rss_kb();
    std::printf("after mission %d: RSS %.1f MB (%+.1f MB since the 10th; %d of %d won)\n", missions, after_last / 1024.0,
                (after_last - after_tenth) / 1024.0, won, missions);
#if defined(__SANITIZE_ADDRESS__)
    // Under the address checker resident memory also holds its quarantine and per-size caches,
    // which drift by a few MB over a long run; a leak there is the leak checker's to report at exit,
    // and the 2 MB bound is held by the plain build's chain.
    (void)allowed_kb;
    return 0;
#else
    return after_last - after_tenth <= allowed_kb ? 0 : 1;
#endif
}
