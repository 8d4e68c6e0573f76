#include "engine/nav/nav_world.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_mesh_cache.h"
#include "engine/nav/nav_surface.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"

namespace sp {

namespace {

constexpr int kMaxPath = 2048;
static_assert(std::is_same_v<dtPolyRef, unsigned int>, "path_ holds Detour polygon refs");

// An enabled body on the object or on any ancestor counts, since a moving parent carries its
// children along.
bool moves(const Object& o) {
    for (const Object* p = &o; p; p = p->parent())
        for (auto* b : p->get_all<RigidBody>())
            if (b->enabled()) return true;
    return false;
}

bool walkable(const Object& o) {
    for (const Object* p = &o; p; p = p->parent())
        for (auto* s : p->get_all<NavSurface>())
            if (s->enabled()) return true;
    return false;
}

// Level geometry: shown, enabled, solid colliders that no rigid body moves.
NavGeometry collect_geometry(World& world) {
    NavGeometry g;
    for (Collider* c : world.find_components<Collider>()) {
        if (!c->active_and_enabled() || c->is_trigger() || moves(c->object())) continue;
        // walkable must stay in step with corners, one flag per three corners: a box adds 36
        // corners and so 12 equal flags.
        std::size_t before = g.corners.size();
        c->append_world_triangles(g.corners);
        g.walkable.insert(g.walkable.end(), (g.corners.size() - before) / 3, walkable(c->object()));
    }
    return g;
}

// The avoidance every agent uses: the library's weights, with velocities sampled in 5 directions
// on 2 rings and refined three times (33 samples an agent a frame rather than 75), enough to
// steer soldiers round each other.
constexpr unsigned char kAvoidanceType = 3;
void set_avoidance(dtCrowd& crowd) {
    dtObstacleAvoidanceParams p = *crowd.getObstacleAvoidanceParams(kAvoidanceType);
    p.adaptiveDivs = 5;
    p.adaptiveRings = 2;
    p.adaptiveDepth = 3;
    crowd.setObstacleAvoidanceParams(kAvoidanceType, &p);
}

dtCrowdAgentParams agent_params(const NavAgent& a) {
    dtCrowdAgentParams p{};
    p.radius = a.radius();
    p.height = a.height();
    p.maxAcceleration = a.acceleration();
    p.maxSpeed = a.speed();
    p.collisionQueryRange = a.radius() * 12.0f;
    p.pathOptimizationRange = a.radius() * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = kAvoidanceType;
    p.queryFilterType = 0;
    return p;
}

}  // namespace

NavWorld::NavWorld(NavBuildSettings settings)
    : settings_(settings), filter_(std::make_unique<dtQueryFilter>()), path_(kMaxPath) {
    movers_.reserve(kMaxAgents);
    parked_.reserve(kMaxAgents);
}

NavWorld::~NavWorld() {
    clear();
    // Agents can outlive this object, so their pointers back to it are cleared.
    for (auto* a : agents_) a->nav_ = nullptr;
}

void NavWorld::clear() {
    for (auto* a : agents_) a->index_ = -1;
    if (crowd_) dtFreeCrowd(crowd_);
    if (query_) dtFreeNavMeshQuery(query_);
    crowd_ = nullptr;
    query_ = nullptr;
    mesh_.reset();
    rest_.fill(Rest{});
    slots_.fill(nullptr);
    updates_ = 0;
}

bool NavWorld::build(World& world) {
    clear();
    std::string error;
    mesh_ = cached_nav_mesh(collect_geometry(world), settings_, error);
    if (!mesh_) {
        // Scenes without walkable surfaces (menus, title cards) simply have no navigation.
        if (world.find_component<NavSurface>(true) || world.find_component<NavAgent>(true))
            log::warn("navigation: {}; agents stay where they are", error);
        else
            log::info("navigation: {} in this scene", error);
        return false;
    }
    query_ = dtAllocNavMeshQuery();
    crowd_ = dtAllocCrowd();
    if (!query_ || !crowd_ || dtStatusFailed(query_->init(mesh_.get(), kMaxPath)) ||
        !crowd_->init(kMaxAgents, std::max(2.0f, settings_.agent_radius * 2.0f), mesh_.get())) {
        log::error("navigation: could not start the crowd");
        clear();
        return false;
    }
    set_avoidance(*crowd_);
    for (int i = 0; i < kMaxAgents; ++i) slots_[i] = crowd_->getEditableAgent(i);
    for (auto* a : agents_) place(*a);
    return true;
}

unsigned long long NavWorld::poly_near(const glm::vec3& p, float reach, glm::vec3* snapped) const {
    if (!query_) return 0;
    // These are half sizes: a reach of 2 searches 2 m to either side and 4 m up and down. Detour
    // can report success with no polygon found, so ref is tested as well as the status.
    const float half[3] = {reach, reach * 2.0f, reach};
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(query_->findNearestPoly(&p.x, half, filter_.get(), &ref, nearest)) || !ref) return 0;
    if (snapped) *snapped = glm::vec3(nearest[0], nearest[1], nearest[2]);
    return ref;
}

