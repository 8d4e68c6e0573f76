/*
 * Fills the function slots of SoldierProbe and CombatTally with lambdas over the combat
 * components, so their callers reach soldier health and kill counts through the slots.
 */
#include "combat/install.h"

#include "combat/CharacterDamage.h"
#include "combat/EnemyDamage.h"
#include "combat/LocationDamage.h"
#include "combat/soldier_body.h"
#include "combat/tdm/tdm_soldiers.h"
#include "engine/core/object.h"
#include "mission/PlayerSteps.h"
#include "mission/combat_tally.h"

namespace sp::game {

void install_combat() {
    SoldierProbe::alive.set([](Object& o) {
        // Aircraft are aimed at like soldiers while they fly.
        if (EnemyDamage* e = o.get_in_parent<EnemyDamage>()) return !e->dead();
        // Reached only when no EnemyDamage is found on the object or above it; with neither
        // component the answer is false, so scenery never counts as alive.
        CharacterDamage* cd = o.get_in_parent<CharacterDamage>();
        return cd && !cd->ragdollActive;
    });
    SoldierProbe::showHealthBar.set([](Object& o) {
        CharacterDamage* cd = o.get_in_parent<CharacterDamage>();
        if (!cd) return;
        // Either bar may be unset, so each is tested before it is switched on.
        for (auto* bar : {&cd->healthofEnemyBar, &cd->healthofEnemyBarBG})
            if (*bar) (*bar)->set_active(true);
    });
    // The lambdas capture nothing and read the static counters at each call, so the figures stay
    // current after installation.
    CombatTally::countedKills.set([] { return CharacterDamage::EnemyCountForKills; });
    CombatTally::enemiesInLevel.set([] { return CharacterDamage::totalEnemies; });
    CombatTally::headShots.set([] { return LocationDamage::HeadShotCounter; });
    CombatTally::resetCountedKills.set([] { CharacterDamage::EnemyCountForKills = 0; });
    CombatTally::setCountedKills.set([](int n) { CharacterDamage::EnemyCountForKills = n; });
    register_soldier_templates();
    install_tdm_combat();
}

}  // namespace sp::game
