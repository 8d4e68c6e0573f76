#include "engine/ui/layout.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/ui/widgets.h"
#include "engine/core/statics.h"

namespace sp {

namespace {
// The window sets it from its aspect; tests start from the reference width again.
float screen_width = kReferenceWidth;
const bool screen_width_registered = register_static("RectLayout.screenWidth", screen_width);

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
}  // namespace

RectLayout& RectLayout::place(Anchor anchor, float x, float y, float w, float h) {
    glm::vec2 a = anchor_point(anchor);
    anchor_min = anchor_max = a;
    // Offsets point inward from edges: right/bottom anchors move the box left/up by x/y.
    glm::vec2 dir{a.x > 0.75f ? -1.0f : 1.0f, a.y > 0.75f ? -1.0f : 1.0f};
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
    Rect parent = object().parent() ? rect_of(*object().parent()) : ui_screen();
    glm::vec2 origin{parent.x, parent.y}, size{parent.w, parent.h};
    glm::vec2 a = origin + anchor_min * size + offset_min;
    glm::vec2 b = origin + anchor_max * size + offset_max;
    // A scroll view's content slides sideways; everything inside it follows, for drawing and taps.
    if (const Object* p = object().parent())
        if (auto* view = p->get<ScrollView>(); view && view->content.get() == &object()) {
            float shift = view->position() * std::max(0.0f, view->content_width - parent.w);
            a.x -= shift;
            b.x -= shift;
        }
    return Rect{a.x, a.y, b.x - a.x, b.y - a.y};
}

Rect rect_of(const Object& o) {
    for (const Object* x = &o; x; x = x->parent())
        if (auto* l = x->get<RectLayout>()) return l->rect();
    return ui_screen();
}

Rect ui_screen() { return Rect{0, 0, screen_width, kReferenceHeight}; }

void set_ui_screen_aspect(float aspect) {
    if (!(aspect > 0.0f)) return;
    screen_width = kReferenceHeight * std::clamp(aspect, 4.0f / 3.0f, 2.4f);
}

}  // namespace sp
