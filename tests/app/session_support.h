#pragma once
// Reading scripted-session snapshots.

#include <string>
#include <vector>

#include "tests/support/session_script.h"

namespace sp::testing {

// The objects of a snapshot that are shown, among `names`.
inline std::vector<std::string> shown_of(const nlohmann::json& snap, const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (auto& n : names)
        if (snap["objects"].contains(n) && snap["objects"][n]["shown"].get<bool>()) out.push_back(n);
    return out;
}

}  // namespace sp::testing
