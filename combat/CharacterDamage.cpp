#include "combat/CharacterDamage.h"

#include "combat/victory.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "mission/GameController.h"

namespace sp::game {

Ref<CharacterDamage> CharacterDamage::Instance;
int CharacterDamage::EnemyCount = 0;
int CharacterDamage::EnemyCountForKills = 0;
int CharacterDamage::totalEnemies = 0;
SP_STATIC(CharacterDamage, Instance);
SP_STATIC(CharacterDamage, EnemyCount);
SP_STATIC(CharacterDamage, EnemyCountForKills);
SP_STATIC(CharacterDamage, totalEnemies);

void CharacterDamage::EnemyCont() {
    EnemyCount += 1;
    totalEnemies = EnemyCount;
}

void CharacterDamage::Enemykilld(World& world) {
    EnemyCount -= 1;
    log::info_text("Left Enemies : " + std::to_string(EnemyCount));
    EnemyCountForKills += 1;
    world.store().set_int("TotalKilledEnemy", EnemyCountForKills);
    if (GameController* gc = GameController::instance.get())
        if (gc->EnemiesLeft) gc->EnemiesLeft->set_text(std::to_string(EnemyCountForKills));
}

void CharacterDamage::on_create() {
    Instance = this;
    EnemyCount = 0;
    totalEnemies = 0;
}

void CharacterDamage::on_start() { EnemyCont(); }

void CharacterDamage::Victory() { run_victory(world()); }

}  // namespace sp::game
