#pragma once
// An explosion: every object with a collider within reach takes damage falling off with the
// distance of its origin (as an explosion hit), loose rigid bodies are thrown outward, and
// explosive props nearby go off too.

#include <glm/glm.hpp>

#include "engine/core/object.h"

namespace sp {
class World;
}

namespace sp::fw {

struct Blast {
    glm::vec3 center{0.0f};
    float radius = 6.0f;
    float damage = 100.0f;  // at the centre; nothing at the rim
    float force = 10.0f;    // impulse at the centre
    Ref<Object> source;     // the exploding object; empty for a mine
    bool byPlayer = false;
};

// Returns how many objects took damage.
int detonate(World& world, const Blast& blast);
// An exploding object: the blast goes off at its position and the object is removed (back to
// its pool when it came from one).
void blow_up(Object& self, Blast blast);

}  // namespace sp::fw
