#pragma once
// Two buttons for one setting (ON / OFF): the chosen one wears the primary colour, so the player
// sees the current state. Each button's click also calls ChooseOn / ChooseOff here.

#include <functional>

#include "engine/ui/widgets.h"

namespace sp {

class ChoicePair : public Component {
    SP_COMPONENT(ChoicePair)
public:
    Ref<Object> on_button;
    Ref<Object> off_button;
    Color chosen = Color::hex(0xffb000);
    Color chosen_text = Color::hex(0x14171c);
    Color plain = Color::hex(0x2a2f38, 0.95f);
    Color plain_text = Color::hex(0xf2f2f2);
    // Where the setting lives, read each time the pair is shown; without it the last choice stays.
    std::function<bool()> read;

    void ChooseOn() { show(true); }
    void ChooseOff() { show(false); }
    static void register_operations(OperationTable& t) {
        SP_OP(t, ChoicePair, ChooseOn);
        SP_OP(t, ChoicePair, ChooseOff);
    }

    void on_enable() override;
    bool is_on() const { return on_; }
    // Binds the two buttons to this pair, after their own operations.
    void attach(Object& on, Object& off, bool initially_on);

private:
    void show(bool on);
    bool on_ = true;
};

}  // namespace sp
