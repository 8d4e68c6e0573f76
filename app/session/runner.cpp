#include "app/session/runner.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "app/session/snapshot.h"
#include "engine/core/text.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/store/store.h"
#include "engine/ui/layout.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"
#include "names/scenes.h"

namespace sp::session {

namespace {
using json = nlohmann::json;

// A name from the script as an error quotes it; the whole message is escaped on its way out.
std::string in_quotes(const std::string& name) { return "\"" + shorten_for_echo(name) + "\""; }

const std::set<std::string> kTarget = {"object", "component", "tag", "all"};
const std::string kFireControl = "Fire";

// Takes the set by value, so each caller's literal can be extended and returned.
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
        {"tap", {"key", "x", "y", "name"}},
        {"drag", {"x", "y", "dx", "dy", "frames", "name"}},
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

int int_field(const CommandContext& c, const std::string& f) { return require_int(c, f); }

// The longest line a script may have; a longer one is an error rather than a memory hog.
constexpr std::size_t kMaxLineBytes = 64 * 1024;
// Key presses and releases waiting for their frame; beyond this a script must run frames first.
constexpr std::size_t kMaxQueuedKeys = 4096;

// Reads one line of at most kMaxLineBytes; the rest of a longer line is skipped and `too_long` set.
bool read_line(std::istream& in, std::string& line, bool& too_long) {
    // Reads from the stream buffer directly because std::getline would store a line of any length
    // before it could be measured.
    line.clear();
    too_long = false;
    // The `true` keeps leading white space, and with it empty lines, so the line count stays
    // right.
    std::istream::sentry ok(in, true);
    if (!ok) return false;
    std::streambuf* buf = in.rdbuf();
    bool any = false;
    for (int c = buf->sbumpc(); ; c = buf->sbumpc()) {
        if (c == std::char_traits<char>::eof()) {
            // Setting the end flag makes the next call fail at the sentry. A last line without a
            // newline still counts; nothing after the final newline does not.
            in.setstate(std::ios::eofbit);
            return any;
        }
        any = true;
        if (c == '\n') return true;
        // Exactly 65536 bytes fit; one more sets `too_long`, and reading goes on to the newline
        // without storing.
        if (line.size() < kMaxLineBytes) line.push_back(static_cast<char>(c));
        else too_long = true;
    }
}

// What a parse failure says, in our words rather than the library's.
std::string parse_problem(const json::exception& e) {
    // Only a parse_error carries a byte position, hence the cast.
    if (auto* p = dynamic_cast<const json::parse_error*>(&e))
        return "not JSON (syntax error at character " + std::to_string(p->byte) + ")";
    if (e.id == 406) return "not JSON (a number too large to read)";
    return "not JSON";
}
}  // namespace

Runner::Runner(World& world, std::ostream& out, std::ostream& err, float dt)
    : world_(&world), out_(out), err_(err), dt_(dt) {}

int Runner::fail(int number, const std::string& reason, int code) {
    // Flushed first, so output from earlier lines comes before the error when both streams share a
    // terminal.
    out_.flush();
    // Names come from the script: escaped, one cannot forge a line or drive the terminal.
    err_ << "script line " << number << ": " << escape_control(reason) << std::endl;
    return code;
}

int Runner::run(std::istream& in) {
    std::string line;
    int number = 0;
    bool too_long = false;
    while (read_line(in, line, too_long)) {
        ++number;
        try {
            if (too_long) throw ScriptError("longer than " + std::to_string(kMaxLineBytes) + " characters");
            bool more = run_line(line, number);
            if (int code = store_failure(number)) return code;
            if (!more) return 0;
        } catch (const InvariantBroken& e) {
            return fail(number, e.what(), kInvariantExitCode);
        } catch (const std::exception& e) {
            return fail(number, e.what(), 2);
        }
    }
    if (in.bad()) return fail(number + 1, "the script could not be read", 2);
    if (int code = store_failure(number)) return code;
    return 0;
}

int Runner::store_failure(int number) {
    if (!world_->has_store() || !world_->store().write_failed()) return 0;
    return fail(number, "progress could not be saved: " + world_->store().write_failure(), 3);
}

void Runner::frames(int n, const std::function<void()>& before_each) {
    for (int i = 0; i < n; ++i) {
        Input& in = world_->input();
        in.begin_frame();
        // Events keep the order they were queued in; each holds its frame, not a slot per frame.
        std::size_t kept = 0;
        for (std::size_t k = 0; k < key_events_.size(); ++k) {
            KeyEvent& e = key_events_[k];
            if (e.frame <= frame_) {
                // The fire control is a finger or a mouse button, not a key: it is held as an axis.
                if (e.key == kFireControl) in.set_axis(kFireControl, e.down ? 1.0f : 0.0f);
                else e.down ? in.key_down(e.key) : in.key_up(e.key);
            } else if (kept++ != k) key_events_[kept - 1] = std::move(e);
        }
        key_events_.resize(kept);
        apply_touches(in);
        ++frame_;
        if (before_each) before_each();
        world_->step(dt_);
    }
}

void Runner::apply_touches(Input& in) {
    touches_now_.clear();
    std::size_t kept = 0;
    for (std::size_t k = 0; k < touch_events_.size(); ++k) {
        TouchEvent& e = touch_events_[k];
        if (e.frame <= frame_) touches_now_.push_back(Touch{e.id, e.position, glm::vec2(0.0f), e.phase});
        else if (kept++ != k) touch_events_[kept - 1] = e;
    }
    touch_events_.resize(kept);
    // A finger's delta is how far it went since the frame before.
    for (Touch& t : touches_now_)
        if (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Ended)
            for (const Touch& before : in.touches())
                if (before.id == t.id) t.delta = t.position - before.position;
    // Only the runner's own fingers are lifted: touches a test set by hand stay as they were.
    if (touches_now_.empty() && !touching_) return;
    in.set_touches(touches_now_);
    touching_ = !touches_now_.empty();
}

// A finger goes down at `from` in the next frame, moves to `to` over `moves` frames and lifts in
// the frame after.
void Runner::queue_touch(glm::vec2 from, glm::vec2 to, int moves) {
    if (touch_events_.size() + static_cast<std::size_t>(moves) + 2 > kMaxQueuedKeys)
        throw ScriptError("more than " + std::to_string(kMaxQueuedKeys) + " touch events wait for their frames; run frames first");
    int id = next_touch_id_++;
    if (next_touch_id_ > 1000000) next_touch_id_ = 100;
    touch_events_.push_back({id, TouchPhase::Began, from, frame_});
    for (int i = 1; i <= moves; ++i)
        touch_events_.push_back({id, TouchPhase::Moved, from + (to - from) * (static_cast<float>(i) / moves),
                                 frame_ + static_cast<std::uint64_t>(i)});
    touch_events_.push_back({id, TouchPhase::Ended, to, frame_ + static_cast<std::uint64_t>(moves) + 1});
}

// Zero or a negative number becomes 1, so a command can always run at least one frame.
void Runner::set_max_frames(long long n) { max_frames_ = std::clamp<long long>(n, 1, kMaxCommandFrames); }

void Runner::check_fields(const json& cmd, const std::string& name, const std::set<std::string>& allowed) {
    for (auto& [field, value] : cmd.items())
        if (field != "do" && !allowed.count(field)) throw ScriptError(in_quotes(name) + " has no field " + in_quotes(field));
}

Object& Runner::widget_object(const std::string& name) {
    for (Object* o : world_->find_all_named(name, true))
        if (o->shown()) return *o;
    throw ScriptError("no shown object named " + in_quotes(name));
}

bool Runner::run_line(const std::string& line, int number) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) return true;  // blank lines are fine
    json cmd;
    try {
        cmd = json::parse(line);
    } catch (const json::exception& e) {
        throw ScriptError(parse_problem(e));
    }
    if (!cmd.is_object() || !cmd.contains("do") || !cmd["do"].is_string())
        throw ScriptError("a command is an object with a \"do\" string");
    std::string name = cmd["do"].get<std::string>();
    // The game quits and is started again on the same data folder: a new world, nothing of the
    // old one held across (so this comes before the change hold below).
    if (name == "relaunch") {
        check_fields(cmd, name, {});
        if (!relaunch_) throw ScriptError("this session cannot start the game again");
        key_events_.clear();
        touch_events_.clear();
        touching_ = false;
        world_ = &relaunch_();
        world_->load_scene(scenes::Startup.index);
        return true;
    }
    // Nothing a command's operation destroys or unloads is freed while the command still runs.
    World::ChangeHold hold(*world_);
    CommandContext ctx{*world_, cmd, number, [this](int n, const std::function<void()>& each) { frames(n, each); },
                       max_frames_};
    // Game modules may add commands or replace a built-in one with the full version.
    if (const CommandSpec* spec = Registry::instance().command(name)) {
        check_fields(cmd, name, spec->fields);
        spec->run(ctx);
    } else {
        auto it = builtin_fields().find(name);
        if (it == builtin_fields().end()) throw ScriptError("unknown command " + in_quotes(name));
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
        world_->load_scene(scenes::Startup.index);
    } else if (name == "scene") {
        int index = int_field(ctx, "index");
        try {
            world_->load_scene(index);
        } catch (const std::invalid_argument& e) {
            throw ScriptError(e.what());
        }
    } else if (name == "frames") {
        frames(require_frames(ctx, "n", 0));
    } else if (name == "seconds") {
        double s = require_number(ctx, "s", 0.0, static_cast<double>(max_frames_));
        // Counted up front, so a tiny frame duration cannot turn it into an endless run.
        double needed = std::ceil(s / dt_ - 1e-6);
        if (needed > static_cast<double>(max_frames_))
            throw ScriptError("\"s\" takes " + std::to_string(static_cast<long long>(needed)) + " frames at a frame duration of " +
                              std::to_string(dt_) + " s; one command runs at most " + std::to_string(max_frames_));
        double until = world_->time().unscaled_time + s;
        for (long long f = 0; f < max_frames_ && world_->time().unscaled_time + 1e-9 < until; ++f) frames(1);
    } else if (name == "dt") {
        double s = require_number(ctx, "s");
        if (!(s >= 1e-4 && s <= 1.0)) throw ScriptError("\"s\" must be 0.0001 to 1");
        dt_ = static_cast<float>(s);
    } else if (name == "press") {
        std::string target = require_string(ctx, "name");
        for (Object* o : world_->find_all_named(target, true)) {
            auto* b = o->get<Button>();
            if (b && o->shown() && b->interactable) {
                b->click();
                return;
            }
        }
        throw ScriptError("no shown, interactable button named " + in_quotes(target));
    } else if (name == "slide") {
        Object& o = widget_object(require_string(ctx, "name"));
        auto* s = o.get<Slider>();
        if (!s) throw ScriptError(in_quotes(o.name()) + " is not a slider");
        s->set_value(static_cast<float>(require_number(ctx, "value")));
    } else if (name == "type") {
        Object& o = widget_object(require_string(ctx, "name"));
        auto* f = o.get<InputField>();
        if (!f) throw ScriptError(in_quotes(o.name()) + " is not an input field");
        f->set_text(require_string(ctx, "text"));
        f->submit();
    } else if (name == "key" || name == "hold" || (name == "tap" && cmd.contains("key"))) {
        std::string key = require_string(ctx, "key");
        // A tap goes down and up inside the next frame, as a key struck between two frames does.
        if (name == "tap" && key == kFireControl) throw ScriptError("the fire control is held, not tapped: use \"hold\"");
        int held = name == "hold" ? require_frames(ctx, "frames") : name == "tap" ? 0 : 1;
        if (key_events_.size() + 2 > kMaxQueuedKeys)
            throw ScriptError("more than " + std::to_string(kMaxQueuedKeys) + " key events wait for their frames; run frames first");
        key_events_.push_back({key, true, frame_});
        key_events_.push_back({key, false, frame_ + static_cast<std::uint64_t>(held)});
    } else if (name == "tap" || name == "drag") {
        // Window pixels, as snapshots report rectangles; the interface works in reference pixels.
        glm::vec2 window = ui_window_size();
        Rect screen = ui_screen();
        glm::vec2 to_reference(screen.w / window.x, screen.h / window.y);
        auto coordinate = [&](const char* field, float size) {
            return static_cast<float>(require_number(ctx, field, -size, 2.0 * size));
        };
        bool at_point = cmd.contains("x") || cmd.contains("y") || name == "tap";
        if (name == "tap" && !(cmd.contains("x") && cmd.contains("y")))
            throw ScriptError("\"tap\" takes a \"key\", or a point \"x\" and \"y\"");
        // A drag may start on a named control's centre instead of a point.
        glm::vec2 from = at_point ? glm::vec2(coordinate("x", window.x), coordinate("y", window.y))
                                  : to_window_pixels(rect_of(widget_object(require_string(ctx, "name")))).center();
        glm::vec2 by(0.0f);
        int moves = 0;
        if (name == "drag") {
            by = glm::vec2(coordinate("dx", window.x), cmd.contains("dy") ? coordinate("dy", window.y) : 0.0f);
            moves = require_frames(ctx, "frames");
            if (moves > 600) throw ScriptError("\"frames\" must be 1 to 600 for a drag");
        }
        // "name" with a point says which control the finger is meant for, so a replay that drifts
        // says so.
        if (at_point && cmd.contains("name")) {
            std::string want = require_string(ctx, "name");
            const UiSystem* ui = world_->system<UiSystem>();
            Object* at = ui ? ui->hit(*world_, from * to_reference) : nullptr;
            // A list's own cards are part of the list.
            const Object* meant = at;
            while (meant && meant->name() != want) meant = meant->parent();
            if (!meant)
                throw ScriptError("the " + name + " at " + std::to_string(from.x) + ", " + std::to_string(from.y) + " lands on " +
                                  (at ? "\"" + at->name() + "\"" : std::string("nothing")) + ", not \"" + want + "\"");
        }
        queue_touch(from * to_reference, (from + by) * to_reference, moves);
        // A drag plays out at once: down, its moves, up, and a frame with no finger.
        if (name == "drag") frames(moves + 3);
    } else if (name == "call") {
        std::string method = require_string(ctx, "method");
        for (Object* o : resolve_targets(ctx)) {
            bool any = false;
            for (auto& c : o->components())
                if (c->operations().plain(method)) {
                    c->call(method);
                    any = true;
                }
            if (!any) throw ScriptError(in_quotes(o->name()) + " has no operation " + in_quotes(method));
        }
    } else if (name == "look" || name == "damage" || name == "hurt_player") {
        throw ScriptError("\"" + name + "\" needs the player and soldiers, which this build does not have yet");
    } else if (name == "set") {
        std::string key = require_string(ctx, "key");
        int kinds = cmd.contains("int") + cmd.contains("float") + cmd.contains("string");
        if (kinds != 1) throw ScriptError("\"set\" takes exactly one of \"int\", \"float\", \"string\"");
        if (cmd.contains("int")) world_->store().set_int(key, int_field(ctx, "int"));
        else if (cmd.contains("float")) world_->store().set_float(key, static_cast<float>(require_number(ctx, "float")));
        else world_->store().set_string(key, require_string(ctx, "string"));
    } else if (name == "memory") {
        world_->device().override_memory_mb(require_int(ctx, "mb", 1, 16 * 1024 * 1024));
    } else if (name == "seed") {
        world_->random().reseed(require_unsigned(ctx, "n"));
    } else if (name == "snapshot") {
        // Text from the store or the log may hold damaged bytes; the report stays readable.
        out_ << snapshot(*world_).dump(-1, ' ', false, json::error_handler_t::replace) << std::endl;
    }
}

}  // namespace sp::session
