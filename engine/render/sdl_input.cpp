/*
 * Turns SDL events into the state an Input object holds for one frame. begin_frame ages what the
 * last frame left, handle applies each event as it comes, and end_frame hands over the gathered
 * touches, the mouse position and motion, and the polled controller axes. Keys, text, wheel and
 * mouse buttons go to Input at once, while touches and pointer motion collect in members until
 * end_frame. A press and release inside one frame is spread over two, so that the press can still
 * be seen.
 */
#include "engine/render/sdl_input.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/layout.h"

namespace sp {

namespace {
// SDL numbers the buttons left 1, middle 2, right 3, while the engine has right before middle, so
// those two swap. The rest shift down by one: SDL's 4 and 5 become 3 and 4, the top of the range
// cancel_everything releases.
int engine_button(Uint8 sdl_button) {
    switch (sdl_button) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return sdl_button - 1;
    }
}

// The action each face and shoulder button stands for, as the game reads it.
const char* pad_action(SDL_GameControllerButton b) {
    // These names must match the axes read_controllers writes, since one button reports both its
    // press here and its held state there. Buttons that give null send no press.
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return "Jump";
        case SDL_CONTROLLER_BUTTON_B: return "Crouch";
        case SDL_CONTROLLER_BUTTON_X: return "Reload";
        case SDL_CONTROLLER_BUTTON_Y: return "SwitchWeapon";
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "Use";  // in and out of vehicles
        default: return nullptr;
    }
}

float stick(SDL_GameController* pad, SDL_GameControllerAxis axis) {
    float v = SDL_GameControllerGetAxis(pad, axis) / 32767.0f;
    // Sticks rarely rest at exactly zero.
    constexpr float dead = 0.2f;
    // What is left beyond the dead zone is stretched back to the full range, so motion starts from
    // 0 at its edge instead of jumping to 0.2. A reading of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5, and
    // -0.6 gives -0.5. The clamp catches -32768, which divides to just under -1.
    if (std::abs(v) < dead) return 0.0f;
    return std::clamp((v - std::copysign(dead, v)) / (1.0f - dead), -1.0f, 1.0f);
}
}  // namespace

std::string key_name(SDL_Keycode key) {
    switch (key) {
        case SDLK_AC_BACK: return "Escape";  // the Android back key is the platform back key
        case SDLK_UNKNOWN: return {};
        default: break;
    }
    // SDL gives an empty string for a key it has no name for, and handle drops empty names.
    const char* n = SDL_GetKeyName(key);
    return n ? std::string(n) : std::string();
}

// A pure scale with no offset, so it serves for positions and for relative motion alike.
// set_window_size keeps both window sides at 1 or more, so the division is never by zero.
glm::vec2 SdlInput::to_reference(float x, float y) const {
    return {x * ui_screen().w / window_.x, y * ui_screen().h / window_.y};
}

// Lifted and cancelled fingers stay in the list until the next begin_frame, so they are passed
// over here. The pointer goes into a vector and holds only until fingers_ next changes.
SdlInput::Finger* SdlInput::finger(SDL_FingerID id) {
    for (auto& f : fingers_)
        if (f.sdl_id == id && f.touch.phase != TouchPhase::Ended && f.touch.phase != TouchPhase::Cancelled) return &f;
    return nullptr;
}

void SdlInput::begin_frame(Input& in) {
    in.begin_frame();
    fullscreen_toggled_ = false;
    mouse_delta_ = {0.0f, 0.0f};
    mouse_pressed_this_frame_.clear();
    // Finished touches must go before the phases are reset below, or they would come back as
    // Stationary. A quick tap is thus Began in one frame, Ended in the next through up_pending,
    // and gone in the third.
    std::erase_if(fingers_, [](const Finger& f) {
        return f.touch.phase == TouchPhase::Ended || f.touch.phase == TouchPhase::Cancelled;
    });
    for (auto& f : fingers_) {
        f.touch.delta = {0.0f, 0.0f};
        f.touch.phase = f.up_pending ? TouchPhase::Ended : TouchPhase::Stationary;
        f.up_pending = false;
    }
    // These releases were held back last frame. They follow in.begin_frame() so that they count
    // for the new frame.
    for (int b : deferred_mouse_up_) in.mouse_button(b, false);
    deferred_mouse_up_.clear();
}

