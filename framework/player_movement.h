#pragma once
// The player's body: walking and running from the joystick axes, jumping, crouching and lying
// prone, on a capsule moved by sweeps against the scene (a kinematic body, so triggers see it).
// The lean object (with its lean collider) carries the camera at eye height.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/physics_types.h"
#include "names/layers.h"

namespace sp {
class CapsuleCollider;
}

namespace sp::fw {

class PlayerInput;

class PlayerMovement : public Component {
    SP_COMPONENT(PlayerMovement)
public:
    float walkSpeed = 4.0f;
    float runSpeed = 7.0f;
    float crouchSpeed = 2.0f;
    float proneSpeed = 0.9f;
    float jumpSpeed = 5.0f;
    float gravity = 18.0f;

    float standHeight = 1.8f;
    float crouchHeight = 1.2f;
    float proneHeight = 0.6f;
    float capsuleRadius = 0.35f;
    // Extra height of this body over the standard one; the aim ray reaches that much further.
    float heightModifier = 0.0f;
    float eyeBelowTop = 0.15f;  // the eye sits this far below the top of the capsule
    float leanDistance = 0.45f;
    float lean = 0.0f;          // -1 (left) .. 1 (right)

    bool grounded = false;
    bool crouched = false;
    bool prone = false;
    bool running = false;
    bool jumping = false;
    glm::vec3 velocity{0.0f};
    // Game time of the last time this component moved the player or the camera outright
    // (teleport, stance change); the look component pauses its smoothing after it.
    float playerMovedTime = 0.0f;

    Ref<Object> leanObj;
    Ref<CapsuleCollider> capsule;
    // What the body stands on and bumps into: all but the player's own layers and 2.
    LayerMask groundMask = mask_except({Layer::IgnoreRays, Layer::Player, Layer::PlayerLean});

    float height() const { return prone ? proneHeight : (crouched ? crouchHeight : standHeight); }
    float eyeHeight() const { return height() - eyeBelowTop; }  // above the feet
    // The feet: the object's origin sits at the middle of the standing capsule.
    glm::vec3 feet() const;

    // Moves the player at once (spawns, respawns) and tells the look component.
    void Teleport(const glm::vec3& position, const glm::quat& rotation);
    void SetCrouched(bool on);
    void SetProne(bool on);

    void on_create() override;
    void on_frame() override;

private:
    void apply_stance();
    void mark_moved();
    glm::vec3 slide(const glm::vec3& from, glm::vec3 move) const;
    Ref<PlayerInput> input_;
};

}  // namespace sp::fw
