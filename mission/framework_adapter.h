#pragma once
// Stand-ins for the few player-side pieces of the shooter framework that the mission code
// touches. They carry exactly the fields the mission reads and writes, and are replaced by the
// framework's own player controller, input component, camera control and weapon classes once
// those exist; nothing here behaves beyond holding state.

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace sp::game {

// On "FPS Player": its health, crosshair and the two victory-effect objects.
class PlayerAdapter : public Component {
    SP_COMPONENT(PlayerAdapter)
public:
    float health = 100.0f;
    Ref<Object> crosshair;
    Ref<Object> victoryImage;
    Ref<Object> victoryLabel;
};

// The input component: per-frame look deltas (degrees before sensitivity) and the fire-hold flag.
class InputAdapter : public Component {
    SP_COMPONENT(InputAdapter)
public:
    float lookX = 0.0f;
    float lookY = 0.0f;
    bool fireHold = false;
};

// The camera control on the main camera: the player object and the camera kind.
class CameraControlAdapter : public Component {
    SP_COMPONENT(CameraControlAdapter)
public:
    Ref<Object> playerObj;
    bool thirdPerson = false;
};

// The weapon inventory with its current weapon's name and ammunition.
class WeaponAdapter : public Component {
    SP_COMPONENT(WeaponAdapter)
public:
    std::string currentName = "MP5";
    int bulletsLeft = 30;
    int ammo = 90;
    int pistolSelections = 0;
    void SelectPistol() {
        currentName = "Pistol";
        ++pistolSelections;
    }
};

}  // namespace sp::game
