#pragma once
// Input state for one frame, filled by the host (SDL in a window, the script runner headless).
// Keys are named ("Escape", "W", "Space"); "Escape" is also the platform back key.

#include <glm/glm.hpp>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace sp {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
    int id = 0;
    glm::vec2 position{0.0f};  // reference pixels, origin top-left
    glm::vec2 delta{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // Host side: call begin_frame once before each frame's events, then report them.
    void begin_frame();
    void key_down(const std::string& key);
    void key_up(const std::string& key);
    void set_axis(const std::string& axis, float value) { axes_[axis] = value; }
    // A button read as an axis ("Crouch", "Use") went down this frame. Hosts report it from the
    // button's own event, so a press and release between two frames still counts.
    void press_button(const std::string& b) { buttons_pressed_.insert(b); }
    void set_touches(std::vector<Touch> touches) { touches_ = std::move(touches); }
    void set_mouse(const glm::vec2& position, const glm::vec2& delta) { mouse_ = position; mouse_delta_ = delta; }
    void mouse_button(int button, bool down);
    void add_text(const std::string& text) { text_ += text; }
    // Wheel notches this frame; positive moves a list on (the wheel turned down, or to the right).
    void add_wheel(float notches) { wheel_ += notches; }

    // Game side.
    bool key(const std::string& k) const { return held_.count(k) != 0; }
    bool key_pressed(const std::string& k) const { return pressed_.count(k) != 0; }
    bool key_released(const std::string& k) const { return released_.count(k) != 0; }
    // "Vertical", "Horizontal" in -1..1; buttons such as "Jump" read as 0 or 1.
    float axis(const std::string& a) const;
    bool button(const std::string& b) const { return axis(b) > 0.5f; }
    bool button_pressed(const std::string& b) const { return buttons_pressed_.count(b) != 0; }
    const std::vector<Touch>& touches() const { return touches_; }
    glm::vec2 mouse_position() const { return mouse_; }
    glm::vec2 mouse_delta() const { return mouse_delta_; }
    bool mouse_held(int button) const { return mouse_held_.count(button) != 0; }
    bool mouse_pressed(int button) const { return mouse_pressed_.count(button) != 0; }
    const std::string& text() const { return text_; }
    float wheel() const { return wheel_; }

    // The frame's whole state, for recording a session and playing it back.
    const std::set<std::string>& held_keys() const { return held_; }
    const std::set<std::string>& pressed_keys() const { return pressed_; }
    const std::set<std::string>& released_keys() const { return released_; }
    const std::map<std::string, float>& axes() const { return axes_; }
    const std::set<int>& mouse_buttons_held() const { return mouse_held_; }
    const std::set<int>& mouse_buttons_pressed() const { return mouse_pressed_; }

    // Cursor state requested by the touch-controls layer; the window back end applies it.
    bool cursor_visible = true;
    bool cursor_locked = false;

private:
    std::set<std::string> held_, pressed_, released_, buttons_pressed_;
    std::map<std::string, float> axes_;
    std::vector<Touch> touches_;
    glm::vec2 mouse_{0.0f}, mouse_delta_{0.0f};
    std::set<int> mouse_held_, mouse_pressed_;
    std::string text_;
    float wheel_ = 0.0f;
};

}  // namespace sp