std::optional<glm::vec3> NavWorld::nearest_point(const glm::vec3& p, float max_distance) const {
    glm::vec3 out;
    if (!poly_near(p, max_distance, &out)) return std::nullopt;
    return to_world(out);
}

bool NavWorld::reachable(const glm::vec3& a, const glm::vec3& b) const {
    glm::vec3 sa, sb;
    dtPolyRef pa = poly_near(a, 2.0f, &sa), pb = poly_near(b, 2.0f, &sb);
    if (!pa || !pb) return false;
    int n = 0;
    // When b is cut off, findPath still returns a partial path toward it, so only a last polygon
    // equal to pb proves that b is reached. path_ is scratch space shared with steer and is
    // overwritten by both.
    query_->findPath(pa, pb, &sa.x, &sb.x, filter_.get(), path_.data(), &n, kMaxPath);
    return n > 0 && path_[n - 1] == pb;
}

// ---------------------------------------------------------------- agents

void NavWorld::add(NavAgent& a) {
    if (a.nav_ == this) return;
    a.nav_ = this;
    agents_.push_back(&a);
    if (crowd_) place(a);
}

void NavWorld::remove(NavAgent& a) {
    if (a.nav_ != this) return;
    unplace(a);
    std::erase(agents_, &a);
    a.nav_ = nullptr;
}

void NavWorld::unplace(NavAgent& a) {
    if (a.index_ >= 0) stir(a.index_);
    if (a.index_ >= 0 && crowd_) crowd_->removeAgent(a.index_);
    a.index_ = -1;
}

void NavWorld::place(NavAgent& a) {
    unplace(a);
    Object& o = a.object();
    a.synced_version_ = o.transform_version();
    if (!crowd_) return;
    glm::vec3 at;
    if (!poly_near(o.position(), 2.0f, &at)) return;  // set_destination says so
    dtCrowdAgentParams params = agent_params(a);
    int idx = crowd_->addAgent(&at.x, &params);
    if (idx < 0) {
        log::warn("NavAgent on '{}': the crowd is full; it stays where it is", a.name());
        return;
    }
    a.index_ = idx;
    stir(idx);
    if (glm::distance(to_world(at), o.position()) > 1e-4f) o.set_position(to_world(at));
    a.synced_version_ = o.transform_version();
    a.synced_position_ = o.position();
    if (a.destination_ && !a.stopped_) steer(a);
}