// Once the window loses focus the matching releases may never arrive, so everything held is let go
// here. The touches stay listed as Cancelled, for end_frame to report once.
void SdlInput::cancel_everything(Input& in) {
    for (auto& f : fingers_) f.touch.phase = TouchPhase::Cancelled;
    for (const auto& k : held_keys_) in.key_up(k);
    held_keys_.clear();
    for (int b = 0; b < 5; ++b) in.mouse_button(b, false);
}

void SdlInput::handle(const SDL_Event& e, Input& in) {
    switch (e.type) {
        case SDL_QUIT: quit_ = true; break;
        case SDL_APP_WILLENTERBACKGROUND: cancel_everything(in); break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) cancel_everything(in);
            break;
        case SDL_KEYDOWN: {
            // Only the first press counts; the system's auto-repeat of a held key is ignored.
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_F11) fullscreen_toggled_ = true;
            std::string n = key_name(e.key.keysym.sym);
            if (n.empty()) break;
            held_keys_.insert(n);
            in.key_down(n);
            break;
        }
        case SDL_KEYUP: {
            std::string n = key_name(e.key.keysym.sym);
            if (n.empty()) break;
            held_keys_.erase(n);
            in.key_up(n);
            break;
        }
        case SDL_TEXTINPUT: in.add_text(e.text.text); break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // fingers arrive as touches
            mouse_ = to_reference(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            // Several motions can arrive in one frame, so they add up until begin_frame clears the
            // sum.
            mouse_delta_ += to_reference(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel));
            break;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            // SDL negates both values when the direction is flipped, and this undoes it. One notch
            // down, with y = -1 and x = 0, then gives +1.
            float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            // Down or right moves a list on, as lists do.
            in.add_wheel(flip * static_cast<float>(e.wheel.x - e.wheel.y));
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            mouse_ = to_reference(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            int b = engine_button(e.button.button);
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                in.mouse_button(b, true);
                mouse_pressed_this_frame_.insert(b);
            } else if (mouse_pressed_this_frame_.count(b)) {
                // A click inside one frame would otherwise never be seen held.
                deferred_mouse_up_.push_back(b);
            } else {
                in.mouse_button(b, false);
            }
            break;
        }
        case SDL_FINGERDOWN: {
            // Engine touch ids are small numbers, reused once a finger is gone.
            int id = 0;
            while (std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.touch.id == id; })) ++id;
            // SDL's touch coordinates run from 0 to 1 across the window, so they scale by the
            // reference size directly and not through to_reference. The id is the lowest free one:
            // with 0 and 2 taken, the new finger gets 1.
            Finger f{e.tfinger.fingerId, Touch{id, {e.tfinger.x * ui_screen().w, e.tfinger.y * ui_screen().h}, {0, 0}, TouchPhase::Began}};
            fingers_.push_back(f);
            break;
        }
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            Finger* f = finger(e.tfinger.fingerId);
            // Motion or a lift for a finger already cancelled, as after a focus loss, has nothing
            // left to update.
            if (!f) break;
            glm::vec2 p{e.tfinger.x * ui_screen().w, e.tfinger.y * ui_screen().h};
            // Added up before the position is overwritten: moves from 10 to 14 to 20 in one frame
            // leave a delta of 4 + 6 = 10.
            f->touch.delta += p - f->touch.position;
            f->touch.position = p;
            if (e.type == SDL_FINGERUP) {
                // Began must survive the frame to be reported, so the lift waits for begin_frame.
                // For the same reason motion doesn't turn Began into Moved.
                if (f->touch.phase == TouchPhase::Began) f->up_pending = true;
                else f->touch.phase = TouchPhase::Ended;
            } else if (f->touch.phase != TouchPhase::Began) {
                f->touch.phase = TouchPhase::Moved;
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // Here `which` is a device index, but the removal event carries an instance id, so the
            // map is keyed by the latter.
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
                controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = controllers_.find(e.cdevice.which); it != controllers_.end()) {
                SDL_GameControllerClose(it->second);
                controllers_.erase(it);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            // Start and back act as the platform back key, so a pad can pause and leave menus.
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_START || e.cbutton.button == SDL_CONTROLLER_BUTTON_BACK) {
                if (e.type == SDL_CONTROLLERBUTTONDOWN) in.key_down("Escape");
                else in.key_up("Escape");
                break;
            }
            // The polled axes say what is held at the frame's end; the event says it went down,
            // even when it came up again before then.
            if (e.type == SDL_CONTROLLERBUTTONDOWN)
                if (const char* action = pad_action(static_cast<SDL_GameControllerButton>(e.cbutton.button)))
                    in.press_button(action);
            break;
        }
        default: break;
    }
}

