/*
 * Bursts once per enabling: on_enable arms it, and burst clears armed_ so later frames do nothing
 * until it is enabled again.
 */
#include "aircraft/ExplosionEffect.h"

#include "engine/core/world.h"
#include "engine/graphics/effects.h"
#include "framework/object_pool.h"
#include "framework/sound.h"

namespace sp::game {

void ExplosionEffect::burst() {
    armed_ = false;
    World& w = world();
    glm::vec3 at = object().position();
    Effects::of(w).explosion(at, radius);
    fw::play_at_point(w, "explosion", at);
    if (removeObject) fw::release(object());
}

}  // namespace sp::game
