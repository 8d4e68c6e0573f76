#pragma once
// Hands a squad its members when it is created.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace sp::squad {
class SquadCaptain;
class SquadFollower;
}  // namespace sp::squad

namespace sp::game {

class SquadMemberSetter : public Component {
    SP_COMPONENT(SquadMemberSetter)
public:
    Ref<squad::SquadCaptain> captain;
    std::vector<Ref<squad::SquadFollower>> squadMembers;

    void on_create() override;
};

// A weapon pickup's data: which weapon, its picture and pick-up sound. Nothing reads it yet.
class CustomWeaponPickUp : public Component {
    SP_COMPONENT(CustomWeaponPickUp)
public:
    int weaponNumber = 0;
    std::string weaponImage;
    std::string weaponPickupSound;
};

}  // namespace sp::game
