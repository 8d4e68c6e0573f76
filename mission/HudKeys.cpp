/*
 * Turns key presses into the pause, resume and autofire calls of the mission controller while a
 * mission is being played, and supplies the line of control hints.
 */
#include "mission/HudKeys.h"

#include "engine/core/world.h"
#include "mission/GameController.h"

namespace sp::game {

void HudKeys::on_frame() {
    GameController* gc = object().get<GameController>();
    if (!gc) gc = GameController::instance.get();
    if (!gc) return;
    const Input& in = world().input();
    bool playing = !GameController::isGameover && !GameController::isLevelComplete && !gc->ObjCheck;
    if (!playing) return;
    bool paused = gc->GamePausePanel && gc->GamePausePanel->active_self();
    // Handled first and ends the frame, so pressing both keys together never also switches
    // autofire.
    if (in.key_pressed(pauseKey)) {
        if (paused) gc->resumeGame();
        else gc->pauseGame();
        return;
    }
    if (!paused && in.key_pressed(autofireKey)) gc->AutoFireBtn_Click();
}

std::string desktop_controls_hint() {
    return "WASD move   Shift run   Mouse aim and fire   F autofire   P or Esc pause   R reload   Q weapon";
}

}  // namespace sp::game
