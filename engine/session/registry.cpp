/*
 * Checks the fields of a script command and turns its target into scene objects. The require
 * functions all fetch through require, so a missing field, a wrong type and a value out of range
 * each stop the command with a ScriptError of their own. resolve_targets sits on top: it reads one
 * name, searches the world by object name, path, component class or tag, drops what is not shown,
 * and returns at least one object or throws.
 */
#include "engine/session/registry.h"

#include <algorithm>

#include "engine/core/data_file.h"
#include "engine/core/text.h"
#include "engine/core/world.h"

namespace sp::session {

Registry& Registry::instance() {
    // Built on the first call, so registering a command does not depend on the order in which
    // statics are initialized.
    static Registry r;
    return r;
}

// The reference points into c.command and is valid only as long as that JSON. A field given as
// null counts as present here; the callers' type checks then refuse it.
const nlohmann::json& require(const CommandContext& c, const std::string& field) {
    auto it = c.command.find(field);
    if (it == c.command.end()) throw ScriptError("\"" + c.command.value("do", "") + "\" needs \"" + field + "\"");
    return *it;
}

std::string require_string(const CommandContext& c, const std::string& field) {
    const auto& v = require(c, field);
    if (!v.is_string()) throw ScriptError("\"" + field + "\" must be a string");
    return v.get<std::string>();
}

double require_number(const CommandContext& c, const std::string& field, double lo, double hi) {
    const auto& v = require(c, field);
    if (!v.is_number()) throw ScriptError("\"" + field + "\" must be a number");
    auto d = number_in(v, lo, hi);
    if (!d) throw ScriptError("\"" + field + "\" must be " + range_text(lo, hi));
    return *d;
}

long long require_whole(const CommandContext& c, const std::string& field, long long lo, long long hi) {
    const auto& v = require(c, field);
    // This looks at the stored JSON type, so 3.0 is refused although its value is whole.
    if (!v.is_number_integer()) throw ScriptError("\"" + field + "\" must be a whole number");
    auto n = whole_in(v, lo, hi);
    if (!n) throw ScriptError("\"" + field + "\" must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
    return *n;
}

int require_int(const CommandContext& c, const std::string& field, int lo, int hi) {
    return static_cast<int>(require_whole(c, field, lo, hi));
}

std::uint64_t require_unsigned(const CommandContext& c, const std::string& field) {
    const auto& v = require(c, field);
    // The JSON parser stores a negative integer as signed, so this one test refuses -1 as well as
    // 1.5, and no range check is needed after it.
    if (!v.is_number_unsigned())
        throw ScriptError("\"" + field + "\" must be a whole number from 0 to " + std::to_string(UINT64_MAX));
    return v.get<std::uint64_t>();
}

int require_frames(const CommandContext& c, const std::string& field, int lo) {
    // Capping the limit at INT_MAX keeps the cast lossless whatever max_frames holds; the default
    // of 1000000 passes through unchanged.
    return static_cast<int>(require_whole(c, field, lo, std::min<long long>(c.max_frames, INT_MAX)));
}

bool optional_flag(const CommandContext& c, const std::string& field, bool fallback) {
    auto it = c.command.find(field);
    // Only an absent field takes the fallback; a null or a 0 is an error.
    if (it == c.command.end()) return fallback;
    if (!it->is_boolean()) throw ScriptError("\"" + field + "\" must be true or false");
    return it->get<bool>();
}

namespace {
// The first object named `name` below `root`, nearest levels first.
Object* descendant_named(Object& root, const std::string& name) {
    // A breadth-first walk, one list per level, that starts at the children, so root itself is
    // never the answer.
    std::vector<Object*> level(root.children().begin(), root.children().end());
    while (!level.empty()) {
        std::vector<Object*> next;
        for (Object* o : level) {
            // A destroyed object is passed over, but its children still join the next level.
            if (o->name() == name && !o->destroyed()) return o;
            next.insert(next.end(), o->children().begin(), o->children().end());
        }
        level = std::move(next);
    }
    return nullptr;
}

// "A/B/C": objects named A, then under each the nearest B, under that the nearest C.
std::vector<Object*> find_path(World& world, const std::string& path) {
    // "A/B" splits into A and B, while "A/" and "A//B" yield an empty part and are refused below.
    // There is always at least one part, so parts.front() is valid.
    std::vector<std::string> parts;
    for (std::size_t at = 0;;) {
        std::size_t slash = path.find('/', at);
        parts.push_back(path.substr(at, slash == std::string::npos ? std::string::npos : slash - at));
        if (slash == std::string::npos) break;
        at = slash + 1;
    }
    for (const std::string& part : parts)
        if (part.empty()) throw ScriptError("object path \"" + shorten_for_echo(path) + "\" has an empty step");
    std::vector<Object*> found;
    for (Object* root : world.find_all_named(parts.front(), true)) {
        Object* o = root;
        // Each step commits to the nearest match: when that B has no C below it, this A gives no
        // result.
        for (std::size_t i = 1; o && i < parts.size(); ++i) o = descendant_named(*o, parts[i]);
        if (o) found.push_back(o);
    }
    return found;
}
}  // namespace

std::vector<Object*> resolve_targets(const CommandContext& c) {
    const nlohmann::json& cmd = c.command;
    // Each contains() adds 0 or 1, so naming no target and naming two both fail the test.
    int given = cmd.contains("object") + cmd.contains("component") + cmd.contains("tag");
    if (given != 1) throw ScriptError("name exactly one target: \"object\", \"component\" or \"tag\"");
    std::vector<Object*> found;
    std::string what;
    if (cmd.contains("object")) {
        std::string name = require_string(c, "object");
        what = "object \"" + shorten_for_echo(name) + "\"";
        found = name.find('/') == std::string::npos ? c.world.find_all_named(name, true) : find_path(c.world, name);
    } else if (cmd.contains("component")) {
        std::string cls = require_string(c, "component");
        what = "component \"" + shorten_for_echo(cls) + "\"";
        for (Component* comp : c.world.find_components_by_class(cls, true))
            if (found.empty() || found.back() != &comp->object()) found.push_back(&comp->object());
    } else {
        std::string tag = require_string(c, "tag");
        what = "tag \"" + shorten_for_echo(tag) + "\"";
        for (Object* o : c.world.objects())
            if (o->tag() == tag) found.push_back(o);
    }
    // Checked before and after the filter, so the message tells a name that matches nothing from
    // one whose matches are all hidden.
    if (found.empty()) throw ScriptError("no " + what + " in the scene");
    // A script reaches what a player can meet: hidden objects (another level's, a pool's spares)
    // are not targets.
    std::erase_if(found, [](const Object* o) { return !o->shown(); });
    if (found.empty()) throw ScriptError("no shown " + what + " in the scene");
    bool all = false;
    if (auto it = cmd.find("all"); it != cmd.end()) {
        if (!it->is_boolean()) throw ScriptError("\"all\" must be true or false");
        all = it->get<bool>();
    }
    // The hidden objects are already gone, so this is the first shown match, and the list cannot
    // be empty.
    if (!all) return {found.front()};
    return found;
}

}  // namespace sp::session
