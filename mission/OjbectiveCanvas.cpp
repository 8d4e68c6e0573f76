/*
 * Reacts only to a collider whose own object carries the PlaneC tag; an unset Canvas or Camera is
 * skipped.
 */
#include "mission/OjbectiveCanvas.h"

#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "names/tags.h"

namespace sp::game {

void OjbectiveCanvas::on_trigger_exit(Collider& other) {
    if (!other.object().compare_tag(tags::PlaneC)) return;
    if (Canvas) Canvas->set_active(true);
    if (Camera) Camera->set_active(false);
}

}  // namespace sp::game
