#pragma once
// The settings switch for autofire. The shared flag is read by the player every frame.

#include <vector>

#include "engine/core/component.h"

namespace sp::game {

class AutofireEnabler : public Component {
    SP_COMPONENT(AutofireEnabler)
public:
    static Ref<AutofireEnabler> Instance;
    // true: the weapon fires on its own and the manual fire buttons are hidden.
    static bool autofire;

    // Entry 0 shown while autofire is on, entry 1 while it is off.
    std::vector<Ref<Object>> btn;

    void on_create() override;
    void AutoFireOn();
    void AutoFireOff();

    static void register_operations(OperationTable& t) {
        SP_OP(t, AutofireEnabler, AutoFireOn);
        SP_OP(t, AutofireEnabler, AutoFireOff);
    }

private:
    void show_indicator(bool on);
};

}  // namespace sp::game
