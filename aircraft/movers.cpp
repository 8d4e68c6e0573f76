/*
 * Each mover scales its rate by the elapsed step, so a 0.02 second frame carries a Plane 1.8
 * units.
 */
#include "aircraft/movers.h"

#include "engine/core/world.h"

namespace sp::game {

void Plane::on_frame() {
    Object& o = object();
    o.translate(o.forward() * kSpeed * world().time().delta);
}

void Paraglaider::on_frame() {
    Object& o = object();
    o.translate(-o.up() * kSinkSpeed * world().time().delta);
}

void WingsRotate::on_frame() { object().rotate({1.0f, 0.0f, 0.0f}, 1000.0f * world().time().delta, Space::Self); }

void SimpleRotator::on_physics_step() {
    Object& o = object();
    // The turn is multiplied on the right, keeping it about local axes.
    o.set_local_rotation(o.local_rotation() * quat_from_euler(direction * world().time().fixed_delta * rotationSpeed));
}

}  // namespace sp::game
