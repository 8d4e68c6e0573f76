#pragma once
// Which colliders touch after a step, compared with the step before: the source of contact and
// trigger events.

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"

class btCollisionDispatcher;

namespace sp::detail {

struct ColliderSlot;

enum class TouchEvent { ContactEnter, TriggerEnter, TriggerStay, TriggerExit };

// Both sides of one event; the geometry is seen from side a (normal toward a, velocity a minus b).
struct PendingTouchEvent {
    TouchEvent kind;
    Ref<Collider> a, b;
    Ref<RigidBody> body_a, body_b;
    glm::vec3 point{0.0f}, normal{0.0f}, relative_velocity{0.0f};
    float impulse = 0.0f;
};

class TouchTracker {
public:
    // Room for a busy scene's touches from the start, so the first crowded step does not grow them.
    TouchTracker() {
        for (auto* v : {&previous_, &current_}) v->reserve(kReserved);
        for (auto* v : {&events_, &taken_}) v->reserve(kReserved);
    }
    // Reads Bullet's contact manifolds and queues the events since the last scan.
    void scan(btCollisionDispatcher& dispatcher);
    // A collider left the world: drop its touches without events.
    void forget(std::uint64_t collider_id);
    void clear();
    // The events since the last take; the list stays valid until the next take.
    std::vector<PendingTouchEvent>& take_events() {
        taken_.clear();
        taken_.swap(events_);
        return taken_;
    }

private:
    struct Touch {
        std::uint64_t a_id, b_id;  // a_id < b_id
        ColliderSlot* a;
        ColliderSlot* b;
        bool trigger;
        glm::vec3 point, normal, relative_velocity;
        float impulse;
        bool operator<(const Touch& o) const { return a_id != o.a_id ? a_id < o.a_id : b_id < o.b_id; }
        bool same(const Touch& o) const { return a_id == o.a_id && b_id == o.b_id; }
    };
    void queue(TouchEvent kind, const Touch& t);
    static constexpr std::size_t kReserved = 512;

    std::vector<Touch> previous_, current_;
    std::vector<PendingTouchEvent> events_, taken_;  // two lists that trade places, keeping their room
};

}  // namespace sp::detail
