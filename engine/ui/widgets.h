#pragma once
// The retained UI widget model. It works headless: widgets hold state and bindings; the window
// back end draws them and routes pointer input to them through UiSystem.

#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/layout.h"

namespace sp {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    static Color hex(unsigned rgb, float alpha = 1.0f) {
        return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
    }
};

// A canvas: root of a UI tree. Higher order draws on top and takes pointer input first.
class Canvas : public Component {
    SP_COMPONENT(Canvas)
public:
    int order = 0;
    // Lays itself out in the screen less the banner strips; overlays that draw the banners
    // themselves take the whole screen.
    bool safe_area = true;
};

enum class TextAlign { Left, Center, Right };

class Label : public Component {
    SP_COMPONENT(Label)
public:
    std::string text;
    float font_size = 24.0f;
    TextAlign align = TextAlign::Center;
    Color color = Color::hex(0xf2f2f2);
    bool enabled_flag = true;  // the graphic's own flag, apart from the object's
    const std::string& get_text() const { return text; }
    void set_text(std::string t) { text = std::move(t); }
};

// A child of `parent` named `name` that fills it and holds one label: a button's or a panel's caption.
Label& add_caption(Object& parent, const std::string& name, const std::string& text = "");

enum class FillMethod { Horizontal, Vertical, Radial };

class Image : public Component {
    SP_COMPONENT(Image)
public:
    std::string sprite;  // a generated sprite's name; empty: a plain colour rectangle
    Color color;
    float fill_amount = 1.0f;
    FillMethod fill_method = FillMethod::Horizontal;
    bool filled = false;  // fill_amount applies only to filled images
    bool enabled_flag = true;
    bool raycast_target = true;
    float corner_radius = 0.0f;
    // Degrees clockwise about the rectangle's centre; unset for an upright picture.
    std::optional<float> rotation;
    void set_fill(float f) { fill_amount = f < 0 ? 0 : (f > 1 ? 1 : f); }
    // Resizes the object's layout to the sprite's own size.
    void set_native_size();
};

// A binding to a named operation of a component; for dispatching buttons, the operation takes
// the button's name.
struct UiBinding {
    Ref<Component> target;
    std::string operation;
    bool pass_name = false;
};

// What a binding hands its operation.
enum class BindingArgument { None, Name, Value };
// A binding of `widget` to `target`'s operation, checked now so that a misspelt name stops the
// scene's build: throws std::invalid_argument naming the widget's object and the operation.
UiBinding checked_binding(const Component& widget, Component& target, const std::string& operation,
                          BindingArgument argument);

class Button : public Component {
    SP_COMPONENT(Button)
public:
    bool interactable = true;
    std::vector<UiBinding> on_click;
    // Look states the renderer shows.
    bool hovered = false;
    bool pressed = false;

    Button& bind(Component& target, const std::string& operation);
    // The menu style: target's `operation(button name)`.
    Button& bind_by_name(Component& target, const std::string& operation = "ButtonClick");
    // Runs the bindings when the button is shown and interactable; returns whether it did.
    bool click();
};

class Slider : public Component {
    SP_COMPONENT(Slider)
public:
    float min_value = 0.0f;
    float max_value = 1.0f;
    bool whole_numbers = false;
    bool interactable = true;
    std::vector<UiBinding> on_value_changed;  // operations taking the new value (float)

    // Calls target's `operation(new value)` (or its plain `operation`) when the value changes.
    Slider& bind(Component& target, const std::string& operation);

    float value() const { return value_; }
    // Clamps, rounds when whole_numbers, and notifies when the value changes.
    void set_value(float v);
    void set_value_silently(float v);
    float normalized() const;

private:
    float value_ = 0.0f;
};

// Horizontal scroll view: `content` moves across the object's rectangle.
class ScrollView : public Component {
    SP_COMPONENT(ScrollView)
public:
    Ref<Object> content;
    float content_width = 0.0f;  // pixels; scrolling is possible when wider than the view
    bool interactable = true;

    float position() const { return position_; }  // 0 = left end, 1 = right end
    void set_position(float p);
    void scroll_by_pixels(float dx);

private:
    float position_ = 0.0f;
};

class InputField : public Component {
    SP_COMPONENT(InputField)
public:
    std::string text;
    std::string placeholder;
    int character_limit = 0;  // 0 = none
    bool interactable = true;
    bool focused = false;
    std::vector<UiBinding> on_value_changed;  // operations taking the text
    std::vector<UiBinding> on_end_edit;

    // Sets the text (cut to the limit) and notifies value-changed.
    void set_text(const std::string& t);
    // Typing done: notifies end-edit with the current text.
    void submit();
};

// Calls every binding; float/string values go to operations that take them.
void fire(std::vector<UiBinding>& bindings, const std::string& name);
void fire(std::vector<UiBinding>& bindings, float value);
void fire_text(std::vector<UiBinding>& bindings, const std::string& text);

}  // namespace sp
