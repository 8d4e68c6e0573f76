/*
 * Records which of two buttons is chosen and repaints both together, one in the chosen colours and
 * the other in the plain ones; the setting itself is never written here.
 */
#include "engine/ui/choice_pair.h"

#include "engine/core/object.h"

namespace sp {

namespace {
void paint(Object* button, Color back, Color text) {
    if (!button) return;
    if (auto* img = button->get<Image>()) img->color = back;
    for (Object* c : button->children())
        if (auto* l = c->get<Label>()) l->color = text;
}
}  // namespace

void ChoicePair::attach(Object& on, Object& off, bool initially_on) {
    on_button = &on;
    off_button = &off;
    if (auto* b = on.get<Button>()) b->bind(*this, "ChooseOn");
    if (auto* b = off.get<Button>()) b->bind(*this, "ChooseOff");
    show(initially_on);
}

void ChoicePair::on_enable() {
    // With a reader set, its answer replaces the last click each time the pair is enabled.
    if (read) show(read());
    else show(on_);
}

void ChoicePair::show(bool on) {
    on_ = on;
    paint(on_button.get(), on ? chosen : plain, on ? chosen_text : plain_text);
    paint(off_button.get(), on ? plain : chosen, on ? plain_text : chosen_text);
}

}  // namespace sp
