/*
 * Writes a session's input to a file, one JSON line a frame, and plays such a file back into a new
 * headless world. The recorder remembers the input it last wrote and mostly writes what changed,
 * so the lines only make sense in order, from the header on. Replay rebuilds the start from the
 * header, then for each line feeds the input and steps the world by the recorded duration, until
 * the end line, whose snapshot it compares with its own. The recorder's frame() has to run once a
 * frame, after the input is in the world, and finish() once at the end.
 */
#include "app/record/recording.h"

#include <stdexcept>

#include "app/host.h"
#include "app/session/snapshot.h"
#include "app/start.h"
#include "engine/core/input.h"
#include "engine/core/text.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "engine/ui/layout.h"

namespace sp::app {

namespace {

using json = nlohmann::json;

// Replay refuses a file with another number, so raise it when the fields of a line change meaning.
constexpr int kFormat = 1;

// How a key or button changed in one frame, so that a press and release inside one frame, or a
// release and press again, replay as they happened.
template <class T>
json changes(const std::set<T>& before, const std::set<T>& held, const std::set<T>& pressed) {
    // Sorts by three sets: held a frame ago, held now, and pressed during the frame. With W held
    // before and now, and both W and R pressed, W goes to "again" and R, no longer held, to "tap".
    json down = json::array(), up = json::array(), tap = json::array(), again = json::array();
    for (const T& k : pressed) {
        if (!held.count(k)) tap.push_back(k);
        else if (before.count(k)) again.push_back(k);
        else down.push_back(k);
    }
    // The pressed test keeps a key already listed under "tap" from being listed here as well.
    for (const T& k : before)
        if (!held.count(k) && !pressed.count(k)) up.push_back(k);
    // With no change the object stays empty, which frame() takes as nothing to write.
    json c = json::object();
    if (!down.empty()) c["down"] = down;
    if (!up.empty()) c["up"] = up;
    if (!tap.empty()) c["tap"] = tap;
    if (!again.empty()) c["again"] = again;
    return c;
}

// These names go into the file and phase_of reads them back, so the two have to change together.
const char* phase_name(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began: return "began";
        case TouchPhase::Moved: return "moved";
        case TouchPhase::Stationary: return "stationary";
        case TouchPhase::Ended: return "ended";
        case TouchPhase::Cancelled: return "cancelled";
    }
    return "cancelled";
}

TouchPhase phase_of(const std::string& s) {
    if (s == "began") return TouchPhase::Began;
    if (s == "moved") return TouchPhase::Moved;
    if (s == "stationary") return TouchPhase::Stationary;
    if (s == "ended") return TouchPhase::Ended;
    if (s == "cancelled") return TouchPhase::Cancelled;
    // replay_session catches this and reports the line as bad.
    throw std::invalid_argument("unknown touch phase \"" + s + "\"");
}

json size_of(glm::vec2 s) { return {s.x, s.y}; }

// Sets the recorded keys and removes none. A missing section makes at() throw, which replay
// reports as an unreadable header.
void fill_store(Store& store, const json& s) {
    for (auto& [k, v] : s.at("ints").items()) store.set_int(k, v.get<int>());
    for (auto& [k, v] : s.at("floats").items()) store.set_float(k, v.get<float>());
    for (auto& [k, v] : s.at("strings").items()) store.set_string(k, v.get<std::string>());
}

// One recorded frame into the world's input.
void apply_frame(Input& in, const json& f) {
    in.begin_frame();
    // Only changes are recorded, so a key in none of the lists is left as earlier frames set it.
    if (auto k = f.find("keys"); k != f.end()) {
        for (auto& key : k->value("up", json::array())) in.key_up(key.get<std::string>());
        for (auto& key : k->value("again", json::array())) {
            // The key is already down, so it goes up first and ends the frame held; a tap below
            // runs the other way round and ends released.
            in.key_up(key.get<std::string>());
            in.key_down(key.get<std::string>());
        }
        for (auto& key : k->value("down", json::array())) in.key_down(key.get<std::string>());
        for (auto& key : k->value("tap", json::array())) {
            in.key_down(key.get<std::string>());
            in.key_up(key.get<std::string>());
        }
    }
    if (auto b = f.find("buttons"); b != f.end()) {
        for (auto& n : b->value("up", json::array())) in.mouse_button(n.get<int>(), false);
        for (auto& n : b->value("again", json::array())) {
            in.mouse_button(n.get<int>(), false);
            in.mouse_button(n.get<int>(), true);
        }
        for (auto& n : b->value("down", json::array())) in.mouse_button(n.get<int>(), true);
        for (auto& n : b->value("tap", json::array())) {
            in.mouse_button(n.get<int>(), true);
            in.mouse_button(n.get<int>(), false);
        }
    }
    if (auto a = f.find("axes"); a != f.end()) {
        for (auto& [name, v] : a->items()) in.set_axis(name, v.get<float>());
    }
    if (auto m = f.find("mouse"); m != f.end())
        in.set_mouse({m->at(0).get<float>(), m->at(1).get<float>()}, {m->at(2).get<float>(), m->at(3).get<float>()});
    // A list that is present but empty still reaches set_touches; that is how the last finger
    // leaves the input.
    if (auto t = f.find("touches"); t != f.end()) {
        std::vector<Touch> touches;
        // An entry is id, phase, x, y, dx, dy, so the phase sits at index 1 although it is passed
        // last.
        for (auto& e : *t)
            touches.push_back(Touch{e.at(0).get<int>(), {e.at(2).get<float>(), e.at(3).get<float>()},
                                    {e.at(4).get<float>(), e.at(5).get<float>()}, phase_of(e.at(1).get<std::string>())});
        in.set_touches(std::move(touches));
    }
    if (auto t = f.find("text"); t != f.end()) in.add_text(t->get<std::string>());
}

}  // namespace

