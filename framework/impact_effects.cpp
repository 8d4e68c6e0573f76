/*
 * Passes shots and blows on to the world's effects and counts what was drawn.
 */
#include "framework/impact_effects.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/graphics/effects.h"
#include "framework/player_controller.h"

namespace sp::fw {

void ImpactEffects::Tracer(const glm::vec3& direction, const glm::vec3& start, float tracerDist, float, bool) {
    // For a unit direction, a tracerDist of 3 and a length of 9 draw from 3 to 12 metres; a
    // negative distance is raised to 0.
    glm::vec3 from = start + direction * std::max(0.0f, tracerDist);
    Effects::of(world()).tracer(from, from + direction * tracerLength);
    ++tracersDrawn;
}

void ImpactEffects::Impact(Collider*, const glm::vec3& point, bool, bool melee, const glm::vec3& normal) {
    // Lifted slightly along the normal so the puff does not start inside the surface.
    Effects::of(world()).impact_puff(point + normal * 0.03f, melee ? 0.25f : 0.5f);
    ++impactsDrawn;
}

ImpactEffects* ImpactEffects::for_player(const World& world, const PlayerController* player) {
    if (player && player->weaponObj)
        if (auto* fx = player->weaponObj->get<ImpactEffects>()) return fx;
    return world.find_component<ImpactEffects>(true);
}

}  // namespace sp::fw
