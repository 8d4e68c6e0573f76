#pragma once
// Bullet tracers and impact marks. The component sits on the player's weapon object; soldiers'
// gunfire uses the same one (found through the player controller).

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace sp {
class Collider;
}

namespace sp::fw {

class PlayerController;

class ImpactEffects : public Component {
    SP_COMPONENT(ImpactEffects)
public:
    float tracerLength = 9.0f;  // metres of streak drawn per shot
    int tracersDrawn = 0;
    int impactsDrawn = 0;

    // A streak from `start` along `direction`; a positive `tracerDist` pushes its start that far
    // ahead (a negative one starts it at the muzzle). The scene has no water volumes, so the
    // under-water distance is taken for the callers' sake and not used.
    void Tracer(const glm::vec3& direction, const glm::vec3& start, float tracerDist, float tracerDistUnderwater,
                bool shotByPlayer);
    // A puff where a shot or blow struck; a melee blow leaves a smaller one.
    void Impact(Collider* collider, const glm::vec3& point, bool shotBySoldier, bool melee, const glm::vec3& normal);

    // The player's impact effects: on its weapon object, else the first in the scene.
    static ImpactEffects* for_player(const World& world, const PlayerController* player);
};

}  // namespace sp::fw
