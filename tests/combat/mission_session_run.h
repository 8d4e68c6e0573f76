#pragma once
// Runs a scripted session against the mission scene with combat wired in, and returns its
// snapshots (none when the script failed; `errors` gets what it wrote to standard error).

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/host.h"
#include "app/session/runner.h"
#include "engine/core/statics.h"
#include "tests/combat/mission_wiring.h"

namespace sp::game::testing {

inline std::vector<nlohmann::json> run_session(const std::string& script, std::string* errors) {
    Statics::instance().reset_all();
    app::Options options;
    options.memory_store = true;
    auto world = app::make_world(options);
    wire_mission_combat(*world);
    std::ostringstream out, err;
    session::Runner runner(*world, out, err, 1.0f / 60.0f);
    std::istringstream in(script);
    int code = runner.run(in);
    *errors = err.str();
    std::vector<nlohmann::json> snaps;
    std::istringstream lines(out.str());
    for (std::string l; std::getline(lines, l);) snaps.push_back(nlohmann::json::parse(l));
    if (code != 0) snaps.clear();
    return snaps;
}

}  // namespace sp::game::testing
