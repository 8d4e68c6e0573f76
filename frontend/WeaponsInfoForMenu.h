#pragma once
// The shop's weapon catalogue. A weapon's position in it is its weapon index everywhere (store
// keys, lock icons, the equipped-weapon keys).

#include <string>
#include <vector>

namespace sp::fw {
struct WeaponTable;
}

namespace sp::game {

struct WeaponForMenu {
    std::string weaponModel;  // the display model's object name
    int price = 0;
    float damage = 0.0f;
    int ammo = 0;
    int magazineSize = 0;
    float inaccuracy = 0.0f;
    // The card's texts: name, class and the statistics line.
    std::string displayName, className, statsText;
};

struct WeaponsInfoForMenu {
    std::vector<WeaponForMenu> weapons;

    // Position of the entry that is this very entry; -1 when it is not in the catalogue.
    int IndexOf(const WeaponForMenu* weapon) const;
    // The earliest entry wins a tie; null for an empty catalogue.
    const WeaponForMenu* BestDamageWeapon() const;
    const WeaponForMenu* BestAmmoWeapon() const;
    const WeaponForMenu* BestMagazineWeapon() const;
    const WeaponForMenu* BestAccuracyWeapon() const;

    // The shop weapons of the weapon table, in index order.
    static WeaponsInfoForMenu from_table(const fw::WeaponTable& table);
};

}  // namespace sp::game
