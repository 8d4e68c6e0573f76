#pragma once
// The UI pass: an ImGui context on the window, used as a 2D drawing layer for the widget model
// (ImGui's own widgets and input handling are not used; the UI model routes input itself).

#include <glm/glm.hpp>

#include "engine/render/sprite_textures.h"
#include "engine/render/ui_fonts.h"

struct SDL_Window;
struct ImGuiContext;

namespace sp {

class World;

class UiRenderer {
public:
    ~UiRenderer() { shutdown(); }
    bool init(SDL_Window* window, void* gl_context);
    void shutdown();
    // Draws the world's widgets over whatever is in the bound target. `window`: size in points.
    void draw(const World& world, glm::vec2 window, float framebuffer_scale, double seconds);
    // Draw calls the last draw issued.
    int draw_calls() const { return draw_calls_; }

private:
    ImGuiContext* context_ = nullptr;
    UiFonts fonts_;
    SpriteTextures sprites_;
    int draw_calls_ = 0;
};

}  // namespace sp
