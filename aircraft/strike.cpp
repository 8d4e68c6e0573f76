/*
 * Delivers a hit to whatever was struck, with a direct path for the player, and turns objects
 * toward a point using the angle between directions.
 */
#include "aircraft/strike.h"

#include <algorithm>
#include <cmath>

#include "framework/player_controller.h"

namespace sp::game {

int strike(Object& target, const fw::Hit& hit) {
    // The hit may destroy the target, so the player is looked up beforehand and touched afterwards
    // only if this reference still holds.
    Ref<Object> alive(&target);
    fw::PlayerController* player = target.get_in_parent<fw::PlayerController>();
    int n = fw::deliver_hit(target, hit);
    // Once the player takes hits through the funnel itself, this second path falls away.
    if (alive && player && !dynamic_cast<fw::Damageable*>(player)) {
        player->ApplyDamage(hit.damage, hit.attacker.get(), hit.isMelee);
        ++n;
    }
    return n;
}

float angle_between(const glm::vec3& a, const glm::vec3& b) {
    float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-6f || lb < 1e-6f) return 0.0f;
    // Rounding can push the cosine slightly past 1, where acos would return NaN.
    float c = std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f);
    return glm::degrees(std::acos(c));
}

bool yaw_toward(Object& self, const glm::vec3& point, float degrees, float tolerance) {
    glm::vec3 to = point - self.position();
    if (angle_between(self.forward(), to) <= tolerance) return false;
    float side = angle_between(self.right(), to) < 90.0f ? 1.0f : -1.0f;
    self.rotate({0.0f, 1.0f, 0.0f}, side * degrees, Space::Self);
    return true;
}

}  // namespace sp::game
