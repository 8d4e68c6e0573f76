/*
 * Reads and writes the player's saved values in the world's store under fixed key names. Nothing
 * is cached: a getter looks its key up on each call and a setter passes the value straight to the
 * store, so code that uses the same keys directly sees the same data. Flags are kept as integers,
 * written as 1 or 0, and only 1 reads back as true.
 */
#include "frontend/Prefs.h"

#include "engine/core/object.h"
#include "engine/core/statics.h"
#include "engine/core/world.h"
#include "engine/store/store.h"

namespace sp::game {

Ref<Prefs> Prefs::instance;
SP_STATIC(Prefs, instance);

void Prefs::on_create() {
    if (!instance) instance = this;
    else if (instance.get() != this) world().destroy(object());
}

Store& Prefs::store() const { return world().store(); }

int Prefs::CurrentCash() const { return store().get_int(k_cash, keys::TotalGoldValue.absent); }
void Prefs::CurrentCash(int value) { store().set_int(k_cash, value); }

int Prefs::SelectedWeapon() const { return store().get_int(k_selectedWeapon, keys::SelectedWeapon.absent); }
void Prefs::SelectedWeapon(int value) { store().set_int(k_selectedWeapon, value); }

bool Prefs::HasWeapon(int weaponNumber) const {
    // The key is the prefix with the index appended, so weapon 3 reads prefix + "3". The fallback
    // is also looked up per weapon.
    return store().get_int(k_hasWeapon + std::to_string(weaponNumber), keys::HasWeaponNumber(weaponNumber).absent) == 1;
}
void Prefs::SetHasWeaponStatus(int weaponNumber, bool status) {
    store().set_int(k_hasWeapon + std::to_string(weaponNumber), status ? 1 : 0);
}

// The fallback here is the member defaultSensi, not the key's own absent value that the integer
// getters use.
float Prefs::AimSensitivity() const { return store().get_float(k_aimSensitivity, defaultSensi); }
void Prefs::AimSensitivity(float value) { store().set_float(k_aimSensitivity, value); }

int Prefs::RateUsCounter() const { return store().get_int(k_RateUsCounter, keys::RateUsCounter.absent); }
void Prefs::RateUsCounter(int value) { store().set_int(k_RateUsCounter, value); }

bool Prefs::IsRateDone() const { return store().get_int(k_RateDone, keys::IsRateDone.absent) == 1; }
void Prefs::IsRateDone(bool value) { store().set_int(k_RateDone, value ? 1 : 0); }

bool Prefs::IsFirstGame() const { return store().get_int(k_FirstGame, keys::IsFirstGame.absent) == 1; }
void Prefs::IsFirstGame(bool value) { store().set_int(k_FirstGame, value ? 1 : 0); }

}  // namespace sp::game
