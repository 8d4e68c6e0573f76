#pragma once
// The "Tap to run fast" hint: blinks every half second and is gone 5 s after it appears.

#include "engine/core/component.h"
#include "engine/ui/widgets.h"

namespace sp::game {

class TextBlinker : public Component {
    SP_COMPONENT(TextBlinker)
public:
    Ref<Label> flashingText;

    void on_enable() override;
    void on_start() override;

private:
    Routine Blink();
};

}  // namespace sp::game
