#pragma once
// The aircraft a level sends against the player, as content/levels.json lists them beside its
// soldiers: helicopters with their patrol rings, jets with their strike settings.

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace sp::content {

struct HeliSpec {
    glm::vec3 position{0.0f};  // y is its patrol height
    float yaw = 0.0f;
    float speed = 10.0f;
    int hitPoints = 300;
    std::vector<glm::vec2> waypoints;  // x and z; at least two
};

struct JetSpec {
    glm::vec3 position{0.0f};
    float speed = 20.0f;
    std::optional<int> hitPoints;  // destructible only when given
};

struct LevelAircraft {
    std::vector<HeliSpec> helicopters;
    std::vector<JetSpec> jets;
};

// Reads the optional "helicopters" and "jets" of one level; bad data throws LevelDataError
// naming the file, the level and the field.
LevelAircraft parse_level_aircraft(const nlohmann::json& level, const std::string& file, int level_number,
                                   float arena_size);

}  // namespace sp::content
