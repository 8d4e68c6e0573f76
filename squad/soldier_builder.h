#pragma once
// Builds a squad-combat soldier: a brain walking on the navigation mesh, a rifle, health, and
// two hit boxes (body, and a head that takes far more), on a kinematic body so the navigation
// mesh does not count it as an obstacle. Enemies (faction 2, root tagged "Enemy") fight the
// player and the player's squad; squad mates (faction 1, tagged "Player") fight enemies.

#include <string>

#include <glm/glm.hpp>

namespace sp {
class World;
class Object;
}  // namespace sp

namespace sp::squad {

struct SoldierSetup {
    std::string name = "Soldier";
    glm::vec3 position{0.0f};  // the feet
    float yaw = 0.0f;
    bool enemy = true;
    float health = 100.0f;
    float headMultiplier = 20.0f;
    int id = 0;
    // When set, the animator sits on a child object named "Animator" with this tag (a target
    // marker that searches can find and the death step can retag); otherwise on the root.
    std::string animatorTag;
};

Object& build_soldier(World& world, const SoldierSetup& setup, Object* parent = nullptr);

}  // namespace sp::squad
