#include "aircraft/LevelFailedOnWater.h"

#include <glm/glm.hpp>

#include "aircraft/mission_hooks.h"
#include "engine/physics/collider.h"
#include "framework/player_controller.h"
#include "framework/player_movement.h"

namespace sp::game {

float LevelFailedOnWater::distance_to_shore(const glm::vec3& point) const {
    const BoxCollider* box = object().get<BoxCollider>();
    if (!box) return 0.0f;
    // The nearest point of the water's box, found in its own space and measured in the world's,
    // so its scale and turn count in metres.
    glm::vec3 local = object().inverse_transform_point(point);
    glm::vec3 half = box->size() * 0.5f;
    glm::vec3 nearest = glm::clamp(local, box->center() - half, box->center() + half);
    nearest.y = local.y;
    glm::vec3 d = object().transform_point(nearest) - point;
    return glm::length(glm::vec2(d.x, d.z));
}

void LevelFailedOnWater::on_frame() {
    if (!warning) return;
    fw::PlayerController* p = player.get();
    bool near = p && !p->dead() && !MissionHooks::is_over() && !MissionHooks::on_briefing() &&
                distance_to_shore(p->object().position()) <= warnDistance;
    if (warning->active_self() != near) warning->set_active(near);
}

void LevelFailedOnWater::on_trigger_stay(Collider& other) {
    auto* p = other.object().get_in_parent<fw::PlayerController>();
    if (!p || p->dead() || MissionHooks::is_over()) return;
    MissionHooks::report_drowned();
    // The body goes no further than where it met the water.
    if (p->movement) p->movement->set_enabled(false);
    p->ApplyDamage(p->hitPoints, &object(), false);
}

}  // namespace sp::game
