#include "content/install.h"

#include "content/mission_scene.h"
#include "content/startup_scene.h"

namespace sp::content {

void install(World& world) {
    static const bool registered = [] {
        register_startup_scene();
        register_mission_scene();
        return true;
    }();
    (void)registered;
    (void)world;
}

}  // namespace sp::content