bool NavWorld::steer(NavAgent& a) {
    if (!a.destination_) return false;
    const glm::vec3 goal = *a.destination_;
    if (!crowd_) {
        a.complain("there is no navigation mesh to reach", goal);
        return false;
    }
    if (a.index_ < 0) {
        a.complain("it stands off the navigation mesh and cannot walk to", goal);
        return false;
    }
    glm::vec3 target;
    dtPolyRef end = poly_near(goal, 2.0f, &target);
    if (!end) {
        a.complain("its destination is off the navigation mesh:", goal);
        halt(a);
        return false;
    }
    const dtCrowdAgent* ag = crowd_->getAgent(a.index_);
    int n = 0;
    query_->findPath(ag->corridor.getFirstPoly(), end, ag->npos, &target.x, filter_.get(), path_.data(), &n, kMaxPath);
    if (n == 0 || path_[n - 1] != end) {
        a.complain("its destination cannot be reached:", goal);
        halt(a);
        return false;
    }
    a.complained_ = false;
    if (!a.stopped_) {
        stir(a.index_);
        crowd_->requestMoveTarget(a.index_, end, &target.x);
    }
    return true;
}

void NavWorld::halt(NavAgent& a) {
    if (!crowd_ || a.index_ < 0) return;
    // A resting agent has no target and no velocity already: halting it changes nothing.
    if (!rest_[a.index_].at_rest) stir(a.index_);
    crowd_->resetMoveTarget(a.index_);
    dtCrowdAgent* ag = crowd_->getEditableAgent(a.index_);
    for (int i = 0; i < 3; ++i) ag->vel[i] = ag->nvel[i] = ag->dvel[i] = 0.0f;
}

void NavWorld::retune(NavAgent& a) {
    if (!crowd_ || a.index_ < 0) return;
    dtCrowdAgentParams params = agent_params(a);
    stir(a.index_);
    crowd_->updateAgentParameters(a.index_, &params);
}

void NavWorld::stir(int index) {
    if (index >= 0 && index < kMaxAgents) rest_[index].at_rest = rest_[index].parked = false;
}

// Leaves out of this update every resting agent with no other agent near it that is not resting
// as well: "near" is any agent's reach for neighbours and a margin, so no agent that is updated
// can meet one that is not, and each one left out would have been worked out to stay as it is.
void NavWorld::park_resting() {
    movers_.clear();
    parked_.clear();
    float reach = 0.0f;
    const int n = crowd_->getAgentCount();  // the slots, in use or not
    for (int i = 0; i < n; ++i) {
        const dtCrowdAgent* ag = slots_[i];
        if (!ag->active) continue;
        reach = std::max(reach, ag->params.collisionQueryRange);
        (rest_[i].at_rest && rest_still_agents ? parked_ : movers_).push_back(i);
    }
    constexpr float kMargin = 0.5f;
    constexpr unsigned kShortcutEvery = 4;
    const float near2 = (reach + kMargin) * (reach + kMargin);
    // An agent that must move may stir a resting one, which may stir another: until none does.
    for (std::size_t checked = 0; checked < movers_.size(); ++checked) {
        const float* m = slots_[movers_[checked]]->npos;
        for (std::size_t k = 0; k < parked_.size();) {
            const float* p = slots_[parked_[k]]->npos;
            const float dx = p[0] - m[0], dz = p[2] - m[2];
            if (dx * dx + dz * dz < near2) {
                movers_.push_back(parked_[k]);
                parked_[k] = parked_.back();
                parked_.pop_back();
            } else {
                ++k;
            }
        }
    }
    for (std::size_t k = 0; k < movers_.size(); ++k) {
        const int i = movers_[k];
        dtCrowdAgent* ag = slots_[i];
        Rest& r = rest_[i];
        r.parked = false;
        // Avoidance steers round other agents; with none near, the corridor alone keeps the
        // agent off the walls and it walks the way it wants. (One the last update found
        // neighbours for is not alone; the others are checked.)
        bool alone = ag->nneis == 0;
        for (std::size_t j = 0; j < movers_.size() && alone; ++j) {
            const float* o = slots_[movers_[j]]->npos;
            const float dx = o[0] - ag->npos[0], dz = o[2] - ag->npos[2];
            alone = j == k || dx * dx + dz * dz >= near2;
        }
        unsigned char flags = ag->params.updateFlags & static_cast<unsigned char>(~(DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_OPTIMIZE_VIS));
        if (!alone) flags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        // The shortcut along the corridor (a ray over the mesh) is looked for on one frame in
        // four, each agent on its own frame: a corridor drifts from the best one slowly.
        if ((updates_ + static_cast<unsigned>(i)) % kShortcutEvery == 0) flags |= DT_CROWD_OPTIMIZE_VIS;
        ag->params.updateFlags = flags;
        r.still_before = ag->targetState == DT_CROWDAGENT_TARGET_NONE && dtVlenSqr(ag->vel) == 0.0f && dtVlenSqr(ag->dvel) == 0.0f;
        dtVcopy(r.pos, ag->npos);
    }
    for (int i : parked_) {
        rest_[i].parked = true;
        slots_[i]->state = DT_CROWDAGENT_STATE_INVALID;
    }
    updated_ = static_cast<int>(movers_.size());
    ++updates_;
}

