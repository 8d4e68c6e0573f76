#pragma once
// The wrapper through which the coin balance, weapon ownership and a few settings are read and
// written. One per scene that needs it; callers reach it through Prefs::instance.
//
// Properties are member functions named after the property: the getter takes no argument and the
// setter takes the new value (CurrentCash() reads, CurrentCash(n) writes).

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "names/store_keys.h"

namespace sp {
class Store;
}

namespace sp::game {

class Prefs : public Component {
    SP_COMPONENT(Prefs)
public:
    // The live wrapper; empty once its scene is unloaded, until the next scene's wrapper takes over.
    static Ref<Prefs> instance;

    float defaultSensi = 4.0f;
    std::string k_RateUsCounter = keys::RateUsCounter.name;
    std::string k_RateDone = keys::IsRateDone.name;
    std::string k_FirstGame = keys::IsFirstGame.name;
    std::string k_hasWeapon = keys::prefix::HasWeaponNumber;  // the weapon index follows in decimal
    std::string k_selectedWeapon = keys::SelectedWeapon.name;
    std::string k_cash = keys::TotalGoldValue.name;
    std::string k_aimSensitivity = keys::AimSensitivity.name;

    // The first live wrapper becomes the instance; a later one removes its own object.
    void on_create() override;

    int CurrentCash() const;
    void CurrentCash(int value);
    int SelectedWeapon() const;
    void SelectedWeapon(int value);
    // Weapon 0 is owned from the first launch; others once stored as owned. Only a stored 1 counts.
    bool HasWeapon(int weaponNumber) const;
    void SetHasWeaponStatus(int weaponNumber, bool status);
    float AimSensitivity() const;
    void AimSensitivity(float value);
    int RateUsCounter() const;
    void RateUsCounter(int value);
    bool IsRateDone() const;
    void IsRateDone(bool value);
    bool IsFirstGame() const;
    void IsFirstGame(bool value);

private:
    Store& store() const;
};

}  // namespace sp::game
