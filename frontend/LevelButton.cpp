/*
 * Sets a level card to playable or locked and passes its tap to the menu.
 */
#include "frontend/LevelButton.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "frontend/MainUI.h"
#include "names/store_keys.h"

namespace sp::game {

void LevelButton::on_start() {
    // Level 1 is always open; level 5 opens when complete(5), its own number, is not 0.
    const bool unlocked = num == 1 || keys::read(world().store(), keys::complete(num)) != 0;
    if (Button* b = object().get<Button>()) b->interactable = unlocked;
    if (locked) locked->object().set_active(!unlocked);
    if (number) number->object().set_active(unlocked);
}

void LevelButton::Choose() { MainUI::Record(world()).Game(num); }

}  // namespace sp::game
