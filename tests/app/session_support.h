#pragma once
// Runs a scripted session in a fresh game world (store in memory) and returns its snapshots.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/host.h"
#include "app/session/runner.h"
#include "engine/core/statics.h"

namespace sp::testing {

inline std::vector<nlohmann::json> run_session(const std::string& script) {
    Statics::instance().reset_all();
    app::Options options;
    options.memory_store = true;
    auto world = app::make_world(options);
    std::ostringstream out, err;
    session::Runner runner(*world, out, err, 1.0f / 60.0f);
    std::istringstream in(script);
    EXPECT_EQ(runner.run(in), 0) << err.str();
    std::vector<nlohmann::json> snaps;
    std::istringstream lines(out.str());
    for (std::string l; std::getline(lines, l);) snaps.push_back(nlohmann::json::parse(l));
    return snaps;
}

// The objects of a snapshot that are shown, among `names`.
inline std::vector<std::string> shown_of(const nlohmann::json& snap, const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (auto& n : names)
        if (snap["objects"].contains(n) && snap["objects"][n]["shown"].get<bool>()) out.push_back(n);
    return out;
}

}  // namespace sp::testing
