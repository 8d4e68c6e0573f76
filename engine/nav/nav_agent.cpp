/*
 * Gives one walker its destination, its limits and its answers about progress, while NavWorld owns
 * the crowd that moves it. Being enabled joins the agent to its world's navigation, which sets
 * nav_ and, once it stands on the mesh, index_, the crowd slot. Setters store their value first
 * and then pass it on, so values set without a crowd are used when the agent is placed later.
 * Queries read the crowd's live record and need both nav_ and index_.
 */
#include "engine/nav/nav_agent.h"

#include <DetourCrowd.h>

#include <limits>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/nav/nav_world.h"

namespace sp {

NavAgent::~NavAgent() {
    if (nav_) nav_->remove(*this);
}

void NavAgent::on_enable() {
    if (auto* n = NavWorld::of(world())) n->add(*this);
}
void NavAgent::on_disable() {
    // The destination survives removal, so an agent enabled again heads for it as soon as it is
    // placed.
    if (nav_) nav_->remove(*this);
}
void NavAgent::on_destroy() {
    if (nav_) nav_->remove(*this);
}

void NavAgent::set_speed(float s) {
    // Brains set the speed each time they pick a walk: the same speed changes nothing.
    if (std::max(0.0f, s) == speed_) return;
    speed_ = std::max(0.0f, s);
    if (nav_) nav_->retune(*this);
}

void NavAgent::set_acceleration(float a) {
    acceleration_ = std::max(0.0f, a);
    if (nav_) nav_->retune(*this);
}

void NavAgent::set_size(float radius, float height) {
    radius_ = std::max(0.01f, radius);
    height_ = std::max(0.01f, height);
    if (nav_) nav_->retune(*this);
}

void NavAgent::complain(const char* what, const glm::vec3& where) {
    // One warning until NavWorld::steer finds a route and clears the flag, so asking every frame
    // for an unreachable place does not flood the log.
    if (complained_) return;
    complained_ = true;
    log::warn("NavAgent on '{}': {} ({:.2f}, {:.2f}, {:.2f}); it stays where it is", name(), what, where.x, where.y, where.z);
}

bool NavAgent::set_destination(const glm::vec3& target) {
    // Asked again for the same place while already on the way: nothing to redo.
    if (destination_ && glm::distance(*destination_, target) < 1e-3f && has_path()) return true;
    // Kept even when steering fails below, because placing the agent later steers to it again.
    destination_ = target;
    if (!nav_) {
        complain("there is no navigation to reach", target);
        return false;
    }
    return nav_->steer(*this);
}

void NavAgent::stop() {
    stopped_ = true;
    if (nav_) nav_->halt(*this);
}

void NavAgent::resume() {
    if (!stopped_) return;
    stopped_ = false;
    if (nav_ && destination_) nav_->steer(*this);
}

bool NavAgent::has_path() const {
    if (!nav_ || index_ < 0 || !destination_ || stopped_) return false;
    const dtCrowdAgent* ag = nav_->crowd()->getAgent(index_);
    if (ag->targetState == DT_CROWDAGENT_TARGET_NONE || ag->targetState == DT_CROWDAGENT_TARGET_FAILED) return false;
    return remaining_distance() > stopping_distance;
}

float NavAgent::remaining_distance() const {
    if (!destination_) return 0.0f;
    // Infinity rather than zero, so an agent with a destination but no crowd slot never looks as
    // if it had arrived.
    if (!nav_ || index_ < 0) return std::numeric_limits<float>::infinity();
    const dtCrowdAgent* ag = nav_->crowd()->getAgent(index_);
    if (ag->targetState == DT_CROWDAGENT_TARGET_NONE) return 0.0f;
    // Along the corners the crowd steers by, then straight on to the target.
    glm::vec3 at(ag->npos[0], ag->npos[1], ag->npos[2]);
    float total = 0.0f;
    for (int i = 0; i < ag->ncorners; ++i) {
        glm::vec3 c(ag->cornerVerts[i * 3], ag->cornerVerts[i * 3 + 1], ag->cornerVerts[i * 3 + 2]);
        total += glm::distance(at, c);
        at = c;
    }
    glm::vec3 target(ag->targetPos[0], ag->targetPos[1], ag->targetPos[2]);
    return total + glm::distance(at, target);
}

glm::vec3 NavAgent::velocity() const {
    if (!nav_ || index_ < 0) return glm::vec3(0.0f);
    const dtCrowdAgent* ag = nav_->crowd()->getAgent(index_);
    return glm::vec3(ag->vel[0], ag->vel[1], ag->vel[2]);
}

std::optional<glm::vec3> NavAgent::nearest_point_on_mesh(const glm::vec3& p, float max_distance) const {
    return nav_ ? nav_->nearest_point(p, max_distance) : std::nullopt;
}

bool NavAgent::warp(const glm::vec3& p) {
    auto at = nearest_point_on_mesh(p);
    if (!at) return false;
    // The object moves first because place reads its position from the object. It takes a fresh
    // crowd slot, which a full crowd refuses, hence the check on index_.
    object().set_position(*at);
    nav_->place(*this);
    return index_ >= 0;
}

}  // namespace sp
