#include "engine/ui/still_screen.h"

#include <cstring>
#include <string_view>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"

namespace sp {
namespace {

// FNV-1a over plain bytes: cheap, and one changed byte changes the result.
struct Fingerprint {
    std::uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, std::size_t n) {
        const auto* c = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ c[i]) * 1099511628211ull;
    }
    template <class T>
    void add(const T& v) { bytes(&v, sizeof v); }
    void add(std::string_view s) { add(s.size()); bytes(s.data(), s.size()); }
    void add(const Color& c) { add(c.r); add(c.g); add(c.b); add(c.a); }
};

}  // namespace

std::uint64_t ui_look(const World& world) {
    Fingerprint f;
    for (const Object* o : ui_draw_order(world)) {
        f.add(o);
        const Rect r = rect_of(*o);
        f.add(r.x); f.add(r.y); f.add(r.w); f.add(r.h);
        if (const auto* l = o->get<Label>()) {
            f.add(std::string_view(l->text)); f.add(l->color); f.add(l->font_size); f.add(l->enabled_flag);
        }
        if (const auto* i = o->get<Image>()) {
            f.add(std::string_view(i->sprite)); f.add(i->color); f.add(i->fill_amount); f.add(i->enabled_flag);
            f.add(i->rotation.value_or(0.0f));
        }
        if (const auto* b = o->get<Button>()) { f.add(b->hovered); f.add(b->pressed); f.add(b->interactable); }
        if (const auto* s = o->get<Slider>()) f.add(s->value());
        if (const auto* s = o->get<ScrollView>()) f.add(s->position());
        if (const auto* t = o->get<InputField>()) { f.add(std::string_view(t->text)); f.add(t->focused); }
    }
    return f.h;
}

ScreenFacts StillScreen::facts(const World& world, double now, bool input) const {
    ScreenFacts f;
    f.now = now;
    f.input = input;
    f.paused = world.time().scale == 0.0f;
    f.structure = world.structure_version();
    f.motion = Object::transform_epoch();
    // A paused game's interface is not watched (its panels are shown or hidden, which counts).
    if (!f.paused) f.look = ui_look(world);
    return f;
}

bool StillScreen::should_draw(const ScreenFacts& f) {
    if (f.input) last_input_ = f.now;
    const bool quiet = f.now - last_input_ > kQuietSeconds;
    const bool same = drawn_ && f.structure == drawn_facts_.structure && f.paused == drawn_facts_.paused &&
                      (f.paused || (f.motion == drawn_facts_.motion && f.look == drawn_facts_.look));
    if (quiet && same && f.now - last_draw_ < kRedrawSeconds) return false;
    drawn_ = true;
    last_draw_ = f.now;
    drawn_facts_ = f;
    return true;
}

}  // namespace sp
