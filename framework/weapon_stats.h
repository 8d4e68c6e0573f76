#pragma once
// Weapon statistics, read from content/weapons.json. Index 0 to 5 are the shop weapons in
// catalogue order, 6 the pistol and 7 the grenade. Bad data is reported naming the file and the
// line or the key; an entry that fails keeps the built-in stand-in values so play goes on.

#include <array>
#include <string>
#include <vector>

namespace sp::fw {

enum class WeaponKind { Gun, Grenade };

struct WeaponStats {
    int index = 0;
    std::string name;            // the weapon object's name
    WeaponKind kind = WeaponKind::Gun;
    float damage = 20.0f;        // per shot; the blast at its centre for a grenade
    float fireRate = 0.15f;      // seconds between shots (between throws)
    float range = 100.0f;        // trace length; throw distance for a grenade
    int magazine = 12;           // rounds per load
    int spareAmmo = 48;          // rounds carried besides the loaded ones
    float spread = 1.0f;         // degrees, half-angle of the random cone
    float recoil = 1.0f;         // degrees of upward kick per shot
    float reloadTime = 1.5f;     // seconds
    float force = 3.0f;          // push given to a struck rigid body
    float zoom = 1.0f;           // magnification while aiming; 1: none
    float hearingRadius = 35.0f; // metres within which soldiers hear a shot of it
    std::string sound = "shot_rifle";
    float blastRadius = 0.0f;    // grenades only
    float fuseTime = 0.0f;       // grenades only
    // The shop's side (weapons 0 to 5): price in coins and the texts its card shows.
    int price = 0;
    std::string displayName;
    std::string className;
    std::string statsText;
};

inline constexpr int kWeaponCount = 8;
inline constexpr int kShopWeaponCount = 6;
inline constexpr int kPistolIndex = 6;
inline constexpr int kGrenadeIndex = 7;

struct WeaponTable {
    std::array<WeaponStats, kWeaponCount> weapons;
    std::vector<std::string> errors;  // empty when the file was sound
    bool ok() const { return errors.empty(); }
    const WeaponStats& at(int index) const;  // out-of-range indexes read the pistol

    // Stand-in values for every index (names included), used where the file fails.
    static WeaponTable fallback();
    // Parses a weapon file's text; `file` names it in the messages.
    static WeaponTable parse(const std::string& text, const std::string& file);
    // content/weapons.json, loaded once per process; errors are logged when it loads.
    static const WeaponTable& standard();
};

}  // namespace sp::fw
