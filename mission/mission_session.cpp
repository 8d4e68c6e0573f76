#include "mission/mission_session.h"

#include "engine/core/world.h"
#include "engine/session/registry.h"
#include "engine/store/store.h"
#include "frontend/LevelSelection.h"
#include "frontend/MainUI.h"
#include "frontend/pref_keys.h"
#include "mission/level_table.h"
#include "mission/tdm/tdm_session.h"

namespace sp::game {

namespace {
int whole(const session::CommandContext& c, const std::string& field) {
    const auto& v = session::require(c, field);
    if (!v.is_number_integer()) throw session::ScriptError("\"" + field + "\" must be a whole number");
    return v.get<int>();
}
}  // namespace

void install_mission_session_commands() {
    session::Registry::instance().add_command(
        "mission", {{"level", "tdm", "env", "practice"}, [](session::CommandContext& c) {
                        Store& store = c.world.store();
                        bool tdm = c.command.value("tdm", false);
                        if (tdm) {
                            keys::write(store, keys::LastLevel, kTeamDeathmatch);
                            keys::write(store, keys::index, c.command.contains("env") ? whole(c, "env") : 0);
                        } else if (c.command.value("practice", false)) {
                            keys::write(store, keys::LastLevel, kPracticeMission);
                            LevelSelection::selectedLvlIdx = 1;
                        } else {
                            int level = whole(c, "level");
                            if (level < 1 || level > kLevelCount) throw session::ScriptError("\"level\" must be 1 to 18");
                            keys::write(store, keys::LastLevel, level);
                            LevelSelection::selectedLvlIdx = level;
                        }
                        MainUI::Record(c.world).MultiplayerMode = tdm;
                        c.world.load_scene(2);
                    }});
    install_tdm_snapshot();
}

}  // namespace sp::game