json recorded_start(const Options& o) {
    // replay_session reads these fields back one by one, so a field added here needs a line there
    // too.
    return {{"level", o.level}, {"practice", o.practice}, {"tdm", o.tdm}, {"autopilot", o.autopilot}};
}

json comparable(json snapshot) {
    snapshot.erase("log");
    snapshot.erase("audio");
    return snapshot;
}

SessionRecorder::SessionRecorder(const std::string& path, World& world, const Options& options)
    : out_(path, std::ios::trunc), path_(path) {
    if (!out_) throw std::runtime_error("cannot write the recording '" + escape_control(path) + "'");
    // Noted with the header, so frame() writes a size only once it differs from this one.
    size_ = ui_window_size();
    // The store is read at this moment, so the recorder has to be made before play changes it.
    json header{{"recording", kFormat},
                {"seed", options.seed},
                {"size", size_of(size_)},
                {"start", recorded_start(options)},
                {"store", world.store().snapshot()}};
    // Indent -1 keeps the object on one line, as the reader takes one line at a time. The replace
    // handler swaps invalid UTF-8 for a substitute character, where dump would otherwise throw.
    out_ << header.dump(-1, ' ', false, json::error_handler_t::replace) << "\n";
}

void SessionRecorder::frame(World& world, float dt) {
    const Input& in = world.input();
    json f{{"dt", dt}};
    // Compared before held_ is overwritten below; the other way round, no key would ever count as
    // newly let go.
    json keys = changes(held_, in.held_keys(), in.pressed_keys());
    if (!keys.empty()) f["keys"] = keys;
    held_ = in.held_keys();
    json buttons = changes(buttons_, in.mouse_buttons_held(), in.mouse_buttons_pressed());
    if (!buttons.empty()) f["buttons"] = buttons;
    buttons_ = in.mouse_buttons_held();
    // One changed axis writes the whole map, not just that axis.
    if (in.axes() != axes_) {
        f["axes"] = in.axes();
        axes_ = in.axes();
    }
    // Movement counts even when the position stays put: at 400, 300 with a delta of 5, 0 the field
    // is still written.
    if (in.mouse_position() != mouse_ || in.mouse_delta() != glm::vec2(0.0f)) {
        glm::vec2 p = in.mouse_position(), d = in.mouse_delta();
        f["mouse"] = {p.x, p.y, d.x, d.y};
        mouse_ = p;
    }
    // While fingers are down the full list is written each frame. The first frame without any
    // writes an empty list, and touching_ then keeps later ones silent until the next touch.
    if (!in.touches().empty() || touching_) {
        json touches = json::array();
        for (const Touch& t : in.touches())
            touches.push_back({t.id, phase_name(t.phase), t.position.x, t.position.y, t.delta.x, t.delta.y});
        f["touches"] = touches;
        touching_ = !in.touches().empty();
    }
    if (!in.text().empty()) f["text"] = in.text();
    if (ui_window_size() != size_) {
        size_ = ui_window_size();
        f["size"] = size_of(size_);
    }
    out_ << f.dump(-1, ' ', false, json::error_handler_t::replace) << "\n";
}

