#include "frontend/CustomEnvSelection.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "names/store_keys.h"

namespace sp::game {

void CustomEnvSelection::on_start() {
    selectedIndex = world().random().range(0, 2);
    log::info("Index{}", selectedIndex);
}

void CustomEnvSelection::OnRandomAnimationCompletion() {
    if (anim) anim->SetInteger("SelectedLevel", selectedIndex);
    // The mission picks its environment by this; a mission loaded before now reads the old one.
    keys::write(world().store(), keys::index, selectedIndex);
    schedule(SP_OP_NAME(CustomEnvSelection, MoveToNext), 3.2f);
}

void CustomEnvSelection::MoveToNext() {
    show(matchingPanel, true);
    object().set_active(false);
}

}  // namespace sp::game
