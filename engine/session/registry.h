#pragma once
// Extension points of scripted sessions. The runner (app/) owns the protocol; game modules add
// their own commands and snapshot sections here from their install functions, so the runner
// never needs to know a game class.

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

struct CommandContext {
    World& world;
    const nlohmann::json& command;  // the whole line, "do" included
    int line;
    // Runs n frames at the session's frame duration; `before_each` runs before each frame
    // (after the session's own input for that frame is applied), e.g. to feed look deltas.
    std::function<void(int n, const std::function<void()>& before_each)> frames;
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

// Helpers for commands reading their fields.
const nlohmann::json& require(const CommandContext& c, const std::string& field);
std::string require_string(const CommandContext& c, const std::string& field);
double require_number(const CommandContext& c, const std::string& field);

}  // namespace sp::session
