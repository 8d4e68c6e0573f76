#pragma once
// Keys for the HUD's own buttons, for players with a keyboard: while playing the cursor is
// locked, so the buttons cannot be clicked. F switches autofire, P pauses and resumes.

#include <string>

#include "engine/core/component.h"

namespace sp::game {

class HudKeys : public Component {
    SP_COMPONENT(HudKeys)
public:
    std::string autofireKey = "F";
    std::string pauseKey = "P";

    void on_frame() override;
};

// The one-line reminder the briefing shows on desktop.
std::string desktop_controls_hint();

}  // namespace sp::game
