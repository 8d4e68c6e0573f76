#pragma once
// What the mission scene's builder is to do for combat and completion, done right after the
// scene is built: every soldier slot of the level data becomes a campaign soldier, completion is
// attached to the controller, and the head-shot panel and the enemy death sound are added.
// Every step leaves alone what the scene already has, so it also runs on a scene that does it all.

#include <string>

#include "combat/install.h"
#include "combat/soldier_body.h"
#include "content/level_data.h"
#include "content/mission_scene.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "mission/GameController.h"
#include "mission/completion/LevelCompletion.h"

namespace sp::game::testing {

class MissionCombatWiring : public WorldSystem {
public:
    void on_scene_loaded(World& w) override {
        GameController* gc = GameController::instance.get();
        if (w.scene_index() != 2 || !gc) return;
        const content::CampaignData& data = content::shipped_campaign();
        for (std::size_t i = 0; i < data.levels.size(); ++i)
            for (std::size_t k = 0; k < data.levels[i].enemies.size(); ++k) {
                const content::SoldierSpec& spec = data.levels[i].enemies[k];
                std::string name = "Enemy" + std::to_string(i) + "_Soldier" + std::to_string(k);
                if (Object* slot = w.find_any(name))
                    equip_campaign_soldier(w, *slot, {static_cast<float>(spec.hitPoints), spec.weapon});
            }
        attach_level_completion(w, *gc);
        bool has_panel = false;
        for (Object* o : w.objects()) has_panel = has_panel || o->tag() == "HeadShotPnl";
        if (!has_panel && gc->HUD) build_head_shot_panel(w, *gc->HUD);
        if (!w.find_any("dieEnemySound")) w.create("dieEnemySound").add<AudioSource>().set_clip("enemy_death");
    }
};

// Registers the mission scene and puts the wiring into `world`.
inline void wire_mission_combat(World& world) {
    content::register_mission_scene();
    install_combat();
    if (!world.system<MissionCombatWiring>()) world.add_system(std::make_unique<MissionCombatWiring>());
}

}  // namespace sp::game::testing
