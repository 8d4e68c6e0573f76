#pragma once
// Runs a scripted session on a fresh world built as the game builds it (store in memory) and
// collects its snapshots, its error text and its exit code.

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "app/host.h"
#include "app/session/runner.h"
#include "engine/core/statics.h"

namespace sp::testing {

struct ScriptRun {
    std::vector<nlohmann::json> snaps;
    std::string errors;
    int code = 0;
};

inline ScriptRun run_script_session(const std::string& script) {
    Statics::instance().reset_all();
    app::Options options;
    options.memory_store = true;
    auto world = app::make_world(options);
    std::ostringstream out, err;
    session::Runner runner(*world, out, err, 1.0f / 60.0f);
    std::istringstream in(script);
    ScriptRun r;
    r.code = runner.run(in);
    r.errors = err.str();
    std::istringstream lines(out.str());
    for (std::string l; std::getline(lines, l);) r.snaps.push_back(nlohmann::json::parse(l));
    return r;
}

}  // namespace sp::testing
