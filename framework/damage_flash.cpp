/*
 * Runs a countdown that each damage call restarts in full rather than extends, fading the optional
 * image as it falls.
 */
#include "framework/damage_flash.h"

#include "engine/core/world.h"
#include "engine/graphics/effects.h"
#include "engine/ui/widgets.h"

namespace sp::fw {

void DamageFlash::OnDamage(float) {
    Effects::of(world()).hit_flash();
    left_ = flashTime;
    if (flashImage) flashImage->set_active(true);
    apply_alpha();
}

void DamageFlash::on_frame() {
    if (left_ <= 0.0f) return;
    left_ -= world().time().delta;
    if (left_ <= 0.0f) {
        left_ = 0.0f;
        if (flashImage) flashImage->set_active(false);
        return;
    }
    apply_alpha();
}

void DamageFlash::apply_alpha() {
    if (!flashImage) return;
    // With a peak of 0.45 and 0.175 of 0.35 seconds left, alpha is 0.225.
    if (auto* img = flashImage->get<Image>()) img->color.a = peakAlpha * (flashTime > 0 ? left_ / flashTime : 0.0f);
}

}  // namespace sp::fw
