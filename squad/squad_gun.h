#pragma once
// The rifle of a squad-combat soldier. Its brain calls Fire; the gun then fires a short burst at
// the brain's last seen target position with some spread, tracing each shot: the player takes
// the damage through its damage operation, other soldiers through their hit boxes (never a
// squad mate's), anything else that takes hits as a hit, and props as props.

#include <string>

#include "engine/core/component.h"
#include "engine/physics/physics_types.h"
#include "framework/gunfire.h"
#include "names/layers.h"

namespace sp::fw {
class SoldierBrain;
}

namespace sp::squad {

class SquadGun : public Component, public fw::Gunfire {
    SP_COMPONENT(SquadGun)
public:
    float damage = 8.0f;         // each shot deals damage to 1.5 × damage
    float inaccuracy = 0.6f;     // metres of aim offset per axis
    float fireRate = 0.11f;      // seconds between the shots of a burst
    int burstShots = 3;
    int magazine = 30;
    float reloadTime = 2.0f;
    float range = 80.0f;
    std::string sound = "shot_enemy";
    LayerMask hitMask = mask_of({Layer::Props, Layer::Player, Layer::Soldiers, Layer::PlayerLean});

    int bulletsLeft = 0;
    bool reloading = false;
    int shotsFired = 0;

    void Fire() override;
    static void register_operations(OperationTable& t) { SP_OP(t, SquadGun, Fire); }
    void on_create() override;
    void on_disable() override;

private:
    Routine burst();
    Routine reload();
    void shot();
    bool firing_ = false;
};

}  // namespace sp::squad
