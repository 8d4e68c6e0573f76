#pragma once
// The player's weapons by index: 0 to 5 the shop weapons in catalogue order, 6 the pistol, 7 the
// grenade. On creation it takes the stored "SelectedWeapon" as the current weapon; writing
// `currentWeapon` from outside switches to that weapon on the next frame.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "framework/weapon_stats.h"

namespace sp::fw {

class WeaponBehaviour;
class PlayerInput;

class WeaponInventory : public Component {
    SP_COMPONENT(WeaponInventory)
public:
    // Index to weapon; entries may be empty for weapons this scene does not carry.
    std::vector<Ref<WeaponBehaviour>> weaponOrder;
    int currentWeapon = 0;
    int firstWeapon = 0;  // the weapon a fresh player holds when no valid choice is stored
    // Which weapons the switch control cycles through: the chosen shop weapon, pistol, grenade.
    std::vector<bool> carried;

    void SelectWeapon(int index);
    void SelectPistol() { SelectWeapon(kPistolIndex); }
    // Re-selects the current weapon as stored: reads "SelectedWeapon" again.
    void SelectCurrentWeapon();
    void NextWeapon();
    // Every weapon back to a full magazine and its spare rounds as issued (a respawn).
    void Rearm();

    WeaponBehaviour* current() const;
    WeaponBehaviour* weapon(int index) const;
    int activeIndex() const { return active_; }

    // One frame of the player's weapons: follows `currentWeapon`, the switch control and fires the
    // weapon in hand. Run by the player controller after its aim step.
    void Step();

    static void register_operations(OperationTable& t) {
        SP_OP(t, WeaponInventory, SelectPistol);
        SP_OP(t, WeaponInventory, SelectCurrentWeapon);
        SP_OP(t, WeaponInventory, NextWeapon);
    }
    void on_create() override;

private:
    int stored_choice() const;
    void show_only(int index);
    Ref<PlayerInput> input_;
    int active_ = -1;
};

}  // namespace sp::fw
