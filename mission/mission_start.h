#pragma once
// The one way into a mission: sets exactly what the menu would set for the chosen mission, then
// loads the mission scene. The command line, scripted sessions and the autopilot all come here.

namespace sp {
class World;
}

namespace sp::game {

struct MissionChoice {
    enum class Kind { Level, Practice, TeamDeathmatch };
    Kind kind = Kind::Level;
    int level = 1;        // a campaign level, 1 to kLevelCount
    int environment = 0;  // the team deathmatch environment

    static MissionChoice campaign(int level) { return {Kind::Level, level, 0}; }
    static MissionChoice practice() { return {Kind::Practice, 1, 0}; }
    static MissionChoice team_deathmatch(int environment) { return {Kind::TeamDeathmatch, 1, environment}; }
};

// Stores "LastLevel" (and "index" for team deathmatch), sets the level selection and the menu
// record's mode, puts the time scale back to 1 and loads the mission scene. False, with nothing
// changed, when this build has no mission scene. Throws std::invalid_argument for a campaign
// level outside 1 to kLevelCount.
bool start_mission(World& world, const MissionChoice& choice);

}  // namespace sp::game
