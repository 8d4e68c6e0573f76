/*
 * Turns the frame's touches, mouse and keys into presses, drags, scrolls, clicks and text on
 * widgets. A pointer that comes down is hit-tested against the draw order from front to back, and
 * the widget found is kept in captures_ under the pointer's id. Later moves and the release go to
 * that capture, whatever then lies under the pointer. Keyboard focus is held apart from captures,
 * so a field still takes text after the finger lifts. The draw order is cached in the world and
 * checked on each request.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/core/object.h"

namespace sp {

namespace {
// A parent goes in before its children, so children draw over it and are hit before it. An
// inactive object drops its whole subtree.
void collect(Object* o, std::vector<Object*>& out) {
    if (!o->active_self() || o->destroyed()) return;
    out.push_back(o);
    for (auto* c : o->children()) collect(c, out);
}

// The test is on enabled(), not on a widget's interactable flag: a button with interactable off
// still stops the pointer from reaching what lies behind it.
bool interactive(const Object& o) {
    if (auto* b = o.get<Button>(); b && b->enabled()) return true;
    if (auto* s = o.get<Slider>(); s && s->enabled()) return true;
    if (auto* v = o.get<ScrollView>(); v && v->enabled()) return true;
    if (auto* f = o.get<InputField>(); f && f->enabled()) return true;
    return false;
}

bool blocks(const Object& o) {
    if (interactive(o)) return true;
    auto* img = o.get<Image>();
    return img && img->enabled() && img->enabled_flag && img->raycast_target;
}
}  // namespace

namespace {
// The draw order changes only when the interface's tree or a canvas's order does.
struct DrawOrderCache {
    std::uint64_t version = ~0ull;
    std::vector<std::pair<Canvas*, int>> canvases;  // shown canvases with the order they had
    std::vector<std::tuple<int, std::size_t, Canvas*>> sorted;
    std::vector<Object*> order;
};

bool canvases_unchanged(const World& world, const DrawOrderCache& cache) {
    std::size_t i = 0;
    bool same = true;
    world.for_each_component<Canvas>([&](Canvas& c) {
        same = same && i < cache.canvases.size() && cache.canvases[i].first == &c && cache.canvases[i].second == c.order;
        ++i;
    });
    // The count catches a canvas that vanished from the end: with three cached and two left, both
    // comparisons match, but i is 2.
    return same && i == cache.canvases.size();
}
}  // namespace

const std::vector<Object*>& ui_draw_order(const World& world) {
    DrawOrderCache& cache = world.cache<DrawOrderCache>();
    if (cache.version == world.structure_version() && canvases_unchanged(world, cache)) return cache.order;
    cache.version = world.structure_version();
    cache.canvases.clear();
    world.for_each_component<Canvas>([&](Canvas& c) { cache.canvases.emplace_back(&c, c.order); });
    // By order, ties in creation order (the registry's order).
    cache.sorted.clear();
    for (std::size_t i = 0; i < cache.canvases.size(); ++i)
        cache.sorted.emplace_back(cache.canvases[i].second, i, cache.canvases[i].first);
    // The index sits before the pointer in the tuple, so ties never fall to comparing addresses.
    // Orders 5, 0, 5 sort to indices 1, 0, 2.
    std::sort(cache.sorted.begin(), cache.sorted.end());
    cache.order.clear();
    for (auto [order, index, c] : cache.sorted) {
        // A canvas nested in another canvas is drawn with its parent.
        bool nested = false;
        for (Object* p = c->object().parent(); p; p = p->parent())
            if (p->get<Canvas>()) nested = true;
        if (!nested) collect(&c->object(), cache.order);
    }
    return cache.order;
}

Object* UiSystem::hit(const World& world, glm::vec2 pos, const std::function<bool(const Object&)>& skip) const {
    const auto& order = ui_draw_order(world);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Object* o = *it;
        if (!blocks(*o)) continue;
        if (skip && skip(*o)) continue;
        if (!rect_of(*o).contains(pos)) continue;
        // Scrolled-out parts of a scroll view's content cannot be tapped.
        bool clipped = false;
        for (const Object* p = o->parent(); p && !clipped; p = p->parent())
            if (p->get<ScrollView>() && !rect_of(*p).contains(pos)) clipped = true;
        if (clipped) continue;
        // A blocking image inside a button belongs to the button.
        for (Object* p = o; p; p = p->parent())
            if (interactive(*p)) return p;
        // An image with no interactive ancestor is itself the hit, so a panel keeps presses from
        // widgets behind it.
        return o;
    }
    return nullptr;
}

void UiSystem::pointer_down(World& world, int id, glm::vec2 pos) {
    Object* target = hit(world, pos);
    // A press on empty space ends editing: the focused field is submitted before it loses focus.
    if (!target) {
        if (auto* f = focus_.get()) f->submit();
        focus_.reset();
        return;
    }
    Capture c{Ref<Object>(target), pos, pos, {}};
    // Remembers the nearest enabled scroll view around the target, so that drag() can hand the
    // pointer over to it.
    if (!target->get<ScrollView>())
        for (Object* p = target->parent(); p; p = p->parent())
            if (auto* v = p->get<ScrollView>(); v && v->enabled()) {
                c.scroll = p;
                break;
            }
    captures_[id] = c;
    if (auto* b = target->get<Button>(); b && b->interactable) b->pressed = true;
    if (auto* s = target->get<Slider>(); s && s->interactable) {
        Rect r = rect_of(*target);
        // The position along the rectangle becomes a fraction of the range. With x 100, width 200
        // and a range of 0 to 10, a press at 150 gives 0.25 and asks for 2.5; presses past the
        // ends are clamped.
        if (r.w > 0) s->set_value(s->min_value + (s->max_value - s->min_value) * std::clamp((pos.x - r.x) / r.w, 0.0f, 1.0f));
    }
    if (auto* f = target->get<InputField>(); f && f->interactable) {
        // Moving to another field submits the old one first; pressing the field already in focus
        // submits nothing.
        if (focus_.get() && focus_.get() != f) focus_->submit();
        f->focused = true;
        focus_.reset(f);
    }
}

void UiSystem::drag(Capture& c, glm::vec2 pos) {
    Object* o = c.target.get();
    if (!o) return;
    // A finger that slides along a list scrolls it, even when it came down on a card.
    if (Object* view = c.scroll.get(); view && view != o && std::abs(pos.x - c.down.x) > kDragThreshold) {
        if (auto* b = o->get<Button>()) b->pressed = false;
        // From here the release goes to the view, so the button that was first pressed is not
        // clicked.
        c.target = view;
        // Restarting from the down point keeps the travel made before the threshold. Down at 300,
        // then moves to 310 and 315: the second passes 12 pixels and scrolls by 15, not 5.
        c.last = c.down;
        o = view;
    }
    if (auto* s = o->get<Slider>(); s && s->interactable) {
        Rect r = rect_of(*o);
        if (r.w > 0) s->set_value(s->min_value + (s->max_value - s->min_value) * std::clamp((pos.x - r.x) / r.w, 0.0f, 1.0f));
    }
    if (auto* v = o->get<ScrollView>(); v && v->interactable) v->scroll_by_pixels(pos.x - c.last.x);
    if (auto* b = o->get<Button>()) b->pressed = rect_of(*o).contains(pos);
    c.last = pos;
}

void UiSystem::pointer_move(World&, int id, glm::vec2 pos) {
    auto it = captures_.find(id);
    if (it != captures_.end()) drag(it->second, pos);
}

void UiSystem::pointer_up(World&, int id, glm::vec2 pos) {
    auto it = captures_.find(id);
    if (it == captures_.end()) return;
    // The capture is copied and erased before click() runs the bindings, since a scene unload
    // clears captures_ and would leave a reference into it dangling.
    Capture c = it->second;
    captures_.erase(it);
    Object* o = c.target.get();
    if (!o) return;
    if (auto* b = o->get<Button>()) {
        b->pressed = false;
        if (rect_of(*o).contains(pos)) b->click();
    }
}

void UiSystem::wheel(World& world, glm::vec2 pos, float notches) {
    if (notches == 0.0f) return;
    for (Object* o = hit(world, pos); o; o = o->parent())
        if (auto* v = o->get<ScrollView>(); v && v->enabled() && v->interactable) {
            // Negated to match a finger's drag: 2 notches give -240 pixels, the same as sliding
            // 240 to the left.
            v->scroll_by_pixels(-notches * kWheelStep);
            return;
        }
}

void UiSystem::before_frame(World& world) {
    Input& in = world.input();
    for (auto& t : in.touches()) {
        switch (t.phase) {
            case TouchPhase::Began: pointer_down(world, t.id, t.position); break;
            case TouchPhase::Moved: pointer_move(world, t.id, t.position); break;
            case TouchPhase::Ended:
            case TouchPhase::Cancelled: pointer_up(world, t.id, t.position); break;
            case TouchPhase::Stationary: break;
        }
    }
    glm::vec2 m = in.mouse_position();
    bool down = in.mouse_held(0);
    // The mouse reports only whether its button is held, so press and release are found by
    // comparing with the previous frame.
    if (down && !mouse_was_down_) pointer_down(world, kMousePointer, m);
    else if (down) pointer_move(world, kMousePointer, m);
    else if (mouse_was_down_) pointer_up(world, kMousePointer, m);
    mouse_was_down_ = down;
    wheel(world, m, in.wheel());
    // Hover follows the mouse: asked again only when it moved or the interface changed.
    if (!hover_known_ || m != hover_at_ || world.structure_version() != hover_version_) {
        Object* over = hit(world, m);
        world.for_each_component<Button>([&](Button& b) { b.hovered = &b.object() == over; });
        hover_known_ = true;
        hover_at_ = m;
        hover_version_ = world.structure_version();
    }
    // Typed text goes to the focused field.
    if (auto* f = focus_.get()) {
        if (!f->active_and_enabled()) focus_.reset();
        else {
            // Typed text is added before Backspace and Return are looked at, so a submit in the
            // same frame includes it.
            if (!in.text().empty()) f->set_text(f->text + in.text());
            if (in.key_pressed("Backspace") && !f->text.empty()) {
                // Steps back over continuation bytes to the lead byte. For "aé", three bytes, cut
                // starts at 2, moves to 1 and leaves "a".
                std::string t = f->text;
                // Drop one UTF-8 code point.
                std::size_t cut = t.size() - 1;
                while (cut > 0 && (static_cast<unsigned char>(t[cut]) & 0xC0) == 0x80) --cut;
                f->set_text(t.substr(0, cut));
            }
            if (in.key_pressed("Return")) {
                f->submit();
                focus_.reset();
            }
        }
    }
}

}  // namespace sp
