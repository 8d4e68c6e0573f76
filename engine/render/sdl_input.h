#pragma once
// SDL events into the engine's input state, once per frame: named keys ("Escape" also for the
// Android back key), the mouse in reference pixels, touches with their phases, typed text, and
// game controllers as the "Horizontal"/"Vertical"/"Jump" axes plus look, fire and action axes.

#include <SDL.h>
#include <glm/glm.hpp>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/input.h"

namespace sp {

// The engine's name for a key; empty for keys the game has no name for.
std::string key_name(SDL_Keycode key);

class SdlInput {
public:
    // The window's size in points, for mapping the mouse to reference pixels.
    void set_window_size(glm::ivec2 points) { window_ = glm::max(points, glm::ivec2(1)); }

    // Frame protocol: begin_frame, handle each event, end_frame.
    void begin_frame(Input& in);
    void handle(const SDL_Event& e, Input& in);
    void end_frame(Input& in);

    bool quit_requested() const { return quit_; }
    // F11 pressed this frame.
    bool fullscreen_toggled() const { return fullscreen_toggled_; }
    void close_controllers();

private:
    struct Finger {
        SDL_FingerID sdl_id;
        Touch touch;
        bool up_pending = false;  // lifted in the frame it went down: reported ended next frame
    };
    glm::vec2 to_reference(float x, float y) const;
    Finger* finger(SDL_FingerID id);
    void cancel_everything(Input& in);
    void read_controllers(Input& in);

    glm::ivec2 window_{1280, 720};
    std::vector<Finger> fingers_;
    std::vector<int> deferred_mouse_up_;
    std::set<int> mouse_pressed_this_frame_;
    std::set<std::string> held_keys_;
    glm::vec2 mouse_{0.0f}, mouse_delta_{0.0f};
    bool quit_ = false;
    bool fullscreen_toggled_ = false;
    bool pad_axes_written_ = false;
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
    std::set<std::string> pad_keys_;
};

}  // namespace sp
