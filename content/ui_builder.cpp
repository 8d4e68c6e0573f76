/*
 * Implements the scene builders' widget helpers by stacking them: box creates the placed object,
 * text and fill add a component to a box, and button and card are put together from those. Each
 * returned reference belongs to an object created in the world held by Ui, so the caller can go on
 * adjusting or binding it.
 */
#include "content/ui_builder.h"

namespace sp::content {

namespace {
const Color kButtonColor = palette::with_alpha(palette::SecondaryButton, 0.95f);
}

// Every widget here gets its RectLayout from this call, which is why callers can fetch it
// afterwards and stretch it.
Object& Ui::box(const std::string& name, Object& parent, Anchor a, float x, float y, float width, float height) const {
    Object& o = w.create(name, &parent);
    o.add<RectLayout>().place(a, x, y, width, height);
    return o;
}

Label& Ui::text(const std::string& name, Object& parent, Anchor a, float x, float y, float width, float height,
                const std::string& t, float size, Color c) const {
    Label& l = box(name, parent, a, x, y, width, height).add<Label>();
    l.text = t;
    l.font_size = size;
    l.color = c;
    return l;
}

Image& Ui::fill(const std::string& name, Object& parent, Anchor a, float x, float y, float width, float height, Color c,
                const std::string& sprite, float radius) const {
    Image& img = box(name, parent, a, x, y, width, height).add<Image>();
    img.color = c;
    img.sprite = sprite;
    img.corner_radius = radius;
    return img;
}

Button& Ui::button(const std::string& name, Object& parent, Anchor a, float x, float y, float width, float height,
                   const std::string& caption, bool primary) const {
    Image& bg = fill(name, parent, a, x, y, width, height, primary ? palette::Amber : kButtonColor, "", 12);
    Button& b = bg.object().add<Button>();
    Label& l = text(name + "Text", bg.object(), Anchor::Center, 0, 0, width, height, caption, 24,
                    primary ? palette::Card : palette::Text);
    // Stretching makes the caption follow the button's rectangle, so the size passed to text just
    // above is only a starting value.
    l.object().get<RectLayout>()->stretch();
    return b;
}

Button& Ui::menu_button(Component& target, const std::string& name, Object& parent, Anchor a, float x, float y,
                        float width, float height, const std::string& caption, bool primary) const {
    Button& b = button(name, parent, a, x, y, width, height, caption, primary);
    // The object's name doubles as the dispatch key, so renaming such a button changes what its
    // target receives.
    b.bind_by_name(target);
    return b;
}

Object& Ui::card(const std::string& name, Object& parent, const std::string& title, Anchor a, float x, float y,
                 float width, float height, bool shown) const {
    Image& c = fill(name, parent, a, x, y, width, height, palette::CardTranslucent, "", 18);
    // An empty title adds no label. Otherwise it is 80 narrower than the card: 840 on a card of
    // 920.
    if (!title.empty()) text(name + "Title", c.object(), Anchor::Top, 0, 20, width - 80, 56, title, 40);
    c.object().set_active(shown);
    return c.object();
}

void Ui::toggles(Button& b, Object& target, bool on) const {
    // Each call adds a ShowObject with its own target and state, leaving the button's earlier
    // bindings in place.
    auto& s = b.object().add<ShowObject>();
    s.target = &target;
    s.on = on;
    b.bind(s, "Apply");
}

}  // namespace sp::content
