#pragma once
// Scripted sessions: one JSON command a line in, JSON snapshots out. The protocol is documented
// in the README; it is what end-to-end tests and bug reports use.

#include <cstdint>
#include <functional>
#include <istream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/input.h"
#include "engine/session/registry.h"

namespace sp {
class World;
class Object;
}

namespace sp::session {

class Runner {
public:
    Runner(World& world, std::ostream& out, std::ostream& err, float dt);

    // Runs every line; returns the process exit code: 0, 2 for a bad line, 3 when a write to
    // the store could not be made durable, 4 for a broken check of the game's rules (each
    // reported on err as "script line N: <reason>").
    int run(std::istream& in);
    // One line; throws ScriptError for bad input. Returns false after "quit".
    bool run_line(const std::string& line, int number);

    // Advances n frames, applying queued key events at each frame start.
    void frames(int n, const std::function<void()>& before_each = {});
    float dt() const { return dt_; }
    // The most frames one command may run (at most the protocol's own limit).
    void set_max_frames(long long n);
    // How {"do":"relaunch"} starts the game again: drops the world and makes a new one on the same
    // data folder, as a new process would. Without it the command is an error.
    void set_relaunch(std::function<World&()> relaunch) { relaunch_ = std::move(relaunch); }
    World& world() const { return *world_; }

private:
    void check_fields(const nlohmann::json& cmd, const std::string& name, const std::set<std::string>& allowed);
    Object& widget_object(const std::string& name);
    int fail(int number, const std::string& reason, int code);
    int store_failure(int number);
    void builtin(const std::string& name, const nlohmann::json& cmd, CommandContext& ctx);

    World* world_;
    std::function<World&()> relaunch_;
    std::ostream& out_;
    std::ostream& err_;
    float dt_;
    long long max_frames_ = kMaxCommandFrames;
    // Frames this runner has started; key events wait for theirs.
    std::uint64_t frame_ = 0;
    struct KeyEvent {
        std::string key;
        bool down;
        std::uint64_t frame;
    };
    std::vector<KeyEvent> key_events_;
    // Fingers on the screen, in reference pixels, each due at its frame.
    struct TouchEvent {
        int id;
        TouchPhase phase;
        glm::vec2 position;
        std::uint64_t frame;
    };
    std::vector<TouchEvent> touch_events_;
    std::vector<Touch> touches_now_;
    int next_touch_id_ = 100;
    bool touching_ = false;
    void queue_touch(glm::vec2 from, glm::vec2 to, int moves);
    void apply_touches(Input& in);
};

}  // namespace sp::session