bool SessionRecorder::finish(World& world) {
    out_ << json{{"end", session::snapshot(world)}}.dump(-1, ' ', false, json::error_handler_t::replace) << "\n";
    out_.close();
    // A stream keeps its failed state, so this also reports a write that failed in an earlier
    // frame or in the flush on closing.
    return static_cast<bool>(out_);
}

int replay_session(const std::string& path, const Options& options, std::ostream& out, std::ostream& err) {
    std::ifstream in(path);
    if (!in) {
        err << "strikepoint: cannot read the recording '" << escape_control(path) << "'\n";
        return 2;
    }
    std::string line;
    int number = 0;
    // Returns the exit code, so a caller can report and leave in one statement. It sees number by
    // reference and so names the line being read.
    auto bad = [&](const std::string& why) {
        err << "strikepoint: " << escape_control(path) << " line " << number << ": " << why << "\n";
        return 2;
    };
    json header;
    try {
        // An empty file leaves the line empty, and the parse below then throws into the same
        // message as any other foreign file.
        std::getline(in, line);
        ++number;
        header = json::parse(line);
        if (header.value("recording", 0) != kFormat) return bad("not a recording of this game");
    } catch (const std::exception&) {
        return bad("not a recording of this game");
    }
    std::unique_ptr<World> world;
    try {
        // The header's values replace those of this run's command line; options it does not hold,
        // such as the content folder, still come from there.
        Options o = options;
        o.memory_store = true;  // a replay never touches the player's own store
        o.seed = header.at("seed").get<std::uint64_t>();
        const json& start = header.at("start");
        o.level = start.at("level").get<int>();
        o.practice = start.at("practice").get<bool>();
        o.tdm = start.at("tdm").get<int>();
        o.autopilot = start.at("autopilot").get<bool>();
        set_ui_window_size({header.at("size").at(0).get<float>(), header.at("size").at(1).get<float>()});
        world = make_world(o, false);
        // Filled before enter(), so the starting scene finds the recorded values in place.
        fill_store(world->store(), header.at("store"));
        enter(*world, o);
    } catch (const json::exception& e) {
        return bad(std::string("a header this game cannot read (") + e.what() + ")");
    }
    int frames = 0;
    while (std::getline(in, line)) {
        ++number;
        json f;
        try {
            f = json::parse(line);
        } catch (const json::exception&) {
            return bad("not JSON");
        }
        // The first end line decides the result; anything after it is not read.
        if (f.contains("end")) {
            json want = comparable(f["end"]);
            json got = comparable(session::snapshot(*world));
            if (want == got) {
                out << "replay: " << frames << " frames, the same end state\n";
                return 0;
            }
            out << "replay: " << frames << " frames, a different end state in:";
            for (auto& [key, value] : want.items())
                if (!got.contains(key) || got[key] != value) out << " " << key;
            out << "\n";
            return 1;
        }
        try {
            // The size and the input go in before the step, so the world runs the frame with what
            // was recorded for it.
            if (auto s = f.find("size"); s != f.end()) set_ui_window_size({s->at(0).get<float>(), s->at(1).get<float>()});
            apply_frame(world->input(), f);
            float dt = f.at("dt").get<float>();
            // The same range --dt accepts: 0 is refused and 1 is allowed.
            if (!(dt > 0.0f && dt <= 1.0f)) return bad("a frame duration outside 0 to 1 s");
            world->step(dt);
        } catch (const std::invalid_argument& e) {
            return bad(e.what());
        } catch (const json::exception& e) {
            return bad(std::string("a frame this game cannot read (") + e.what() + ")");
        }
        ++frames;
    }
    // Without an end line there is nothing to compare with, so this counts as a bad file (2), not
    // as a different end state (1).
    return bad("the recording ends before its end state");
}

}  // namespace sp::app
