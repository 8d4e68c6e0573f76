/*
 * Counts the plays and spawns one impact puff of the set size where it stands.
 */
#include "combat/BloodSpray.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/graphics/effects.h"

namespace sp::game {

void BloodSpray::Play() {
    ++plays_;
    Effects::of(world()).impact_puff(object().position(), size);
}

}  // namespace sp::game
