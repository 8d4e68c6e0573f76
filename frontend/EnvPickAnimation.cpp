/*
 * Runs a timed light show over the cards after each enable and tells the listener once when it
 * ends; SetInteger then settles which card stays lit.
 */
#include "frontend/EnvPickAnimation.h"

#include "engine/core/world.h"

namespace sp::game {

void EnvPickAnimation::on_enable() {
    t_ = 0.0f;
    done_ = false;
}

void EnvPickAnimation::on_frame() {
    if (done_ || cards.empty()) return;
    t_ += world().time().delta;
    if (t_ < length) {
        // Whole steps so far, wrapped over the cards: at 1.3 s with 0.25 s steps and 3 cards, 5 %
        // 3 lights card 2.
        light(static_cast<int>(t_ / step) % static_cast<int>(cards.size()));
        return;
    }
    done_ = true;
    if (listener) listener->call("OnRandomAnimationCompletion");
}

void EnvPickAnimation::SetInteger(const std::string& name, int value) {
    if (name != "SelectedLevel") return;
    selected_ = value;
    light(value);
}

void EnvPickAnimation::light(int index) {
    for (std::size_t i = 0; i < cards.size(); ++i)
        if (cards[i]) cards[i]->color = static_cast<int>(i) == index ? lit : unlit;
}

}  // namespace sp::game
