/*
 * Counts game time from the moment of enabling, then frees what the body carries and destroys it.
 */
#include "framework/body_remover.h"

#include "engine/core/world.h"
#include "framework/arrow.h"

namespace sp::fw {

void BodyRemover::Begin(float stayTime) {
    bodyStayTime = stayTime;
    // Already running, so the clock is restarted here; otherwise enabling starts it through
    // on_enable.
    if (enabled()) started_ = world().time().time;
    else set_enabled(true);
}

void BodyRemover::on_enable() { started_ = world().time().time; }

void BodyRemover::on_frame() {
    if (world().time().time - started_ + 1e-9 < bodyStayTime) return;
    release_arrows(object());
    // A drop without a parent has already left the body.
    if (dropItem && dropItem->parent()) {
        dropItem->set_parent(nullptr, true);
        dropItem->set_active(true);
    }
    world().destroy(object());
    set_enabled(false);
}

}  // namespace sp::fw
