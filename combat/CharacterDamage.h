#pragma once
// Health, death and kill accounting of a computer-controlled soldier.

#include <string>

#include "engine/core/component.h"

namespace sp {
class World;
}

namespace sp::game {

class CharacterDamage : public Component {
    SP_COMPONENT(CharacterDamage)
public:
    // The most recently created soldier health.
    static Ref<CharacterDamage> Instance;
    // Enemies alive in the current batch, kills counted so far, and the batch's enemy total.
    static int EnemyCount;
    static int EnemyCountForKills;
    static int totalEnemies;

    // Registers one enemy. Touches only class-level state, so targets without a soldier health
    // (and scenes without any) count through it as well.
    static void EnemyCont();
    // Counts one kill: counters, the stored kill total and the HUD kill counter.
    static void Enemykilld(World& world);

    void on_create() override;
    void on_start() override;

    // The victory step; scheduled by the deciding kill.
    void Victory();

    static void register_operations(OperationTable& t) { SP_OP(t, CharacterDamage, Victory); }
};

}  // namespace sp::game