void SdlInput::read_controllers(Input& in) {
    if (controllers_.empty()) {
        // The axes are zeroed once after the last pad goes, so nothing stays held, and then left
        // alone.
        if (pad_axes_written_) {
            for (const char* a : {"Horizontal", "Vertical", "Jump", "LookX", "LookY", "Fire", "Crouch", "Reload", "SwitchWeapon", "Use"})
                in.set_axis(a, 0.0f);
            pad_axes_written_ = false;
        }
        return;
    }
    float h = 0, v = 0, jump = 0, lx = 0, ly = 0, fire = 0, crouch = 0, reload = 0, swap = 0, use = 0;
    for (auto& [id, pad] : controllers_) {
        SDL_GameController* held = pad;  // a structured binding cannot be captured on every compiler
        auto button = [held](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(held, b) ? 1.0f : 0.0f; };
        // Stick and pad directions add up over all controllers and are clamped at the end: 0.5 on
        // the stick plus the D-pad's 1 gives 1.5, sent as 1. Buttons and triggers take the largest
        // value instead.
        h += stick(pad, SDL_CONTROLLER_AXIS_LEFTX) + button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) - button(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
        // SDL's vertical axes grow downward, so they are negated to make up positive.
        v += -stick(pad, SDL_CONTROLLER_AXIS_LEFTY) + button(SDL_CONTROLLER_BUTTON_DPAD_UP) - button(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        lx += stick(pad, SDL_CONTROLLER_AXIS_RIGHTX);
        ly += -stick(pad, SDL_CONTROLLER_AXIS_RIGHTY);
        fire = std::max(fire, SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) / 32767.0f);
        jump = std::max(jump, button(SDL_CONTROLLER_BUTTON_A));
        crouch = std::max(crouch, button(SDL_CONTROLLER_BUTTON_B));
        reload = std::max(reload, button(SDL_CONTROLLER_BUTTON_X));
        swap = std::max(swap, button(SDL_CONTROLLER_BUTTON_Y));
        use = std::max(use, button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER));
    }
    auto clamp1 = [](float x) { return std::clamp(x, -1.0f, 1.0f); };
    in.set_axis("Horizontal", clamp1(h));
    in.set_axis("Vertical", clamp1(v));
    in.set_axis("Jump", jump);
    in.set_axis("LookX", clamp1(lx));
    in.set_axis("LookY", clamp1(ly));
    in.set_axis("Fire", fire);
    in.set_axis("Crouch", crouch);
    in.set_axis("Reload", reload);
    in.set_axis("SwitchWeapon", swap);
    in.set_axis("Use", use);
    pad_axes_written_ = true;
}

void SdlInput::end_frame(Input& in) {
    std::vector<Touch> touches;
    for (const auto& f : fingers_) touches.push_back(f.touch);
    in.set_touches(std::move(touches));
    // While the cursor is locked for mouse look the pointer is nowhere, so no widget sees it.
    glm::vec2 at = in.cursor_locked ? glm::vec2(-1e5f) : mouse_;
    // The motion is passed on even with the cursor locked, as only the position is moved out of
    // reach.
    in.set_mouse(at, mouse_delta_);
    read_controllers(in);
}

// Emptying the map drops the closed handles, so a later read_controllers can't poll them.
void SdlInput::close_controllers() {
    for (auto& [id, pad] : controllers_) SDL_GameControllerClose(pad);
    controllers_.clear();
}

}  // namespace sp
