#pragma once
// The physics of one scene, on Bullet. Install once per world with install_physics
// (engine/physics/install.h), before the first scene. It steps with the world's fixed physics
// step (so never while the time scale is 0), is emptied when a scene unloads, and answers ray,
// sphere and overlap queries against colliders where their objects are now. After each step it sends
//   on_contact        when two solid colliders start touching (at least one on a dynamic body),
//   on_trigger_enter  when a collider starts overlapping a trigger (one of them on a body),
//   on_trigger_stay   every step they overlap, the first one included,
//   on_trigger_exit   when they stop overlapping,
// to the components of each collider's object and, for a collider under a body's object, of the
// body's object too. Colliders that are disabled or destroyed drop out without an exit.

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/physics_types.h"

class btDiscreteDynamicsWorld;
class btRigidBody;

namespace sp {

class Collider;
class RigidBody;
class Joint;
class WheelCollider;

namespace detail {
struct ColliderSlot;
struct BodySlot;
struct JointSlot;
struct Bullet;
class TouchTracker;
}  // namespace detail

class PhysicsWorld : public WorldSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world's physics, or null when none is installed.
    static PhysicsWorld* of(const World& w) { return w.system<PhysicsWorld>(); }

    glm::vec3 gravity() const { return gravity_; }
    void set_gravity(const glm::vec3& g);

    // Layer collision matrix: every pair of layers collides until switched off.
    void set_layer_collision(int a, int b, bool collide);
    bool layers_collide(int a, int b) const;
    // Stop (or resume) collisions between two colliders, from now on.
    void ignore_collision(Collider& a, Collider& b, bool ignore = true);
    bool collision_ignored(const Collider& a, const Collider& b) const;

    // Closest hit along a ray within max_distance, on the layers of the mask.
    std::optional<RaycastHit> raycast(const glm::vec3& origin, const glm::vec3& direction,
                                      float max_distance = kNoLimit, LayerMask mask = kAllLayers,
                                      TriggerQuery triggers = TriggerQuery::Ignore);
    // Every hit along the ray, in the order Bullet reports them: not sorted by distance.
    std::vector<RaycastHit> raycast_all(const glm::vec3& origin, const glm::vec3& direction,
                                        float max_distance = kNoLimit, LayerMask mask = kAllLayers,
                                        TriggerQuery triggers = TriggerQuery::Ignore);
    // The same into a caller's list (cleared first), so a shooter can reuse one list.
    void raycast_all(std::vector<RaycastHit>& out, const glm::vec3& origin, const glm::vec3& direction,
                     float max_distance = kNoLimit, LayerMask mask = kAllLayers,
                     TriggerQuery triggers = TriggerQuery::Ignore);
    // First hit of a sphere swept from origin along direction.
    std::optional<RaycastHit> sphere_cast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                          float max_distance = kNoLimit, LayerMask mask = kAllLayers,
                                          TriggerQuery triggers = TriggerQuery::Ignore);

    // Every collider touching a sphere (explosions, area damage), each once, in no set order.
    std::vector<Collider*> overlap_sphere(const glm::vec3& center, float radius, LayerMask mask = kAllLayers,
                                          TriggerQuery triggers = TriggerQuery::Ignore);
    // The same into a caller's buffer (cleared first), for callers that keep one.
    void overlap_sphere(const glm::vec3& center, float radius, std::vector<Collider*>& out, LayerMask mask = kAllLayers,
                        TriggerQuery triggers = TriggerQuery::Ignore);

    // One fixed step: sync transforms in, simulate, write dynamic bodies back, send events.
    void step(float dt);
    std::uint64_t steps() const { return steps_; }
    // Builds whatever components registered since the last step (queries do it on their own).
    void flush();
    // The Bullet world itself and a body's Bullet body (null until built), for tools and the
    // benchmark's bare comparison.
    btDiscreteDynamicsWorld& bullet();
    btRigidBody* bullet_body(const RigidBody& b);

    void on_scene_unloading(World&) override;
    // Makes a slot ahead for every collider and body the scene built hidden, so that showing one
    // in play (a wreck, a pooled copy) lets it join without reaching the heap.
    void on_scene_loaded(World& w) override;
    void on_physics_step(World&, float step) override { this->step(step); }

    static constexpr float kNoLimit = 1.0e5f;

    // Used by the physics components.
    void add(Collider& c);
    void remove(Collider& c);
    void shape_changed(Collider& c);
    void trigger_changed(Collider& c);
    void add(RigidBody& b);
    void remove(RigidBody& b);
    void body_changed(RigidBody& b);       // mass, drag, gravity, freeze, centre of mass
    void kinematic_changed(RigidBody& b);
    void add(Joint& j);
    void remove(Joint& j);
    void add(WheelCollider& w);
    void remove(WheelCollider& w);

    // Used by Bullet callbacks.
    bool pair_allowed(const detail::ColliderSlot* a, const detail::ColliderSlot* b) const;
    bool has_ignores() const { return !ignored_.empty(); }

