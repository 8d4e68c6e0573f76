#include "combat/EnemyDamage.h"

#include "combat/CharacterDamage.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "frontend/MainUI.h"
#include "mission/completion/victory.h"

namespace sp::game {

void EnemyDamage::on_create() { CharacterDamage::EnemyCont(); }

void EnemyDamage::ApplyDamage(float damage) {
    // Destruction waits for the end of the frame; a second hit before then must not count the
    // kill again.
    if (dead_) return;
    hitpoints -= damage;
    if (hitpoints > 0.0f) return;
    dead_ = true;
    World& w = world();
    if (Object* shell = wreck.get()) {
        shell->set_position(object().position());
        shell->set_rotation(object().rotation());
        shell->set_active(true);
    } else if (!deadbody.empty()) {
        w.instantiate(deadbody, object().position(), object().rotation());
    }
    CharacterDamage::Enemykilld(w);
    // The last enemy of a classic level may be this one, so its kill decides victory like any
    // soldier's; it waits on a relay because this object goes now.
    if (!MainUI::MultiplayerChosen() && classic_victory_due(CharacterDamage::EnemyCount)) VictoryRelay::start(w, kClassicVictoryDelay);
    w.destroy(object());
}

}  // namespace sp::game
