#pragma once
// The soldiers of a team deathmatch: squad-combat soldiers of both sides (with their death
// step, the enemy health bar and the player's shot rule) and the framework soldiers of the
// enemy side, "SoldierGoodNPC(Clone)", tagged "OtherPlayers" so the player's squad hunts them.
// Every one of them picks its targets with CustomAI_Enemy. Templates exist for each kind, so
// the respawner and the enemy spawner can bring them back.

#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace sp {
class World;
class Object;
}  // namespace sp
namespace sp::fw {
struct Hit;
class PlayerController;
}  // namespace sp::fw
namespace sp::squad {
class HitBox;
class SquadHealth;
}  // namespace sp::squad

namespace sp::game {

// Template names.
inline constexpr const char* kSquadMateTemplate = "SquadMate";
inline constexpr const char* kFrameworkEnemyTemplate = "SoldierGoodNPC";
inline constexpr const char* kFrameworkEnemyName = "SoldierGoodNPC(Clone)";
inline constexpr const char* kWeaponDropTemplate = "WeaponDrop";
inline constexpr int kEnemyKinds = 3;
// "SquadEnemy0".."SquadEnemy2": rifleman, heavy, scout; the soldier's id is its kind.
std::string squad_enemy_template(int id);

// Seconds a dropped weapon and a dead squad soldier stay; drops kept ready for a match (more than
// the player's kills in one stay).
inline constexpr float kDropStayTime = 15.0f;
inline constexpr int kWeaponDropPoolSize = 8;
inline constexpr float kBodyStayTime = 10.0f;

// Registers the templates (once per process).
void register_tdm_templates();

// One squad-combat soldier: a squad mate (`enemy` false) or an enemy of kind `id`.
Object& build_squad_soldier(World& world, const std::string& name, bool enemy, int id, Object* parent,
                            const glm::vec3& feet = glm::vec3(0.0f), float yaw = 0.0f);
// One framework soldier of the enemy side.
Object& build_framework_enemy(World& world, Object* parent, const glm::vec3& feet = glm::vec3(0.0f), float yaw = 0.0f);

// Stands a fallen soldier of this mode up again at a spawn point: its squad-combat state reset,
// an enemy hunted again under its side's tag, a fresh target search. A body without squad-combat
// health is only placed.
void revive_tdm_soldier(Object& body, const glm::vec3& position, const glm::quat& rotation);
// Stands a fallen framework soldier of the enemy side up again, hunted under its side's tag; false
// when `body` is not one.
bool revive_framework_enemy(Object& body, const glm::vec3& position, const glm::quat& rotation);

// The steps of this mode inside the squad-combat health, and the player's shot rule on a hit box.
void tdm_death_step(squad::SquadHealth& health);
void tdm_health_bar_step(squad::SquadHealth& health);
void tdm_player_shot(squad::HitBox& box, const fw::Hit& hit);
// Puts the shot rule among the player's shot rules.
void add_tdm_shot_rule(fw::PlayerController& player);
// Once per process: the templates, and autofire holding for the player's squad and the fallen.
void install_tdm_combat();

// Share of the weapon's damage a player's shot does to a squad soldier for a stored "AutoFire".
float tdm_shot_factor(int autoFire);

}  // namespace sp::game
