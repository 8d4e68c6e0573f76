#pragma once
// Rectangle layout against the 1280x720 landscape reference. Origin top-left, y down, pixels.
// A rectangle is placed by anchors (fractions of the parent's rectangle) plus pixel offsets of
// its two corners, so panels can stretch or stick to a corner as the window's shape changes.

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace sp {

constexpr float kReferenceWidth = 1280.0f;
constexpr float kReferenceHeight = 720.0f;

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(glm::vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    glm::vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
};

enum class Anchor { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

class RectLayout : public Component {
    SP_COMPONENT(RectLayout)
public:
    glm::vec2 anchor_min{0.0f, 0.0f};
    glm::vec2 anchor_max{1.0f, 1.0f};
    glm::vec2 offset_min{0.0f, 0.0f};  // top-left corner offset from the anchored point
    glm::vec2 offset_max{0.0f, 0.0f};  // bottom-right corner offset

    // Fixed size `w` x `h` whose `anchor` point sits `x`, `y` pixels in from the same point of
    // the parent (Center: offset from the parent's centre).
    RectLayout& place(Anchor anchor, float x, float y, float w, float h);
    // Fills the parent, inset by `margin` pixels on each side.
    RectLayout& stretch(float margin = 0.0f);
    // Spans the parent's full width, keeping the vertical placement.
    RectLayout& span_width(float margin = 0.0f);
    // Size of the rectangle when both anchors coincide (resizes in place about its centre).
    void set_size(float w, float h);

    // The rectangle in reference pixels, through every parent layout up to the canvas.
    Rect rect() const;
};

// The screen in reference pixels: 720 high, and as wide as the window's shape makes it (1280 at
// 16:9, about 1600 on a 20:9 phone), so anchored panels keep their proportions on every screen.
Rect ui_screen();
// The window host reports its shape (width / height); held between 4:3 and 2.4:1.
void set_ui_screen_aspect(float aspect);

// Rectangle of any object: its layout if it has one, else its parent's, else the whole screen.
Rect rect_of(const Object& o);

}  // namespace sp
