/*
 * Gives the widgets their behaviour: bounded state changes and the calls that announce them.
 * Binding checks an operation name against the target's table while the scene is built; click(),
 * set_value(), set_text() and submit() later go through the fire functions, which call the bound
 * operations by name. A binding whose target is gone is skipped. The slider and text setters
 * notify only on a real change, so a handler that writes the same value back does not loop.
 */
#include "engine/ui/widgets.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/sprites.h"

namespace sp {

namespace {
void report_missing(const UiBinding& b, const char* kind) {
    if (auto* c = b.target.get())
        log::error("ui: {} has no {} operation '{}'", c->class_name(), kind, b.operation);
}
}  // namespace

void fire(std::vector<UiBinding>& bindings, const std::string& name) {
    auto copy = bindings;  // a handler may rebind
    for (auto& b : copy) {
        Component* c = b.target.get();
        if (!c) continue;
        bool ok = b.pass_name ? c->call(b.operation, name) : c->call(b.operation);
        // Bindings pushed straight into the public lists skip checked_binding(), so a wrong name
        // can still turn up here and is logged.
        if (!ok) report_missing(b, b.pass_name ? "name-taking" : "plain");
    }
}

void fire(std::vector<UiBinding>& bindings, float value) {
    auto copy = bindings;
    for (auto& b : copy) {
        Component* c = b.target.get();
        if (!c) continue;
        // The plain form is tried only when the value-taking call returns false, so an operation
        // with both forms runs once.
        if (!c->call(b.operation, value) && !c->call(b.operation)) report_missing(b, "value");
    }
}

void fire_text(std::vector<UiBinding>& bindings, const std::string& text) {
    auto copy = bindings;
    for (auto& b : copy) {
        Component* c = b.target.get();
        if (!c) continue;
        if (!c->call(b.operation, text) && !c->call(b.operation)) report_missing(b, "text");
    }
}

void Image::set_native_size() {
    const SpriteInfo* s = Sprites::instance().find(sprite);
    // An unknown sprite, or an object without a layout, keeps its size.
    if (!s) return;
    if (auto* l = object().get<RectLayout>()) l->set_size(static_cast<float>(s->width), static_cast<float>(s->height));
}

UiBinding checked_binding(const Component& widget, Component& target, const std::string& operation,
                          BindingArgument argument) {
    const OperationTable& ops = target.operations();
    bool found = false;
    const char* kind = "plain";
    switch (argument) {
        case BindingArgument::None: found = ops.plain(operation) != nullptr; break;
        case BindingArgument::Name:
            found = ops.with_string(operation) != nullptr;
            kind = "name-taking";
            break;
        case BindingArgument::Value:
            found = ops.with_float(operation) || ops.plain(operation);
            kind = "value-taking or plain";
            break;
    }
    if (!found)
        throw std::invalid_argument("\"" + widget.name() + "\": " + widget.class_name() + " binds " + kind + " operation \"" +
                                    operation + "\", which " + target.class_name() + " on \"" + target.name() +
                                    "\" does not have");
    // Only fire() with a name reads pass_name, so a Value binding leaves it false.
    return UiBinding{Ref<Component>(&target), operation, argument == BindingArgument::Name};
}

Button& Button::bind(Component& target, const std::string& operation) {
    on_click.push_back(checked_binding(*this, target, operation, BindingArgument::None));
    return *this;
}

Button& Button::bind_by_name(Component& target, const std::string& operation) {
    on_click.push_back(checked_binding(*this, target, operation, BindingArgument::Name));
    return *this;
}

Slider& Slider::bind(Component& target, const std::string& operation) {
    on_value_changed.push_back(checked_binding(*this, target, operation, BindingArgument::Value));
    return *this;
}

bool Button::click() {
    if (!interactable || !active_and_enabled()) return false;
    fire(on_click, object().name());
    return true;
}

void Slider::set_value_silently(float v) {
    // An empty or reversed range is not applied, and v passes through unclamped.
    if (max_value > min_value) v = v < min_value ? min_value : (v > max_value ? max_value : v);
    if (whole_numbers) v = std::round(v);
    value_ = v;
}

void Slider::set_value(float v) {
    float before = value_;
    set_value_silently(v);
    // The comparison uses the stored result, so dragging further past the maximum notifies nobody.
    if (value_ != before) fire(on_value_changed, value_);
}

float Slider::normalized() const {
    // On a range of 10 to 20, the value 15 gives 0.5; an empty range gives 0 instead of dividing
    // by zero.
    return max_value > min_value ? (value_ - min_value) / (max_value - min_value) : 0.0f;
}

void ScrollView::set_position(float p) { position_ = p < 0 ? 0 : (p > 1 ? 1 : p); }

void ScrollView::scroll_by_pixels(float dx) {
    float view = rect_of(object()).w;
    float travel = content_width - view;
    // Content that fits its view has nothing to scroll, and a travel of zero must not reach the
    // division.
    if (travel <= 0) return;
    // The content follows the finger, hence the minus: with content 1000 wide in a view of 400,
    // dragging 150 pixels left adds 150 / 600 = 0.25.
    set_position(position_ - dx / travel);
}

void InputField::set_text(const std::string& t) {
    std::string cut = t;
    if (character_limit > 0 && static_cast<int>(cut.size()) > character_limit) cut.resize(character_limit);
    // Compared after the cut, so typing into a full field is silent: with a limit of 5, "hellox"
    // becomes "hello" again.
    if (cut == text) return;
    text = cut;
    fire_text(on_value_changed, text);
}

void InputField::submit() {
    // Cleared before the handlers run, so they see the field as unfocused. UiSystem drops its own
    // focus reference separately.
    focused = false;
    fire_text(on_end_edit, text);
}

Label& add_caption(Object& parent, const std::string& name, const std::string& text) {
    Object& o = parent.world().create(name, &parent);
    // Labels take no part in the hit test, so a caption covering a button does not take its taps.
    o.add<RectLayout>().stretch();
    Label& label = o.add<Label>();
    label.text = text;
    return label;
}

}  // namespace sp
