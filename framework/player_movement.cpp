/*
 * Moves the player's body by its own arithmetic rather than by physics forces. Each frame on_frame
 * settles the stance, turns the axes into a horizontal velocity, probes for ground, applies a jump
 * or gravity, slides the horizontal step along walls and finally lifts the body onto the ground.
 * The object's origin stays at the middle of the standing height in every stance; apply_stance
 * changes just the capsule and the lean object. Stance changes and teleports both report to the
 * look component through mark_moved.
 */
#include "framework/player_movement.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "framework/camera_rig.h"
#include "framework/look_control.h"
#include "framework/player_input.h"

namespace sp::fw {

void PlayerMovement::on_create() {
    input_ = object().get<PlayerInput>();
    if (!capsule) capsule = object().get<CapsuleCollider>();
    if (!capsule) capsule = &object().add<CapsuleCollider>(capsuleRadius, standHeight);
    // A body that is already there keeps its own settings.
    if (!object().get<RigidBody>()) {
        auto& rb = object().add<RigidBody>(80.0f);
        rb.set_kinematic(true);
    }
    apply_stance();
}

glm::vec3 PlayerMovement::feet() const { return object().position() - glm::vec3(0.0f, standHeight * 0.5f, 0.0f); }

void PlayerMovement::mark_moved() {
    playerMovedTime = static_cast<float>(world().time().time);
    if (LookControl* look = find_look_control(world())) look->SetPlayerMovedTime(playerMovedTime);
}

void PlayerMovement::Teleport(const glm::vec3& position, const glm::quat& rotation) {
    object().set_position(position);
    object().set_rotation(rotation);
    // Otherwise the speed of a fall would carry over to the new place.
    velocity = glm::vec3(0.0f);
    mark_moved();
}

void PlayerMovement::SetCrouched(bool on) {
    // The prone test matters: lying down clears crouched, so SetCrouched(false) from prone must
    // still go on to stand the player up.
    if (crouched == on && !prone) return;
    crouched = on;
    prone = false;
    apply_stance();
}

void PlayerMovement::SetProne(bool on) {
    if (prone == on) return;
    prone = on;
    if (on) crouched = false;
    apply_stance();
}

void PlayerMovement::apply_stance() {
    float h = height() + heightModifier;
    float base = standHeight + heightModifier;
    if (capsule) {
        // A capsule cannot be shorter than its two round ends: with radius 0.35 the least height
        // is 0.7.
        capsule->set_height(std::max(h, 2.0f * capsuleRadius));
        capsule->set_radius(capsuleRadius);
        // The feet stay where they are; the capsule shrinks from the top.
        capsule->set_center({0.0f, (h - base) * 0.5f, 0.0f});
    }
    // Measured from the middle of the standing body: crouched by default, 1.2 - 0.15 - 0.9 puts
    // the eye 0.15 above the origin, which is 1.05 above the feet.
    if (leanObj) leanObj->set_local_position({lean * leanDistance, h - eyeBelowTop - base * 0.5f, 0.0f});
    mark_moved();
}

// Returns the part of the step that can be taken. The first pass goes up to the wall and spends
// the unused share along it; the second sweeps that new step from the same start and merely
// shortens it, so a corner stops the player.
glm::vec3 PlayerMovement::slide(const glm::vec3& from, glm::vec3 move) const {
    PhysicsWorld* physics = PhysicsWorld::of(world());
    float len = glm::length(move);
    if (!physics || len < 1e-5f) return move;
    float r = capsuleRadius * 0.9f;
    for (int pass = 0; pass < 2 && len > 1e-5f; ++pass) {
        glm::vec3 dir = move / len;
        auto hit = physics->sphere_cast(from, r, dir, len, groundMask);
        if (!hit) break;
        // Stop short of the wall and keep the part of the step along it.
        float free = std::max(0.0f, hit->distance - 0.02f);
        glm::vec3 along = move - hit->normal * glm::dot(move, hit->normal);
        // With a step of 0.1 and a wall at 0.05, free is 0.03, so 70% of the part along the wall
        // is added.
        move = dir * free + (pass == 0 ? along * (1.0f - free / len) : glm::vec3(0.0f));
        len = glm::length(move);
    }
    return move;
}

void PlayerMovement::on_frame() {
    float dt = world().time().delta;
    if (dt <= 0.0f) return;
    const PlayerInput* in = input_.get();
    if (in) {
        // Prone goes first, so when both are pressed while standing the player ends up crouched.
        if (in->pronePress) SetProne(!prone);
        if (in->crouchPress) SetCrouched(!crouched);
    }
    // Walking follows the view's heading, flattened.
    Object* view = &object();
    if (CameraRig* rig = CameraRig::main(world())) view = &rig->object();
    glm::vec3 fwd = view->forward();
    fwd.y = 0.0f;
    // Looking straight up or down leaves almost nothing after flattening, and normalizing that
    // would give a useless direction.
    fwd = glm::length(fwd) > 1e-4f ? glm::normalize(fwd) : glm::vec3(0.0f, 0.0f, 1.0f);
    glm::vec3 right(fwd.z, 0.0f, -fwd.x);
    glm::vec2 axes = in ? glm::vec2(in->moveX, in->moveY) : glm::vec2(0.0f);
    // Only shortens: a full diagonal is no faster than straight ahead, and a half-pushed stick
    // still walks slowly.
    if (glm::length(axes) > 1.0f) axes = glm::normalize(axes);
    running = in && in->runHold && !crouched && !prone && axes.y > 0.1f;
    float speed = prone ? proneSpeed : crouched ? crouchSpeed : running ? runSpeed : walkSpeed;
    glm::vec3 wish = (right * axes.x + fwd * axes.y) * speed;

    PhysicsWorld* physics = PhysicsWorld::of(world());
    glm::vec3 pos = object().position();
    float half = (standHeight + heightModifier) * 0.5f;
    std::optional<RaycastHit> ground;
    if (physics) ground = physics->raycast(pos, {0.0f, -1.0f, 0.0f}, half + 0.15f, groundMask);
    // The ray reaches 0.15 below the feet, so without the velocity test a jump would be cancelled
    // in its first frames.
    grounded = ground.has_value() && velocity.y <= 0.0f;
    if (grounded) {
        velocity.y = 0.0f;
        jumping = false;
        if (in && in->jumpPress) {
            // From a low stance the press only stands the player up; jumping takes another one.
            if (crouched || prone) SetCrouched(false);
            else {
                velocity.y = jumpSpeed;
                jumping = true;
                grounded = false;
            }
        }
    } else {
        velocity.y -= gravity * dt;
    }
    velocity.x = wish.x;
    velocity.z = wish.z;
    glm::vec3 step = slide(pos, glm::vec3(velocity.x, 0.0f, velocity.z) * dt);
    pos += step;
    pos.y += velocity.y * dt;
    // Stand on the ground rather than sink into it.
    if (physics && velocity.y <= 0.0f)
        if (auto g = physics->raycast(pos + glm::vec3(0.0f, 0.3f, 0.0f), {0.0f, -1.0f, 0.0f}, half + 0.3f, groundMask)) {
            // The ray ends at foot level, so it lifts the body onto ground at or above the feet
            // but does not pull it down to lower ground.
            pos.y = g->point.y + half;
            velocity.y = 0.0f;
            grounded = true;
        }
    object().set_position(pos);
}

}  // namespace sp::fw
