#pragma once
// Team deathmatch hand-over, part one: a random environment, shown by the pick animation; its end
// stores the choice and moves on to the matching screen.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "frontend/EnvPickAnimation.h"

namespace sp::game {

class CustomEnvSelection : public Component {
    SP_COMPONENT(CustomEnvSelection)
public:
    Ref<EnvPickAnimation> anim;
    Ref<Object> matchingPanel;

    void on_start() override;
    void OnRandomAnimationCompletion();
    void MoveToNext();
    int selected() const { return selectedIndex; }

    static void register_operations(OperationTable& t) {
        SP_OP(t, CustomEnvSelection, OnRandomAnimationCompletion);
        SP_OP(t, CustomEnvSelection, MoveToNext);
    }

private:
    int selectedIndex = 0;
};

}  // namespace sp::game