private:
    void reset();
    void build_collider(detail::ColliderSlot& s);
    void unbuild_collider(detail::ColliderSlot& s);
    void build_body(detail::BodySlot& b);
    void rebuild_body_shape(detail::BodySlot& b);
    void unbuild_body(detail::BodySlot& b);
    void assign_owners();
    void build_joints();
    void unbuild_joints_of(detail::BodySlot& b);
    void build_vehicles();
    void unbuild_vehicle(detail::BodySlot& b);
    void drive_vehicles(float dt);
    void read_vehicles(float dt);
    void sync_in();
    friend struct detail::ColliderSlot;
    friend struct detail::BodySlot;
    void queue_moved(detail::ColliderSlot& s);
    void queue_moved(detail::BodySlot& b);
    // Room in the moved lists for every slot made, so queueing never allocates.
    void keep_room_for_moves();
    // Queries see colliders where their objects are now, not where the last step left them.
    void prepare_query() { flush(); sync_in(); flush(); }
    void write_back();
    // Short rays asked again from the same place with the same question (a ground probe under
    // someone standing still) are answered from the last answer until something that could
    // change it moves near them, is built or leaves.
    struct KeptRay {
        glm::vec3 origin{0.0f}, unit{0.0f};
        float length = 0.0f;
        LayerMask mask = 0;
        TriggerQuery triggers = TriggerQuery::Ignore;
        std::optional<RaycastHit> hit;
        glm::vec3 lo{0.0f}, hi{0.0f};
        bool asked = false;  // asked once: the next same question is answered and kept
        bool live = false;   // holds a valid answer
    };
    static constexpr int kKeptRays = 4;
    static constexpr float kKeptRayLength = 5.0f;
    void forget_rays();
    // Forgets the kept rays a shape reaching `reach` from `at` could touch (a little over its
    // reach: Bullet's own margins and rounding). Most moves are nowhere near any: one box test.
    void forget_rays_near(const glm::vec3& at, float reach) {
        if (live_rays_ == 0) return;
        const glm::vec3 d = at - glm::clamp(at, kept_lo_, kept_hi_);
        const float r = reach + 0.1f;
        if (glm::dot(d, d) <= r * r) forget_rays_touching(at, r);
    }
    // The same for a shape that went from `from` to `to`: one test round where it ended, widened
    // by the way it came (its length in x, y and z added, which is never short of the distance).
    void forget_rays_along(const glm::vec3& from, const glm::vec3& to, float reach) {
        const glm::vec3 way = glm::abs(to - from);
        forget_rays_near(to, reach + way.x + way.y + way.z);
    }
    void forget_rays_touching(const glm::vec3& at, float r);
    void bound_kept_rays();  // kept_lo_/kept_hi_ round the live rays
    void rest_kinematic_bodies();
    void rest_still_bodies(float dt);
    void update_masks(detail::BodySlot& b);
    detail::BodySlot* owner_for(const Collider& c) const;
    // The slot of this world's body on the object itself, if it has one.
    detail::BodySlot* body_slot_on(const Object& o) const;
    void clear_manifolds_between(const detail::ColliderSlot& a, const detail::ColliderSlot& b);
    void deliver_events();

    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};  // before bt_, which is built with it
    std::unique_ptr<detail::Bullet> bt_;
    std::unique_ptr<detail::TouchTracker> touches_;
    std::array<std::uint32_t, 32> matrix_;
    // Sorted collider id pairs, smaller first; sized up front so a death's ragdoll set-up
    // (a dozen limbs against the player) does not reach the heap mid-frame.
    static constexpr std::size_t kIgnoredPairsReserved = 1024;
    // Shapes a body made ahead can take without growing its list (a limb or a wreck has one).
    static constexpr std::size_t kBodyChildrenReserved = 4;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> ignored_;
    struct ShapePose { glm::vec3 p; glm::quat q; };
    std::vector<ShapePose> pose_scratch_;  // reused by every body shape rebuild
    std::vector<std::unique_ptr<detail::ColliderSlot>> colliders_;
    std::vector<std::unique_ptr<detail::BodySlot>> bodies_;  // parents before children
    // Slots of components that left the world (or made ahead), for the next ones that join. Live
    // and spare lists keep room for every slot made, so moving one between them never allocates.
    std::vector<std::unique_ptr<detail::ColliderSlot>> spare_colliders_;
    std::vector<std::unique_ptr<detail::BodySlot>> spare_bodies_;
    std::vector<std::unique_ptr<detail::JointSlot>> joints_;
    // Slots whose objects moved since the last sync, each once.
    std::vector<detail::ColliderSlot*> moved_colliders_;
    std::vector<detail::BodySlot*> moved_bodies_;
    std::vector<int> restless_islands_;  // scratch of rest_still_bodies, room for every body
    std::uint64_t next_seq_ = 1;
    std::array<KeptRay, kKeptRays> kept_rays_{};
    int live_rays_ = 0;
    glm::vec3 kept_lo_{0.0f}, kept_hi_{0.0f};
    int next_kept_ray_ = 0;
    std::vector<WheelCollider*> wheels_;
    std::uint64_t next_id_ = 1;
    std::uint64_t steps_ = 0;
    std::uint64_t synced_epoch_ = ~0ull;  // Object::transform_epoch() at the last full sync
    bool dirty_ = false;
    bool owners_dirty_ = false;
    bool joints_dirty_ = false;
    bool vehicles_dirty_ = false;
};

}  // namespace sp
