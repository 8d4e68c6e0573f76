#pragma once
// The campaign's scene content from content/levels.json: the arena (water, buildings, cover)
// and, per level, its start point and enemy group. Bad data stops the load with a message
// naming the file, the level and the field.

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ui/widgets.h"
#include "content/aircraft_data.h"
#include "content/level_look.h"

namespace sp {
class World;
class Object;
}  // namespace sp

namespace sp::content {

struct LevelDataError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Box {
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
};

struct ArenaSpec {
    float size = 200.0f;
    Box water;
    std::vector<Box> buildings;
    std::vector<Box> cover;
    PropLayouts prop_layouts;  // by name; a level's look picks one
};

struct SoldierSpec {
    glm::vec3 position{0.0f};
    float yaw = 0.0f;
    int hitPoints = 100;
    std::string weapon;
};

struct LevelSpec {
    int level = 0;
    glm::vec3 start{0.0f};
    std::vector<SoldierSpec> enemies;
    LevelAircraft aircraft;  // created after the soldiers, which reset the enemy count
    LevelLook look;
};

struct CampaignData {
    ArenaSpec arena;
    std::vector<LevelSpec> levels;  // levels 1 to 18, in order
};

// Weapons a soldier may carry.
const std::vector<std::string>& soldier_weapons();

// `file` is only used in messages.
CampaignData parse_campaign(const nlohmann::json& data, const std::string& file);
CampaignData load_campaign(const std::string& path);
// levels.json of the content folder, read once per folder.
const CampaignData& shipped_campaign();

// A solid box standing on the ground (scenery, layer 0): the centre given is its footprint's
// centre.
Object& block(World& world, const std::string& name, Object& parent, glm::vec3 center, glm::vec3 size, Color color);

// Builds the arena's objects under `parent`.
void build_arena(World& world, const ArenaSpec& arena, Object& parent);
// Builds "Enemy<i>" groups (hidden) with their soldiers and "Position<i>" start points; returns
// them in level order.
struct LevelObjects {
    std::vector<Object*> groups;
    std::vector<Object*> starts;
};
LevelObjects build_level_objects(World& world, const CampaignData& data, Object& parent);

}  // namespace sp::content
