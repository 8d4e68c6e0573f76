#pragma once
// One level card's button: playable or locked, decided once when the menu loads.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/widgets.h"

namespace sp::game {

class LevelButton : public Component {
    SP_COMPONENT(LevelButton)
public:
    int num = 1;  // the level number, 1 to 18
    Ref<Label> number;
    Ref<Image> locked;

    void on_start() override;
    // The card's tap: the menu's Game(num).
    void Choose();

    static void register_operations(OperationTable& t) { SP_OP(t, LevelButton, Choose); }
};

}  // namespace sp::game
