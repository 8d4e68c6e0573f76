/*
 * Keeps one of the player's weapons in hand. Switches end in SelectWeapon, which shows the chosen
 * weapon's object, hides the others and publishes it as WeaponBehaviour::current. Outside code may
 * ask for a switch by writing currentWeapon; Step compares that with active_, the weapon really in
 * hand, then handles the switch press and passes the input on to the weapon.
 */
#include "framework/weapon_inventory.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "framework/player_input.h"
#include "framework/weapon_behaviour.h"
#include "names/store_keys.h"

namespace sp::fw {

void WeaponInventory::on_create() {
    if (weaponOrder.empty()) {
        // Gather the weapons below this object by their index.
        std::vector<WeaponBehaviour*> found;
        object().get_all_in_children(found, true);
        weaponOrder.resize(kWeaponCount);
        for (auto* w : found)
            if (w->weaponIndex >= 0 && w->weaponIndex < kWeaponCount) weaponOrder[w->weaponIndex] = w;
    }
    carried.assign(weaponOrder.size(), false);
    if (carried.size() > kPistolIndex) carried[kPistolIndex] = true;
    if (carried.size() > kGrenadeIndex) carried[kGrenadeIndex] = true;
    Object* p = &object();
    // Takes the nearest PlayerInput, here or on a parent. With none, Step still follows
    // currentWeapon but neither cycles nor fires.
    while (p && !input_) {
        input_ = p->get<PlayerInput>();
        p = p->parent();
    }
    currentWeapon = stored_choice();
    SelectWeapon(currentWeapon);
}

int WeaponInventory::stored_choice() const {
    int stored = keys::read(world().store(), keys::SelectedWeapon);
    // Only shop weapons are accepted, so a stored 6, the pistol, gives firstWeapon.
    if (stored >= 0 && stored < kShopWeaponCount && weapon(stored)) return stored;
    log::warn("WeaponInventory: stored weapon {} is not carried here; weapon {} is used", stored, firstWeapon);
    return firstWeapon;
}

WeaponBehaviour* WeaponInventory::weapon(int index) const {
    if (index < 0 || index >= static_cast<int>(weaponOrder.size())) return nullptr;
    return weaponOrder[index].get();
}

WeaponBehaviour* WeaponInventory::current() const { return weapon(active_); }

void WeaponInventory::SelectWeapon(int index) {
    if (!weapon(index)) {
        log::warn("WeaponInventory: no weapon {} to select", index);
        // Withdraws the request; otherwise Step would try it again and log it every frame.
        currentWeapon = active_;
        return;
    }
    currentWeapon = index;
    if (index < static_cast<int>(carried.size())) carried[index] = true;
    show_only(index);
    active_ = index;
    WeaponBehaviour::current = weapon(index);
}

void WeaponInventory::SelectCurrentWeapon() { SelectWeapon(stored_choice()); }

void WeaponInventory::Rearm() {
    for (auto& w : weaponOrder)
        if (w) w->Refill();
}

void WeaponInventory::NextWeapon() {
    int n = static_cast<int>(weaponOrder.size());
    for (int step = 1; step <= n; ++step) {
        // Wraps round: of eight weapons with 0, 6 and 7 carried, 6 leads to 7 and 7 to 0. The last
        // step comes back to the starting weapon itself.
        int i = ((active_ < 0 ? 0 : active_) + step) % n;
        if (weapon(i) && carried[i]) {
            SelectWeapon(i);
            return;
        }
    }
}

void WeaponInventory::show_only(int index) {
    for (int i = 0; i < static_cast<int>(weaponOrder.size()); ++i)
        if (auto* w = weapon(i)) w->object().set_active(i == index);
}

void WeaponInventory::Step() {
    if (currentWeapon != active_) SelectWeapon(currentWeapon);
    if (input_ && input_->switchPress) NextWeapon();
    if (WeaponBehaviour* w = current(); w && input_) w->Step(*input_);
}

}  // namespace sp::fw
