#pragma once
// How a level looks, from its `look` in content/levels.json: the time of day (the sun, the sky,
// the lamps at night and the player's weapon light), the weather (a clear sky or dust haze) and
// the props (walls, sandbags, barrels, wrecks, lamp posts) laid out by one of the arena's named
// layouts. Props are solid scenery, so the navigation mesh is built round them.

#include <glm/glm.hpp>
#include <map>
#include <string>
#include <vector>

namespace sp {
class World;
class Object;
class DirectionalLight;
}  // namespace sp

namespace sp::content {

enum class TimeOfDay { Dawn, Noon, Dusk, Night };
enum class Weather { Clear, DustHaze };

struct LevelLook {
    TimeOfDay time = TimeOfDay::Noon;
    Weather weather = Weather::Clear;
    std::string props;  // a layout's name; empty for none
};

enum class PropKind { Wall, Sandbags, Barrel, Barrels, Wreck, Lamp };

struct PropSpec {
    PropKind kind = PropKind::Wall;
    glm::vec3 at{0.0f};
    float yaw = 0.0f;
};

using PropLayouts = std::map<std::string, std::vector<PropSpec>>;

const char* time_of_day_name(TimeOfDay t);
bool time_of_day_from_name(const std::string& name, TimeOfDay& out);
bool weather_from_name(const std::string& name, Weather& out);
bool prop_kind_from_name(const std::string& name, PropKind& out);
// How far a prop reaches from its point, for keeping it clear of soldiers and start points.
float prop_reach(PropKind kind);

// The sun, sky and haze of a look, on the scene's light.
void light_for_look(DirectionalLight& sun, const LevelLook& look);

// A layout's props under `parent`; `night` lights the lamp posts.
void build_props(World& world, Object& parent, const std::vector<PropSpec>& props, bool night);

}  // namespace sp::content
