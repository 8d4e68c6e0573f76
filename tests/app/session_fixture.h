/*
 * Runs a whole script inside the constructor of one struct, so a test just builds it and then
 * reads the exit code, both text streams and the world as the script left it.
 */
#pragma once
// A scripted session run in-process on a fresh world with its store in memory.

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/host.h"
#include "app/session/runner.h"
#include "engine/core/statics.h"

namespace sp::session::testing {

inline app::Options test_options() {
    app::Options o;
    o.memory_store = true;
    return o;
}

struct Session {
    std::unique_ptr<World> world;
    std::ostringstream out, err;
    int code = -1;

    explicit Session(const std::string& script, const app::Options& options = test_options()) {
        // Statics outlive a world, so they are cleared before the new one is built; otherwise
        // values left by an earlier session would leak in.
        Statics::instance().reset_all();
        world = app::make_world(options);
        Runner runner(*world, out, err, 1.0f / 60.0f);
        std::istringstream in(script);
        code = runner.run(in);
    }
    std::vector<nlohmann::json> snapshots() const {
        std::vector<nlohmann::json> v;
        std::istringstream lines(out.str());
        for (std::string l; std::getline(lines, l);) v.push_back(nlohmann::json::parse(l));
        return v;
    }
};

}  // namespace sp::session::testing