// After the update: the left-out agents walk again, and an updated agent that stood still and
// was left exactly where and as it was is at rest.
void NavWorld::note_rest() {
    for (int i : parked_) slots_[i]->state = DT_CROWDAGENT_STATE_WALKING;
    for (int i : movers_) {
        const dtCrowdAgent* ag = slots_[i];
        Rest& r = rest_[i];
        r.at_rest = r.still_before && ag->state == DT_CROWDAGENT_STATE_WALKING && ag->targetState == DT_CROWDAGENT_TARGET_NONE &&
                    dtVlenSqr(ag->vel) == 0.0f && dtVlenSqr(ag->nvel) == 0.0f && dtVlenSqr(ag->dvel) == 0.0f &&
                    ag->npos[0] == r.pos[0] && ag->npos[1] == r.pos[1] && ag->npos[2] == r.pos[2];
    }
}

void NavWorld::before_frame(World& world) {
    if (!crowd_) return;
    // An object moved by hand takes its agent along. Only a change of place counts: a soldier
    // turning to face its target must not restart its agent (speed, corridor) every frame.
    for (auto* a : agents_) {
        if (a->index_ < 0 || a->object().transform_version() == a->synced_version_) continue;
        if (a->object().position() != a->synced_position_)
            place(*a);
        else
            a->synced_version_ = a->object().transform_version();
    }
    const float dt = world.time().delta;
    if (dt <= 0.0f) return;
    park_resting();
    crowd_->update(dt, nullptr);
    note_rest();
    for (auto* a : agents_) {
        if (a->index_ < 0 || rest_[a->index_].parked) continue;
        const dtCrowdAgent* ag = slots_[a->index_];
        Object& o = a->object();
        glm::vec3 at = to_world(glm::vec3(ag->npos[0], ag->npos[1], ag->npos[2]));
        const bool step = glm::distance(at, o.position()) > 1e-5f;
        glm::vec2 flat(ag->vel[0], ag->vel[2]);
        const bool turn = a->update_rotation && glm::length(flat) > 0.1f;
        const glm::quat facing = turn ? glm::angleAxis(std::atan2(flat.x, flat.y), glm::vec3(0, 1, 0)) : glm::quat();
        if (step && turn) {
            // One move for the soldier and every part he carries, not one for the step and one
            // for the turn.
            const Object* parent = o.parent();
            o.set_local_pose(parent ? parent->inverse_transform_point(at) : at,
                             parent ? glm::inverse(parent->rotation()) * facing : facing);
        } else if (step) {
            o.set_position(at);
        } else if (turn) {
            o.set_rotation(facing);
        }
        a->synced_version_ = o.transform_version();
        a->synced_position_ = o.position();
    }
}

}  // namespace sp
