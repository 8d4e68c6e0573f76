/*
 * Alternates the label between empty and the hint; the loop has no exit of its own, and the timed
 * destroy set in on_enable bounds it.
 */
#include "mission/TextBlinker.h"

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace sp::game {

void TextBlinker::on_enable() { world().destroy(object(), 5.0f); }

void TextBlinker::on_start() {
    flashingText = object().get<Label>();
    start_routine(Blink());
}

Routine TextBlinker::Blink() {
    for (;;) {
        if (flashingText) flashingText->set_text("");
        co_await seconds(0.5f);
        if (flashingText) flashingText->set_text("Tap to run fast");
        co_await seconds(0.5f);
    }
}

}  // namespace sp::game
