#pragma once
// Rectangle layout against the 1280x720 landscape reference. Origin top-left, y down, pixels.
// A rectangle is placed by anchors (fractions of the parent's rectangle) plus pixel offsets of
// its two corners, so panels can stretch or stick to a corner as the window's shape changes.

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/component.h"

namespace sp {

constexpr float kReferenceWidth = 1280.0f;
constexpr float kReferenceHeight = 720.0f;

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(glm::vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    glm::vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    bool overlaps(const Rect& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
    bool operator==(const Rect&) const = default;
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

    // Steps aside from the keep-out areas (a large banner) within the parent's rectangle, by
    // the shortest move that clears them; for cards whose buttons an overlay must not hide.
    bool keep_clear = false;

    // The rectangle in reference pixels, through every parent layout up to the canvas.
    Rect rect() const;
};

// The screen in reference pixels: 720 high and as wide as the window's shape makes it (1280 at
// 16:9, about 1600 on a 20:9 phone), or, on a screen narrower than 16:9, 1280 wide and taller
// (960 high at 4:3), so a layout made for 1280x720 fits every screen.
Rect ui_screen();
// The window host reports its shape (width / height); held between 4:3 and 2.4:1.
void set_ui_screen_aspect(float aspect);
// The window's size in pixels (headless: 1280x720 unless set); also sets the shape.
void set_ui_window_size(glm::vec2 pixels);
glm::vec2 ui_window_size();
// A rectangle in reference pixels as window pixels.
Rect to_window_pixels(const Rect& r);

// What overlays (banners) take of the screen, in reference pixels: strips along the top and
// bottom edges that no canvas lays itself out in, and larger areas that cards step aside from.
struct SafeArea {
    float top = 0, bottom = 0;
    std::vector<Rect> keep_out;
};
// Replaces the published area; reuses its storage, so a per-frame publish does not allocate.
void set_ui_safe_area(float top, float bottom, const Rect* keep_out, std::size_t count);
const SafeArea& ui_safe_area();
// The screen less the top and bottom strips: where a canvas that respects the safe area lays out.
Rect ui_safe_screen();

// Rectangle of any object: its layout if it has one, else its parent's, else the whole screen.
Rect rect_of(const Object& o);

}  // namespace sp
