#pragma once
// A display for window tests: the one in DISPLAY when set, else a private Xvfb started on a free
// display number (Xvfb picks it and reports it through -displayfd) and stopped afterwards.

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace sp::testing {

class XvfbDisplay {
public:
    ~XvfbDisplay() { stop(); }
    // False with `why` filled when there is no display to be had.
    bool start(std::string& why);
    void stop();
    // Whether the reason for a failed start was a missing Xvfb binary (tests skip for that only).
    bool binary_missing() const { return binary_missing_; }

private:
    pid_t pid_ = -1;
    bool binary_missing_ = false;
};

// Starts a private display named `display` for the test body it stands in: the test is skipped
// when Xvfb is not installed and fails for any other reason.
#define SP_START_TEST_DISPLAY(display)                           \
    ::sp::testing::XvfbDisplay display;                          \
    if (std::string why_; !display.start(why_)) {                \
        if (display.binary_missing()) GTEST_SKIP() << why_;      \
        FAIL() << why_;                                          \
    }

namespace xvfb_detail {
inline std::string find_in_path(const char* name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}
}  // namespace xvfb_detail

inline bool XvfbDisplay::start(std::string& why) {
#if defined(__SANITIZE_ADDRESS__)
    // The display and GL drivers keep allocations for the life of the process, some from modules
    // unloaded before exit, so they cannot be suppressed by name: sanitizer builds stop leak
    // checking from here on. Every window test runs in a process of its own under ctest.
    __lsan_disable();
#endif
    const char* display = std::getenv("DISPLAY");
    if (display && *display) return true;
    std::string xvfb = xvfb_detail::find_in_path("Xvfb");
    if (xvfb.empty()) {
        binary_missing_ = true;
        why = "Xvfb is not installed (scripts/deps.sh installs the xvfb package) and DISPLAY is unset";
        return false;
    }
    int fds[2];
    if (pipe(fds) != 0) {
        why = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    pid_ = fork();
    if (pid_ < 0) {
        why = std::string("fork: ") + std::strerror(errno);
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (pid_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);  // a crashed test must not leave its server behind
        close(fds[0]);
        int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
        }
        std::string fd = std::to_string(fds[1]);
        std::vector<const char*> args = {xvfb.c_str(), "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24",
                                         "-nolisten", "tcp", "-noreset", nullptr};
        execv(xvfb.c_str(), const_cast<char* const*>(args.data()));
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (number.find('\n') == std::string::npos && poll(&p, 1, 15000) > 0) {
        char buf[16];
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        number.append(buf, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == '\r')) number.pop_back();
    if (number.empty()) {
        why = "Xvfb did not report a display number";
        stop();
        return false;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return true;
}

inline void XvfbDisplay::stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    unsetenv("DISPLAY");
}

}  // namespace sp::testing
