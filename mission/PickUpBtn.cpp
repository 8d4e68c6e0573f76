/*
 * Finds the player by name once at start, then measures each frame; with no player found, dist
 * keeps its last value.
 */
#include "mission/PickUpBtn.h"

#include <glm/glm.hpp>

#include "engine/core/object.h"
#include "engine/core/statics.h"
#include "engine/core/world.h"

namespace sp::game {

Ref<PickUpBtn> PickUpBtn::Instance;
SP_STATIC(PickUpBtn, Instance);

void PickUpBtn::on_start() {
    Instance = this;
    other = world().find("FPS Player");
}

void PickUpBtn::on_frame() {
    if (other) dist = glm::distance(other->position(), object().position());
}

}  // namespace sp::game
