#include "app/session/runner.h"

#include <map>
#include <set>

#include "app/session/snapshot.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/store/store.h"
#include "engine/ui/widgets.h"
#include "names/scenes.h"

namespace sp::session {

namespace {
using json = nlohmann::json;

const std::set<std::string> kTarget = {"object", "component", "tag", "all"};
const std::string kFireControl = "Fire";

std::set<std::string> with_target(std::set<std::string> extra) {
    extra.insert(kTarget.begin(), kTarget.end());
    return extra;
}

// Fields each built-in command accepts besides "do".
const std::map<std::string, std::set<std::string>>& builtin_fields() {
    static const std::map<std::string, std::set<std::string>> f = {
        {"launch", {}},
        {"scene", {"index"}},
        {"frames", {"n"}},
        {"seconds", {"s"}},
        {"dt", {"s"}},
        {"press", {"name"}},
        {"slide", {"name", "value"}},
        {"type", {"name", "text"}},
        {"key", {"key"}},
        {"hold", {"key", "frames"}},
        {"look", {"x", "y", "frames"}},
        {"call", with_target({"method"})},
        {"damage", with_target({"amount", "player", "explosion", "distance"})},
        {"hurt_player", {"amount"}},
        {"set", {"key", "int", "float", "string"}},
        {"memory", {"mb"}},
        {"seed", {"n"}},
        {"snapshot", {}},
        {"quit", {}},
    };
    return f;
}

int int_field(const CommandContext& c, const std::string& f) {
    const json& v = require(c, f);
    if (!v.is_number_integer()) throw ScriptError("\"" + f + "\" must be a whole number");
    return v.get<int>();
}
}  // namespace

Runner::Runner(World& world, std::ostream& out, std::ostream& err, float dt)
    : world_(world), out_(out), err_(err), dt_(dt) {}

int Runner::run(std::istream& in) {
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        try {
            if (!run_line(line, number)) return 0;
        } catch (const ScriptError& e) {
            out_.flush();
            err_ << "script line " << number << ": " << e.what() << std::endl;
            return 2;
        } catch (const std::exception& e) {
            out_.flush();
            err_ << "script line " << number << ": " << e.what() << std::endl;
            return 2;
        }
    }
    return 0;
}

void Runner::frames(int n, const std::function<void()>& before_each) {
    for (int i = 0; i < n; ++i) {
        Input& in = world_.input();
        in.begin_frame();
        if (!key_events_.empty()) {
            for (auto& [key, down] : key_events_.front()) {
                // The fire control is a finger or a mouse button, not a key: it is held as an axis.
                if (key == kFireControl) in.set_axis(kFireControl, down ? 1.0f : 0.0f);
                else down ? in.key_down(key) : in.key_up(key);
            }
            key_events_.pop_front();
        }
        if (before_each) before_each();
        world_.step(dt_);
    }
}

void Runner::check_fields(const json& cmd, const std::string& name, const std::set<std::string>& allowed) {
    for (auto& [field, value] : cmd.items())
        if (field != "do" && !allowed.count(field)) throw ScriptError("\"" + name + "\" has no field \"" + field + "\"");
}

Object& Runner::widget_object(const std::string& name) {
    for (Object* o : world_.find_all_named(name, true))
        if (o->shown()) return *o;
    throw ScriptError("no shown object named \"" + name + "\"");
}

bool Runner::run_line(const std::string& line, int number) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) return true;  // blank lines are fine
    json cmd;
    try {
        cmd = json::parse(line);
    } catch (const json::parse_error& e) {
        throw ScriptError(std::string("not JSON: ") + e.what());
    }
    if (!cmd.is_object() || !cmd.contains("do") || !cmd["do"].is_string())
        throw ScriptError("a command is an object with a \"do\" string");
    std::string name = cmd["do"].get<std::string>();
    // Nothing a command's operation destroys or unloads is freed while the command still runs.
    World::ChangeHold hold(world_);
    CommandContext ctx{world_, cmd, number,
                       [this](int n, const std::function<void()>& each) { frames(n, each); }};
    // Game modules may add commands or replace a built-in one with the full version.
    if (const CommandSpec* spec = Registry::instance().command(name)) {
        check_fields(cmd, name, spec->fields);
        spec->run(ctx);
    } else {
        auto it = builtin_fields().find(name);
        if (it == builtin_fields().end()) throw ScriptError("unknown command \"" + name + "\"");
        check_fields(cmd, name, it->second);
        if (name == "quit") return false;
        builtin(name, cmd, ctx);
    }
    // A scene load the command asked for happens here, so a failing build is this line's error.
    hold.release();
    return true;
}

