#pragma once
// Fills the objectives panel of the briefing once, before its first frame: the main objective,
// the head-shot line and the total time, and shows the current level's panel object. The mission
// clock must have registered itself first.

#include <vector>

#include "engine/core/component.h"
#include "engine/ui/widgets.h"

namespace sp::game {

class ObjectivesChechker : public Component {
    SP_COMPONENT(ObjectivesChechker)
public:
    // 0 main objective, 1 head-shot line, 2 total time.
    std::vector<Ref<Label>> Obj;
    // One panel object per level.
    std::vector<Ref<Object>> _Obj;
    int minutes = 0;
    int seconds = 0;

    void on_start() override;
    float total_time() const { return totaltime; }

private:
    float totaltime = 0.0f;
};

}  // namespace sp::game
