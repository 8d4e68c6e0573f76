#pragma once
// Camera control on the main camera: it knows the player it belongs to (the look component and
// soldiers' gunfire find the player through it) and whether the view is third-person.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace sp {
class World;
}

namespace sp::fw {

class CameraRig : public Component {
    SP_COMPONENT(CameraRig)
public:
    Ref<Object> playerObj;
    bool thirdPerson = false;

    void SetThirdPerson(bool on);

    // The rig on the main camera (or the first shown rig when no camera is flagged main).
    static CameraRig* main(const World& world);
};

}  // namespace sp::fw
