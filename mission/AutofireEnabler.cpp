/*
 * Keeps three things in step when autofire is switched: the shared flag, the stored choice and the
 * two indicator objects. Creation replays the stored choice through the same two methods.
 */
#include "mission/AutofireEnabler.h"

#include "engine/core/object.h"
#include "engine/core/statics.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "names/store_keys.h"

namespace sp::game {

Ref<AutofireEnabler> AutofireEnabler::Instance;
bool AutofireEnabler::autofire = false;
SP_STATIC(AutofireEnabler, Instance);
SP_STATIC(AutofireEnabler, autofire);

// Either branch writes the choice back, so a missing entry is stored as 2 after the first
// creation. The newest component takes over Instance.
void AutofireEnabler::on_create() {
    Instance = this;
    // The stored choice stands: 1 is manual fire, anything else (or nothing) autofire.
    if (keys::read(world().store(), keys::AutoFire) == 1) AutoFireOff();
    else AutoFireOn();
}

void AutofireEnabler::AutoFireOn() {
    autofire = true;
    keys::write(world().store(), keys::AutoFire, 2);
    show_indicator(true);
}

void AutofireEnabler::AutoFireOff() {
    autofire = false;
    keys::write(world().store(), keys::AutoFire, 1);
    show_indicator(false);
}

void AutofireEnabler::show_indicator(bool on) {
    // A list that is short or has empty entries is allowed.
    if (btn.size() > 0 && btn[0]) btn[0]->set_active(on);
    if (btn.size() > 1 && btn[1]) btn[1]->set_active(!on);
}

}  // namespace sp::game