void Runner::builtin(const std::string& name, const json& cmd, CommandContext& ctx) {
    if (name == "launch") {
        world_.load_scene(scenes::Startup.index);
    } else if (name == "scene") {
        int index = int_field(ctx, "index");
        try {
            world_.load_scene(index);
        } catch (const std::invalid_argument& e) {
            throw ScriptError(e.what());
        }
    } else if (name == "frames") {
        int n = int_field(ctx, "n");
        if (n < 0) throw ScriptError("\"n\" must not be negative");
        frames(n);
    } else if (name == "seconds") {
        double s = require_number(ctx, "s");
        double until = world_.time().unscaled_time + s;
        while (world_.time().unscaled_time + 1e-9 < until) frames(1);
    } else if (name == "dt") {
        double s = require_number(ctx, "s");
        if (!(s > 0.0 && s <= 1.0)) throw ScriptError("\"s\" must be above 0 and at most 1");
        dt_ = static_cast<float>(s);
    } else if (name == "press") {
        std::string target = require_string(ctx, "name");
        for (Object* o : world_.find_all_named(target, true)) {
            auto* b = o->get<Button>();
            if (b && o->shown() && b->interactable) {
                b->click();
                return;
            }
        }
        throw ScriptError("no shown, interactable button named \"" + target + "\"");
    } else if (name == "slide") {
        Object& o = widget_object(require_string(ctx, "name"));
        auto* s = o.get<Slider>();
        if (!s) throw ScriptError("\"" + o.name() + "\" is not a slider");
        s->set_value(static_cast<float>(require_number(ctx, "value")));
    } else if (name == "type") {
        Object& o = widget_object(require_string(ctx, "name"));
        auto* f = o.get<InputField>();
        if (!f) throw ScriptError("\"" + o.name() + "\" is not an input field");
        f->set_text(require_string(ctx, "text"));
        f->submit();
    } else if (name == "key" || name == "hold") {
        std::string key = require_string(ctx, "key");
        int held = name == "hold" ? int_field(ctx, "frames") : 1;
        if (held < 1) throw ScriptError("\"frames\" must be at least 1");
        if (key_events_.size() < static_cast<std::size_t>(held + 1)) key_events_.resize(held + 1);
        key_events_[0].push_back({key, true});
        key_events_[held].push_back({key, false});
    } else if (name == "call") {
        std::string method = require_string(ctx, "method");
        for (Object* o : resolve_targets(ctx)) {
            bool any = false;
            for (auto& c : o->components())
                if (c->operations().plain(method)) {
                    c->call(method);
                    any = true;
                }
            if (!any) throw ScriptError("\"" + o->name() + "\" has no operation \"" + method + "\"");
        }
    } else if (name == "look" || name == "damage" || name == "hurt_player") {
        throw ScriptError("\"" + name + "\" needs the player and soldiers, which this build does not have yet");
    } else if (name == "set") {
        std::string key = require_string(ctx, "key");
        int kinds = cmd.contains("int") + cmd.contains("float") + cmd.contains("string");
        if (kinds != 1) throw ScriptError("\"set\" takes exactly one of \"int\", \"float\", \"string\"");
        if (cmd.contains("int")) world_.store().set_int(key, int_field(ctx, "int"));
        else if (cmd.contains("float")) world_.store().set_float(key, static_cast<float>(require_number(ctx, "float")));
        else world_.store().set_string(key, require_string(ctx, "string"));
    } else if (name == "memory") {
        int mb = int_field(ctx, "mb");
        if (mb <= 0) throw ScriptError("\"mb\" must be positive");
        world_.device().override_memory_mb(mb);
    } else if (name == "seed") {
        world_.random().reseed(static_cast<std::uint64_t>(int_field(ctx, "n")));
    } else if (name == "snapshot") {
        out_ << snapshot(world_).dump() << std::endl;
    }
}

}  // namespace sp::session
