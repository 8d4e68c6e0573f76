#pragma once
// A played session as a file anyone can replay: the seed, the window's size, the store as it was
// at the start, where the run started, and for every frame its duration and the input the window
// fed the world; the last line is the snapshot the session ended on. `--record FILE` writes one
// from a window; `--headless --replay FILE` plays it back and compares the end state.
//
// One JSON object a line:
//   {"recording":1,"seed":N,"size":[W,H],"start":{...},"store":{"ints":{},"floats":{},"strings":{}}}
//   {"dt":S, "keys":{"down":[...],"up":[...],"tap":[...]}, "axes":{...}, "mouse":[x,y,dx,dy],
//    "buttons":{"down":[...],"up":[...],"tap":[...]}, "touches":[[id,phase,x,y,dx,dy],...],
//    "text":"...", "size":[W,H]}          (fields only when they have something to say)
//   {"end":SNAPSHOT}

#include <fstream>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <set>
#include <string>

#include "app/options.h"

namespace sp {
class World;
}

namespace sp::app {

class SessionRecorder {
public:
    // Opens `path` and writes the header; throws std::runtime_error when it cannot.
    SessionRecorder(const std::string& path, World& world, const Options& options);
    // One frame: its duration and the input the host has put into the world.
    void frame(World& world, float dt);
    // The snapshot the session ended on; closes the file. False when it could not be written.
    bool finish(World& world);

private:
    std::ofstream out_;
    std::string path_;
    std::set<std::string> held_;
    std::set<int> buttons_;
    std::map<std::string, float> axes_;
    glm::vec2 mouse_{0.0f};
    glm::vec2 size_{0.0f};
    bool touching_ = false;
};

// The start a recording notes, and the options it gives back on replay.
nlohmann::json recorded_start(const Options& options);

// Plays `path` back headless and prints whether the end state matches: 0 when it does, 1 when it
// differs (the differing sections named on err), 2 for a file that is not a recording.
int replay_session(const std::string& path, const Options& options, std::ostream& out, std::ostream& err);

// The parts of a snapshot a replay must reproduce: all but what the window's own devices add
// (the log and the audio device's record).
nlohmann::json comparable(nlohmann::json snapshot);

}  // namespace sp::app
