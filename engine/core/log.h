#pragma once
// The diagnostic log: spdlog to standard error, plus a sink that keeps lines for snapshots.

#include <spdlog/spdlog.h>
#include <cstdint>
#include <string>
#include <vector>

namespace sp::log {

// The game's logger ("strikepoint"); created on first use.
spdlog::logger& get();
// Lines kept since the last take (level and message, e.g. "info: Banner shown").
std::vector<std::string> take_lines();
std::vector<std::string> peek_lines();
void clear_lines();
// Warnings and errors since the process started, and the latest error's line: what a long run
// that never takes its lines (the explorer) checks.
struct Tally {
    std::uint64_t warnings = 0, errors = 0;
    std::string last_error;
};
Tally tally();
// Standard error output on or off (scripted sessions keep standard output clean either way).
void set_console(bool on);

template <class... A> void info(spdlog::format_string_t<A...> f, A&&... a) { get().info(f, std::forward<A>(a)...); }
template <class... A> void warn(spdlog::format_string_t<A...> f, A&&... a) { get().warn(f, std::forward<A>(a)...); }
template <class... A> void error(spdlog::format_string_t<A...> f, A&&... a) { get().error(f, std::forward<A>(a)...); }
template <class... A> void debug(spdlog::format_string_t<A...> f, A&&... a) { get().debug(f, std::forward<A>(a)...); }
// Plain text, for lines whose exact wording matters.
inline void info_text(const std::string& s) { get().info("{}", s); }
inline void warn_text(const std::string& s) { get().warn("{}", s); }
inline void error_text(const std::string& s) { get().error("{}", s); }

}  // namespace sp::log
