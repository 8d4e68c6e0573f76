/*
 * Builds the shop's weapon list from the weapon table and answers which entry leads in one
 * statistic. The Best methods return pointers into the weapons vector, and IndexOf turns such a
 * pointer back into a weapon index.
 */
#include "frontend/WeaponsInfoForMenu.h"

#include "framework/weapon_stats.h"

namespace sp::game {

namespace {
// Replaces the running best only on a strictly better value, so ties go to the earliest entry.
template <class Better>
const WeaponForMenu* best(const std::vector<WeaponForMenu>& list, Better better) {
    // The result points into the list itself, so it must not be kept once entries are added or
    // removed.
    const WeaponForMenu* b = nullptr;
    for (const auto& w : list)
        if (!b || better(w, *b)) b = &w;
    return b;
}
}  // namespace

// Entries are compared by address, so a copy with equal values gives -1.
int WeaponsInfoForMenu::IndexOf(const WeaponForMenu* weapon) const {
    for (std::size_t i = 0; i < weapons.size(); ++i)
        if (&weapons[i] == weapon) return static_cast<int>(i);
    return -1;
}

const WeaponForMenu* WeaponsInfoForMenu::BestDamageWeapon() const {
    return best(weapons, [](auto& a, auto& b) { return a.damage > b.damage; });
}
const WeaponForMenu* WeaponsInfoForMenu::BestAmmoWeapon() const {
    return best(weapons, [](auto& a, auto& b) { return a.ammo > b.ammo; });
}
const WeaponForMenu* WeaponsInfoForMenu::BestMagazineWeapon() const {
    return best(weapons, [](auto& a, auto& b) { return a.magazineSize > b.magazineSize; });
}
const WeaponForMenu* WeaponsInfoForMenu::BestAccuracyWeapon() const {
    // Lower is better here: an inaccuracy of 0.5 beats 0.8.
    return best(weapons, [](auto& a, auto& b) { return a.inaccuracy < b.inaccuracy; });
}

WeaponsInfoForMenu WeaponsInfoForMenu::from_table(const fw::WeaponTable& table) {
    WeaponsInfoForMenu info;
    for (int i = 0; i < fw::kShopWeaponCount; ++i) {
        const fw::WeaponStats& s = table.at(i);
        // Appending in loop order keeps position equal to weapon index; index 2 gets the model
        // name "Guns2".
        info.weapons.push_back({"Guns" + std::to_string(i), s.price, s.damage, s.spareAmmo, s.magazine, s.spread,
                                s.displayName, s.className, s.statsText});
    }
    return info;
}

}  // namespace sp::game
