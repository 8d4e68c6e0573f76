#include "frontend/LevelButton.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "frontend/LevelSelection.h"
#include "frontend/MainUI.h"
#include "names/store_keys.h"

namespace sp::game {

void LevelButton::on_start() {
    const bool unlocked = num == 1 || keys::read(world().store(), keys::complete(num)) != 0;
    if (Button* b = object().get<Button>()) b->interactable = unlocked;
    if (locked) locked->object().set_active(!unlocked);
    // A locked card still says which level it is; the padlock says it is not yet earned.
    if (number) number->object().set_active(true);
}

void LevelButton::Choose() {
    MainUI::Record(world()).Game(num);
    if (LevelSelection::selectedLvlIdx != num) return;  // a locked level does nothing
    for (Object* o = object().parent(); o; o = o->parent())
        if (auto* sel = o->get<LevelSelection>()) {
            sel->CardChosen(num);
            return;
        }
}

}  // namespace sp::game
