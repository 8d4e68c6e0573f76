#include "combat/LocationDamage.h"

#include "engine/core/statics.h"

namespace sp::game {

Ref<LocationDamage> LocationDamage::instance;
int LocationDamage::HeadShotCounter = 0;
SP_STATIC(LocationDamage, instance);
SP_STATIC(LocationDamage, HeadShotCounter);

void LocationDamage::on_create() {
    instance = this;
    HeadShotCounter = 0;
}

}  // namespace sp::game
