/*
 * Offers the basic widgets as free functions that take the world as an argument, with no builder
 * object to carry around. A button is a box given a fill and a Button, with a text as its child,
 * so a change to one of the smaller helpers also shows in every button.
 */
#include "content/widget_kit.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "names/palette.h"

namespace sp::content::kit {

Object& box(World& w, const std::string& name, Object& parent, Anchor a, float x, float y, float width, float height) {
    Object& o = w.create(name, &parent);
    o.add<RectLayout>().place(a, x, y, width, height);
    return o;
}

Label& text(World& w, const std::string& name, Object& parent, Anchor a, float x, float y, float width, float height,
            const std::string& words, float size, Color color) {
    Label& l = box(w, name, parent, a, x, y, width, height).add<Label>();
    l.text = words;
    l.font_size = size;
    l.color = color;
    return l;
}

// Works on an object that already exists and creates none, which lets button put its background on
// the same object as its Button.
Image& fill(Object& o, Color color, float radius, const std::string& sprite) {
    Image& img = o.add<Image>();
    img.color = color;
    img.corner_radius = radius;
    img.sprite = sprite;
    return img;
}

Button& button(World& w, const std::string& name, Object& parent, Anchor a, float x, float y, float width, float height,
               const std::string& caption, bool primary) {
    Object& o = box(w, name, parent, a, x, y, width, height);
    fill(o, primary ? palette::Amber : palette::with_alpha(palette::SecondaryButton, 0.95f), kButtonRadius);
    Button& b = o.add<Button>();
    Label& l = text(w, name + "Text", o, Anchor::Center, 0, 0, width, height, caption, kButtonCaption,
                    primary ? palette::Card : palette::Text);
    // The caption follows the button's rectangle from here on, whatever size it was first given.
    l.object().get<RectLayout>()->stretch();
    return b;
}

}  // namespace sp::content::kit
