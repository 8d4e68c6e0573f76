#pragma once
// What a campaign soldier is made of: its brain, gun and health on the root, and a ragdoll of
// body parts (head, chest, arms, legs), each a hit zone with its own damage multiplier. Scenes
// put these on the soldier slots of their enemy groups.

#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "names/palette.h"

namespace sp {
class World;
class Object;
}  // namespace sp

namespace sp::game {

class CharacterDamage;
class NPCAttack;

// A side's colours. The uniform is dark against the sand; the accent (armband, helmet band)
// tells the sides apart at a glance. Team modes give each squad its own.
struct SoldierLook {
    Color uniform = palette::EnemyUniform;
    Color trousers = palette::EnemyTrousers;
    Color accent = palette::Armband;
};
// The player's squad: blue with white bands.
inline SoldierLook squad_look() { return {palette::SquadBlue, palette::SquadTrousers, palette::SquadAccent}; }

struct SoldierLoadout {
    float hitPoints = 100.0f;
    std::string weapon = "AK-47";  // one of the soldier weapons of the level data
    int faction = 2;
    SoldierLook look;
};

// Damage multipliers of the player's hits by body part.
inline constexpr float kHeadMultiplier = 2.5f;
inline constexpr float kChestMultiplier = 1.0f;
inline constexpr float kArmMultiplier = 0.6f;
inline constexpr float kLegMultiplier = 0.75f;

// The corpse template a single-body soldier leaves.
inline constexpr const char* kSoldierCorpseTemplate = "SoldierCorpse";

// Registers the corpse template (once per process; the single-body soldier does it itself).
void register_soldier_templates();

// Gives the soldier its gun settings for the named weapon (unknown names keep the defaults).
void apply_soldier_weapon(NPCAttack& gun, const std::string& weapon);

// A ragdoll soldier on `slot` (its position is the soldier's feet). Does nothing to a slot that
// already carries a soldier health, and returns that one.
CharacterDamage& equip_campaign_soldier(World& world, Object& slot, const SoldierLoadout& loadout);

// Stands a fallen ragdoll soldier of equip_campaign_soldier up again at `feet`, facing `rotation`,
// as that call left it: limbs back in place under the animation, hit points, gun and brain as
// built, the body no longer passed through by the player. False when `slot` carries no such soldier.
bool revive_campaign_soldier(World& world, Object& slot, const glm::vec3& feet, const glm::quat& rotation);

// A soldier of one body that is replaced by the corpse template when it dies. It counts no kill,
// so no level relies on it.
CharacterDamage& equip_single_body_soldier(World& world, Object& slot, const SoldierLoadout& loadout);

// Jointed looks for a soldier built with hit boxes of its own (the team deathmatch squads): the
// campaign soldier's pieces and pose, drawn only, in place of the one-piece figure on `root`.
// The pose follows `root`'s brain's animator; the pieces fall with the body when it dies.
void dress_soldier_figure(World& world, Object& root, const SoldierLook& look, const std::string& weapon = "AK-47");

// The HUD panel shown for a moment after a head shot (tagged "HeadShotPnl"), hidden at first.
Object& build_head_shot_panel(World& world, Object& parent);

}  // namespace sp::game
