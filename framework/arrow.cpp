/*
 * Turns stuck arrows into loose objects, one by one through Release or all those below a root
 * through release_arrows. An arrow without a rigid body or box collider skips that step.
 */
#include "framework/arrow.h"

#include <vector>

#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "names/tags.h"

namespace sp::fw {

void Arrow::Release() {
    Object& o = object();
    o.set_parent(nullptr, true);
    if (auto* rb = o.get<RigidBody>()) {
        rb->set_kinematic(false);
        rb->wake_up();
    }
    if (auto* box = o.get<BoxCollider>()) box->set_trigger(false);
    o.set_tag(tags::Usable);
    falling = true;
}

int release_arrows(Object& root) {
    // Gathered first, since Release changes the parents of the tree being searched.
    std::vector<Arrow*> arrows;
    root.get_all_in_children(arrows, true);
    for (auto* a : arrows) a->Release();
    return static_cast<int>(arrows.size());
}

}  // namespace sp::fw
