/*
 * Seeds a first-play flag, then stores the typed name, shows it and sets the flag to 1; an empty
 * name changes nothing.
 */
#include "frontend/LoginGame.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/widgets.h"
#include "names/store_keys.h"

namespace sp::game {

void LoginGame::on_start() {
    Store& store = world().store();
    // Written only when absent, so a 1 from an earlier run survives.
    if (!keys::has(store, keys::FirstPlay)) keys::write(store, keys::FirstPlay, 0);
}

void LoginGame::OnLoginClick() {
    if (!inputfield || inputfield->text.empty()) return;
    Store& store = world().store();
    object().set_active(false);
    keys::write(store, keys::PlayerName, inputfield->text);
    if (PlayerName) PlayerName->set_text(keys::read(store, keys::PlayerName));
    keys::write(store, keys::FirstPlay, 1);
}

}  // namespace sp::game
