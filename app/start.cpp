/*
 * Tries the team deathmatch, then practice or a campaign level, and loads the start-up scene when
 * no mission was asked for or none started.
 */
#include "app/start.h"

#include "app/options.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "mission/mission_start.h"
#include "names/scenes.h"

namespace sp::app {

void enter(World& world, const Options& o) {
    // Zero is a valid deathmatch argument, while a level counts only from 1.
    if (o.tdm >= 0) {
        if (game::start_mission(world, game::MissionChoice::team_deathmatch(o.tdm))) return;
        log::warn("no mission scene in this build yet; starting at the start-up scene");
    }
    if (o.level > 0 || o.practice) {
        // Practice wins when a level is given too.
        auto choice = o.practice ? game::MissionChoice::practice() : game::MissionChoice::campaign(o.level);
        if (game::start_mission(world, choice)) return;
        log::warn("no mission scene in this build yet; starting at the start-up scene");
    }
    world.load_scene(scenes::Startup.index);
}

}  // namespace sp::app
