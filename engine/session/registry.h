#pragma once
// Extension points of scripted sessions. The runner (app/) owns the protocol; game modules add
// their own commands and snapshot sections here from their install functions, so the runner
// never needs to know a game class.

#include <climits>
#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace sp {
class World;
class Object;
}

namespace sp::session {

// Thrown by a command for bad input; the runner reports "script line N: <message>" and exits 2.
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Thrown by a check of the game's own rules (the explorer's "check"); the runner reports it like a
// script error but exits 4, so a replayed walk fails the way the walk did.
struct InvariantBroken : ScriptError {
    using ScriptError::ScriptError;
};
inline constexpr int kInvariantExitCode = 4;

// The most frames one command may run or queue input for: about 4.6 hours of play at 60 frames
// a second, far beyond any test, and small enough that frame arithmetic never overflows.
inline constexpr long long kMaxCommandFrames = 1000000;

struct CommandContext {
    World& world;
    const nlohmann::json& command;  // the whole line, "do" included
    int line;
    // Runs n frames at the session's frame duration; `before_each` runs before each frame
    // (after the session's own input for that frame is applied), e.g. to feed look deltas.
    std::function<void(int n, const std::function<void()>& before_each)> frames;
    // Frames a single command may run (a session may lower it, as the fuzz test does).
    long long max_frames = kMaxCommandFrames;
};

struct CommandSpec {
    // Fields the command accepts besides "do"; anything else is a script error.
    std::set<std::string> fields;
    std::function<void(CommandContext&)> run;
};

class Registry {
public:
    static Registry& instance();

    void add_command(const std::string& name, CommandSpec spec) { commands_[name] = std::move(spec); }
    const CommandSpec* command(const std::string& name) const {
        auto it = commands_.find(name);
        return it == commands_.end() ? nullptr : &it->second;
    }

    // A snapshot section: key in the snapshot object and the function that fills it.
    void add_section(const std::string& key, std::function<nlohmann::json(World&)> fill) {
        sections_[key] = std::move(fill);
    }
    const std::map<std::string, std::function<nlohmann::json(World&)>>& sections() const { return sections_; }

private:
    std::map<std::string, CommandSpec> commands_;
    std::map<std::string, std::function<nlohmann::json(World&)>> sections_;
};

// TARGET as the protocol names it: exactly one of "object", "component" (a class name as written
// in code) or "tag"; the first match, or every match with "all": true. Hidden objects count.
// No match is a script error.
std::vector<Object*> resolve_targets(const CommandContext& c);

// Helpers for commands reading their fields. Numbers are read at their full width and checked
// against the range given, so 4294967297 is never 1 and the message states the real bound.
const nlohmann::json& require(const CommandContext& c, const std::string& field);
std::string require_string(const CommandContext& c, const std::string& field);
// A finite number that fits the game's floats, within [lo, hi].
double require_number(const CommandContext& c, const std::string& field, double lo = -3.0e38, double hi = 3.0e38);
// A whole number within [lo, hi].
long long require_whole(const CommandContext& c, const std::string& field, long long lo, long long hi);
// require_whole for an int field: the int's own range unless narrower bounds are given.
int require_int(const CommandContext& c, const std::string& field, int lo = INT_MIN, int hi = INT_MAX);
std::uint64_t require_unsigned(const CommandContext& c, const std::string& field);
// A frame count for this command: 1 (or `lo`) to the session's limit.
int require_frames(const CommandContext& c, const std::string& field, int lo = 1);
// true or false when given, else `fallback`.
bool optional_flag(const CommandContext& c, const std::string& field, bool fallback);

}  // namespace sp::session
