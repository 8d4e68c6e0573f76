#pragma once
// Values that physics queries and events hand to game code.

#include <cstdint>
#include <glm/glm.hpp>

namespace sp {

class Collider;
class Object;
class RigidBody;

// Layer masks are one bit per layer: the mask of layer 13 alone is 1 << 13 (8192).
using LayerMask = std::uint32_t;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
constexpr LayerMask layer_bit(int layer) { return LayerMask(1) << layer; }

// Whether a query reports trigger volumes.
enum class TriggerQuery { Ignore, Collide };

// How a push is read: force and acceleration act over the next step; impulse and velocity change
// act at once. The mass-free forms (acceleration, velocity change) ignore the body's mass.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

struct RaycastHit {
    Collider* collider = nullptr;
    Object* object = nullptr;         // the collider's own object
    RigidBody* rigid_body = nullptr;  // the body the collider moves with, if any
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

// One touch between two solid colliders, seen from the side that receives it.
struct Contact {
    Collider* collider = nullptr;       // the other collider
    Collider* this_collider = nullptr;  // ours
    Object* object = nullptr;           // the other collider's object
    RigidBody* rigid_body = nullptr;    // the other side's body, if any
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};             // points from the other side toward ours
    glm::vec3 relative_velocity{0.0f};  // our velocity at the point minus theirs
    float impulse = 0.0f;               // total impulse the solver applied this step
};

}  // namespace sp
