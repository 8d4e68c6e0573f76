#pragma once
// One JSON line describing the world, for scripted sessions, end-to-end tests and bug reports.

#include <nlohmann/json.hpp>

namespace sp {
class World;
class Object;
}

namespace sp::session {

// Describes one object: shown, and the widget, transform and tag facts it has.
nlohmann::json describe_object(const Object& o);
// The whole snapshot. Log lines are taken (the next snapshot holds only newer ones).
nlohmann::json snapshot(World& world);

}  // namespace sp::session
