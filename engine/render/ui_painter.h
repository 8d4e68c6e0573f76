#pragma once
// Paints the UI widget model into an ImGui draw list: every shown widget at its layout rectangle,
// scaled from the 1280 x 720 reference to the window, back to front in the shared draw order.

#include <glm/glm.hpp>

#include "engine/ui/layout.h"
#include "engine/ui/widgets.h"

struct ImDrawList;
struct ImFont;

namespace sp {

class World;
class Object;
class UiFonts;
class SpriteTextures;

class UiPainter {
public:
    // `window`: the window in points; `seconds`: a clock for the caret's blink.
    UiPainter(ImDrawList* list, UiFonts& fonts, SpriteTextures& sprites, glm::vec2 window, double seconds);
    void paint(const World& world);

private:
    // A widget's placement on screen: its rectangle in points, mirrored sides, clip and scale.
    struct Placed {
        glm::vec2 min, max;
        bool flip_x = false, flip_y = false;
        bool clipped = false;
        glm::vec2 clip_min{0.0f}, clip_max{0.0f};
        float scale = 1.0f;  // uniform size factor for text and corners
        glm::vec2 reference_size{0.0f};  // the rectangle's size in reference pixels
    };
    Placed place(const Object& o) const;
    void hit_flash(const World& world);
    void image(const Object& o, const Image& img, const Placed& p);
    void label(const Label& l, const Placed& p);
    void slider(const Slider& s, const Placed& p);
    void input_field(const Object& o, const InputField& f, const Placed& p);
    void text_block(const std::string& text, float size, TextAlign align, Color color, glm::vec2 min, glm::vec2 max, bool wrap);

    ImDrawList* dl_;
    UiFonts& fonts_;
    SpriteTextures& sprites_;
    glm::vec2 window_;
    glm::vec2 k_;    // points per reference pixel, per axis
    float u_;        // the smaller of the two: sizes that must not stretch
    double seconds_;
};

}  // namespace sp
