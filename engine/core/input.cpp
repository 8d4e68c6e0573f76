/*
 * Turns key and mouse events into held state plus per-frame edges, which begin_frame must clear
 * before the new frame's events arrive.
 */
#include "engine/core/input.h"

namespace sp {

void Input::begin_frame() {
    pressed_.clear();
    released_.clear();
    buttons_pressed_.clear();
    mouse_pressed_.clear();
    mouse_delta_ = {0.0f, 0.0f};
    text_.clear();
    wheel_ = 0.0f;
}

// A key already held is not inserted again, so key repeat makes no second press.
void Input::key_down(const std::string& k) {
    if (held_.insert(k).second) pressed_.insert(k);
}

void Input::key_up(const std::string& k) {
    if (held_.erase(k)) released_.insert(k);
}

void Input::mouse_button(int button, bool down) {
    if (down) {
        if (mouse_held_.insert(button).second) mouse_pressed_.insert(button);
    } else {
        mouse_held_.erase(button);
    }
}

float Input::axis(const std::string& a) const {
    auto it = axes_.find(a);
    float v = it == axes_.end() ? 0.0f : it->second;
    // Keyboard fallbacks so a desktop player and a script can move without a joystick.
    auto k = [this](const char* name) { return held_.count(name) ? 1.0f : 0.0f; };
    if (a == "Vertical") v += k("W") + k("Up") - k("S") - k("Down");
    else if (a == "Horizontal") v += k("D") + k("Right") - k("A") - k("Left");
    else if (a == "Jump") v += k("Space");
    // Opposite keys cancel, and a stored 0.7 plus a held key gives 1, not 1.7.
    return v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v);
}

}  // namespace sp
