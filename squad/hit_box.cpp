/*
 * Multiplies incoming damage and forwards it to a SquadHealth, either preset or looked up on
 * creation; without one, damage is dropped.
 */
#include "squad/hit_box.h"

#include "engine/core/object.h"
#include "squad/squad_health.h"

namespace sp::squad {

void HitBox::on_create() {
    if (!healthRef) healthRef = object().get_in_parent<SquadHealth>();
}

void HitBox::ApplyDamage(float damage) {
    if (healthRef) healthRef->ApplyDamage(damage * damageMultiplier);
}

}  // namespace sp::squad
