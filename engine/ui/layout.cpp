#include "engine/ui/layout.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/statics.h"
#include "engine/ui/widgets.h"

namespace sp {

namespace {
float screen_width = kReferenceWidth;
float screen_height = kReferenceHeight;
glm::vec2 window_pixels{kReferenceWidth, kReferenceHeight};
SafeArea safe_area;
constexpr float kKeepClearGap = 16.0f;

// Rectangles that merely touch give a zero width or height and count as not overlapping.
float overlap_area(const Rect& a, const Rect& b) {
    float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0.0f;
}

// Keep-out areas that overlap each other are counted twice where they do, so this is a score to
// compare, not an exact area.
float covered(const Rect& r) {
    float sum = 0;
    for (const Rect& k : safe_area.keep_out) sum += overlap_area(r, k);
    return sum;
}

Rect moved_inside(Rect r, glm::vec2 by, const Rect& bounds) {
    // The inner max keeps the upper limit from falling below the lower one, which std::clamp does
    // not allow. A box wider than its bounds is pinned to their left edge.
    r.x = std::clamp(r.x + by.x, bounds.x, std::max(bounds.x, bounds.x + bounds.w - r.w));
    r.y = std::clamp(r.y + by.y, bounds.y, std::max(bounds.y, bounds.y + bounds.h - r.h));
    return r;
}

// The shortest move past one side of a keep-out area that stays in bounds; where no move clears
// every area, the one that leaves least covered.
Rect step_aside(const Rect& r, const Rect& bounds) {
    if (covered(r) <= 0) return r;
    Rect best = r;
    float best_cover = covered(r), best_move = 0;
    for (const Rect& k : safe_area.keep_out) {
        if (overlap_area(r, k) <= 0) continue;
        // Right, left, down, up, each measured from the original position. With r at x 100, 200
        // wide, and an area at x 250, 300 wide, right is 250 + 300 + 16 - 100 = 466 and left is
        // 250 - 16 - 300 = -66.
        const glm::vec2 moves[] = {{k.x + k.w + kKeepClearGap - r.x, 0},
                                   {k.x - kKeepClearGap - (r.x + r.w), 0},
                                   {0, k.y + k.h + kKeepClearGap - r.y},
                                   {0, k.y - kKeepClearGap - (r.y + r.h)}};
        for (glm::vec2 m : moves) {
            Rect c = moved_inside(r, m, bounds);
            float cover = covered(c), move = std::abs(c.x - r.x) + std::abs(c.y - r.y);
            // Covers within half a square pixel count as equal, so rounding does not outweigh the
            // shorter move. As best_move starts at 0, a move that gains nothing never replaces the
            // original place.
            if (cover < best_cover - 0.5f || (std::abs(cover - best_cover) <= 0.5f && move < best_move)) {
                best = c;
                best_cover = cover;
                best_move = move;
            }
        }
    }
    return best;
}

glm::vec2 anchor_point(Anchor a) {
    switch (a) {
        case Anchor::TopLeft: return {0.0f, 0.0f};
        case Anchor::Top: return {0.5f, 0.0f};
        case Anchor::TopRight: return {1.0f, 0.0f};
        case Anchor::Left: return {0.0f, 0.5f};
        case Anchor::Center: return {0.5f, 0.5f};
        case Anchor::Right: return {1.0f, 0.5f};
        case Anchor::BottomLeft: return {0.0f, 1.0f};
        case Anchor::Bottom: return {0.5f, 1.0f};
        case Anchor::BottomRight: return {1.0f, 1.0f};
    }
    return {0.5f, 0.5f};
}
// Tests start from a full 1280x720 screen with nothing taken.
const bool registered = [] {
    Statics::instance().add(
        "UiScreen.safeArea",
        [] { return nlohmann::json{{"top", safe_area.top}, {"bottom", safe_area.bottom}, {"keep_out", safe_area.keep_out.size()}}; },
        [] {
            safe_area.top = safe_area.bottom = 0;
            safe_area.keep_out.clear();
            window_pixels = {kReferenceWidth, kReferenceHeight};
            screen_width = kReferenceWidth;
            screen_height = kReferenceHeight;
        });
    return true;
}();
}  // namespace

RectLayout& RectLayout::place(Anchor anchor, float x, float y, float w, float h) {
    glm::vec2 a = anchor_point(anchor);
    anchor_min = anchor_max = a;
    // Offsets point inward from edges: right/bottom anchors move the box left/up by x/y.
    glm::vec2 dir{a.x > 0.75f ? -1.0f : 1.0f, a.y > 0.75f ? -1.0f : 1.0f};
    // BottomRight with x 20, y 10, w 200, h 50 gives pivot_pos (-20, -10) and top_left (-220,
    // -60); in a 1280x720 parent the box runs from (1060, 660) to (1260, 710).
    glm::vec2 pivot_pos = glm::vec2(x, y) * dir;
    glm::vec2 top_left = pivot_pos - a * glm::vec2(w, h);
    offset_min = top_left;
    offset_max = top_left + glm::vec2(w, h);
    return *this;
}

RectLayout& RectLayout::stretch(float margin) {
    anchor_min = {0.0f, 0.0f};
    anchor_max = {1.0f, 1.0f};
    offset_min = {margin, margin};
    offset_max = {-margin, -margin};
    return *this;
}

RectLayout& RectLayout::span_width(float margin) {
    // Only the x parts change, so call this after place(), which would overwrite them.
    anchor_min.x = 0.0f;
    anchor_max.x = 1.0f;
    offset_min.x = margin;
    offset_max.x = -margin;
    return *this;
}

void RectLayout::set_size(float w, float h) {
    glm::vec2 c = (offset_min + offset_max) * 0.5f;
    offset_min = c - glm::vec2(w, h) * 0.5f;
    offset_max = c + glm::vec2(w, h) * 0.5f;
}

Rect RectLayout::rect() const {
    Rect parent;
    if (object().parent()) parent = rect_of(*object().parent());
    else if (auto* c = object().get<Canvas>(); c && !c->safe_area) parent = ui_screen();
    else parent = ui_safe_screen();
    glm::vec2 origin{parent.x, parent.y}, size{parent.w, parent.h};
    glm::vec2 a = origin + anchor_min * size + offset_min;
    glm::vec2 b = origin + anchor_max * size + offset_max;
    // A scroll view's content slides sideways; everything inside it follows, for drawing and taps.
    if (const Object* p = object().parent())
        if (auto* view = p->get<ScrollView>(); view && view->content.get() == &object()) {
            // Position 0.5 with content 2000 wide in a 1200 wide view shifts by 400; content
            // narrower than the view does not shift.
            float shift = view->position() * std::max(0.0f, view->content_width - parent.w);
            a.x -= shift;
            b.x -= shift;
        }
    Rect r{a.x, a.y, b.x - a.x, b.y - a.y};
    // Comes last so that the scrolled position is the one tested against the keep-out areas.
    if (keep_clear && !safe_area.keep_out.empty()) r = step_aside(r, parent);
    return r;
}

Rect rect_of(const Object& o) {
    for (const Object* x = &o; x; x = x->parent())
        if (auto* l = x->get<RectLayout>()) return l->rect();
    return ui_screen();
}

Rect ui_screen() { return Rect{0, 0, screen_width, screen_height}; }

void set_ui_screen_aspect(float aspect) {
    if (!(aspect > 0.0f)) return;
    aspect = std::clamp(aspect, 4.0f / 3.0f, 2.4f);
    // Wider than the reference: the screen is 720 high and wider; narrower: 1280 wide and taller,
    // so a layout made for 1280x720 always fits.
    bool wide = aspect >= kReferenceWidth / kReferenceHeight;
    screen_width = wide ? kReferenceHeight * aspect : kReferenceWidth;
    screen_height = wide ? kReferenceHeight : kReferenceWidth / aspect;
}

void set_ui_window_size(glm::vec2 pixels) {
    // A window without area, as when minimised, keeps the previous size and shape.
    if (!(pixels.x > 0.0f && pixels.y > 0.0f)) return;
    window_pixels = pixels;
    set_ui_screen_aspect(pixels.x / pixels.y);
}

glm::vec2 ui_window_size() { return window_pixels; }

Rect to_window_pixels(const Rect& r) {
    glm::vec2 k = window_pixels / glm::vec2(screen_width, screen_height);
    return Rect{r.x * k.x, r.y * k.y, r.w * k.x, r.h * k.y};
}

void set_ui_safe_area(float top, float bottom, const Rect* keep_out, std::size_t count) {
    safe_area.top = std::clamp(top, 0.0f, screen_height / 2);
    safe_area.bottom = std::clamp(bottom, 0.0f, screen_height / 2);
    safe_area.keep_out.assign(keep_out, keep_out + count);
}

const SafeArea& ui_safe_area() { return safe_area; }

Rect ui_safe_screen() {
    return Rect{0, safe_area.top, screen_width, screen_height - safe_area.top - safe_area.bottom};
}

}  // namespace sp
