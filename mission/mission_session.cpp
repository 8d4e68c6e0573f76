/*
 * Registers the "mission" command, which turns a script's fields into a mission choice, hands it
 * to start_mission and reports a rejected level or a missing scene as a script error; installing
 * it also installs the team deathmatch snapshot.
 */
#include "mission/mission_session.h"

#include <stdexcept>

#include "engine/core/world.h"
#include "engine/session/registry.h"
#include "mission/level_table.h"
#include "mission/mission_start.h"
#include "mission/tdm/tdm_session.h"

namespace sp::game {

namespace {
// The first match wins: tdm goes before practice and practice before level, so level is required
// only when neither flag is set. A missing env means environment 0.
MissionChoice choice_of(const session::CommandContext& c) {
    if (session::optional_flag(c, "tdm", false))
        return MissionChoice::team_deathmatch(c.command.contains("env") ? session::require_int(c, "env", 0) : 0);
    if (session::optional_flag(c, "practice", false)) return MissionChoice::practice();
    return MissionChoice::campaign(session::require_int(c, "level", 1, kLevelCount));
}
}  // namespace

void install_mission_session_commands() {
    session::Registry::instance().add_command(
        "mission", {{"level", "tdm", "env", "practice"}, [](session::CommandContext& c) {
                        bool started;
                        try {
                            started = start_mission(c.world, choice_of(c));
                        } catch (const std::invalid_argument&) {
                            // Translated so that a script gets the same kind of error here as for
                            // a missing scene.
                            throw session::ScriptError(std::string("\"level\" must be 1 to ") +
                                                       std::to_string(kLevelCount));
                        }
                        if (!started) throw session::ScriptError("this build has no mission scene");
                    }});
    install_tdm_snapshot();
}

}  // namespace sp::game
