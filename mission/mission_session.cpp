#include "mission/mission_session.h"

#include "engine/core/world.h"
#include "engine/session/registry.h"
#include "engine/store/store.h"
#include "frontend/LevelSelection.h"
#include "frontend/MainUI.h"
#include "frontend/pref_keys.h"
#include "mission/level_table.h"

namespace sp::game {

void install_mission_session_commands() {
    session::Registry::instance().add_command(
        "mission", {{"level", "tdm", "env", "practice"}, [](session::CommandContext& c) {
                        Store& store = c.world.store();
                        bool tdm = session::optional_flag(c, "tdm", false);
                        if (tdm) {
                            keys::write(store, keys::LastLevel, kTeamDeathmatch);
                            keys::write(store, keys::index, c.command.contains("env") ? session::require_int(c, "env", 0) : 0);
                        } else if (session::optional_flag(c, "practice", false)) {
                            keys::write(store, keys::LastLevel, kPracticeMission);
                            LevelSelection::selectedLvlIdx = 1;
                        } else {
                            int level = session::require_int(c, "level", 1, kLevelCount);
                            keys::write(store, keys::LastLevel, level);
                            LevelSelection::selectedLvlIdx = level;
                        }
                        MainUI::Record(c.world).MultiplayerMode = tdm;
                        c.world.load_scene(2);
                    }});
}

}  // namespace sp::game
