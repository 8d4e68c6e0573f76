/*
 * Runs a soldier on two coroutines and a per-frame update. The thinking routine picks and checks a
 * target, decides the state and gives the navigation agent its orders, and the shooting routine
 * fires on its own rhythm while that state is Attack. The frame update only turns the body, plays
 * footsteps and sets the animation from what the last think left behind. They share state, target,
 * targetVisible and lastSeenTargetPos, which outside calls such as Alert and Hear may also change
 * between thinks. Enabling starts both routines, and disabling or Reset stops them.
 */
#include "framework/soldier_brain.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/audio_source.h"
#include "engine/audio/clip_library.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_world.h"
#include "engine/physics/physics_world.h"
#include "framework/animator.h"
#include "framework/camera_rig.h"
#include "framework/gunfire.h"
#include "framework/hit.h"
#include "framework/player_controller.h"
#include "framework/player_movement.h"
#include "framework/soldier_registry.h"
#include "framework/trace.h"

namespace sp::fw {

const char* brain_state_name(BrainState s) {
    switch (s) {
        case BrainState::Idle: return "idle";
        case BrainState::Patrol: return "patrol";
        case BrainState::Follow: return "follow";
        case BrainState::Chase: return "chase";
        case BrainState::Attack: return "attack";
        case BrainState::Search: return "search";
    }
    return "?";
}

// The gun is held as a plain Component, so the cast yields null both for an empty reference and
// for a component that is no Gunfire. Callers must test the result.
Gunfire* SoldierBrain::gunfire() const { return dynamic_cast<Gunfire*>(gun.get()); }

glm::vec3 SoldierBrain::eye() const { return object().position() + glm::vec3(0.0f, eyeHeight, 0.0f); }

PlayerController* SoldierBrain::player() const {
    return playerTransform ? playerTransform->get_in_parent<PlayerController>() : nullptr;
}

// Being hidden counts as being dead. A player object with no PlayerController above it counts as
// alive for as long as it is shown.
bool SoldierBrain::player_alive() const {
    PlayerController* p = player();
    return playerTransform && playerTransform->shown() && (!p || !p->dead());
}

// The target may be a child of the player's root, so this asks whether it is part of the player
// instead of comparing the two pointers.
bool SoldierBrain::targetIsPlayer() const {
    return target && playerTransform && is_part_of(target.get(), playerTransform.get());
}

// Each reference is looked up only if it is still empty, so one assigned beforehand wins. The
// player's root comes from the main camera rig first and from a search by name only if that fails,
// and playerObj copies the result, so it has to come after both.
void SoldierBrain::on_create() {
    Object& o = object();
    if (!animator) animator = o.get_in_children<Animator>(true);
    // The state the brain sets every frame gets its slot now, while the soldier is being built.
    if (animator) animator->SetInteger("AnimState", 0);
    if (!agent) agent = o.get<NavAgent>();
    if (!gun)
        for (auto& c : o.components())
            if (dynamic_cast<Gunfire*>(c.get())) {
                gun = c.get();
                break;
            }
    if (!health)
        if (auto* d = o.get<Damageable>()) health = dynamic_cast<Component*>(d);
    if (!playerTransform)
        if (CameraRig* rig = CameraRig::main(world())) playerTransform = rig->playerObj;
    if (!playerTransform) playerTransform = world().find_any("FPS Player");
    if (!playerObj) playerObj = playerTransform;
    if (!registry) registry = SoldierRegistry::of(world());
    stepClip_ = ClipLibrary::standard().find("footstep");
    shoutClip_ = ClipLibrary::standard().find("shout");
    // Sized while the soldier is being built, so its first search in play allocates nothing.
    constexpr std::size_t kSearchCapacity = 32;
    others_.reserve(kSearchCapacity);
    constexpr std::size_t kMaxPatrolPoints = 4;
    patrolRoute.reserve(kMaxPatrolPoints);
    // Taken as the soldier is created, these two values are what Reset puts back; later changes to
    // the public fields don't alter them.
    builtEyeHeight_ = targetEyeHeight;
    builtHuntPlayer_ = huntPlayer;
}

// The picked route, its post and patrolPicked_ are left alone, so a reset soldier walks the same
// beat again from its first point instead of drawing a new one.
void SoldierBrain::Reset() {
    StopRoutines();
    ClearTarget();
    lastSeenTargetPos = glm::vec3(0.0f);
    targetEyeHeight = builtEyeHeight_;
    huntPlayer = builtHuntPlayer_;
    damaged = false;
    playerAttacked = false;
    attackedTime = -100.0f;
    playerIsBehind = false;
    lastSeenTime = -1.0e9;
    fireCalls = 0;
    patrolIndex_ = 0;
    patrolWaitUntil_ = 0.0;
    searchUntil_ = -1.0;
    patrolStartAt_ = 0.0;
    nextStrafe_ = 0.0;
    strafing_ = false;
    stepLeft_ = 0.0f;
    if (animator) {
        animator->SetInteger("AnimState", 0);
        animator->ResetTriggers();
    }
}

void SoldierBrain::on_enable() {
    if (registry) registry->Register(*this);
    // The agent is the brain's legs: they stop and start together.
    if (agent) agent->set_enabled(true);
    // Without this flag, enabling an already running soldier would start a second pair of loops,
    // and he would think and fire twice as often.
    if (!routinesRunning_) {
        routinesRunning_ = true;
        start_routine(think());
        start_routine(shoot());
    }
}

// The routines stop first because StopRoutines halts the agent, and halt does nothing once the
// agent is disabled.
void SoldierBrain::on_disable() {
    StopRoutines();
    if (agent) agent->set_enabled(false);
}

// Disabling does not unregister, so a disabled soldier stays in the registry until here. That is
// why the loops over other soldiers check active_and_enabled themselves.
void SoldierBrain::on_destroy() {
    if (registry) registry->Unregister(*this);
    if (spawner) spawner->Unregister(*this);
}

void SoldierBrain::StopRoutines() {
    stop_all_routines();
    routinesRunning_ = false;
    halt();
    state = BrainState::Idle;
}

// Clearing knownTarget_ too means that the same foe, if chosen again, counts as new and has its
// position and time recorded afresh. The last seen position and time stay as they were.
void SoldierBrain::ClearTarget() {
    target.reset();
    targetBrain.reset();
    knownTarget_.reset();
    targetVisible = false;
}

// A different foe is ignored while the present one is in view; an alert about the same foe
// refreshes his position. For a soldier foe targetBrain stays empty only until the next
// validate_target, which finds it and replaces the eye height with that soldier's own.
void SoldierBrain::Alert(Object& foe, float foeEyeHeight) {
    if (target && target.get() != &foe && targetVisible) return;
    target = &foe;
    targetBrain.reset();
    targetEyeHeight = foeEyeHeight;
    // Marking the foe as known stops validate_target from treating it as a new target and
    // overwriting the position and time set here.
    knownTarget_ = target;
    lastSeenTargetPos = foe.position();
    lastSeenTime = world().time().time;
    if (state == BrainState::Idle || state == BrainState::Patrol || state == BrainState::Follow ||
        state == BrainState::Search) {
        // Acting at once saves waiting up to a whole thinkInterval for the next think. A soldier
        // in Chase or Attack simply picks up the new position at that think.
        state = BrainState::Chase;
        move();
    }
    WarnGroup(foe.position());
}

void SoldierBrain::Hear(const glm::vec3& from) {
    if (!listens || !active_and_enabled()) return;
    if (target && targetVisible) return;
    double now = world().time().time;
    if (target) {
        // Hunting a foe he has lost: the noise tells him where it is now.
        lastSeenTargetPos = from;
        lastSeenTime = now;
        return;
    }
    searchPoint = from;
    // A further noise during a search moves the point and extends the deadline, but does not
    // restart the pause for turning.
    if (state != BrainState::Search) {
        // He stops to turn toward the noise first; on_frame does the turning.
        searchStart_ = now;
        state = BrainState::Search;
        halt();
    }
    searchUntil_ = now + searchTime;
}

// The group is the set of soldiers under the same parent object and of the same faction. Hear does
// not call back into this, so a warning goes one step and is not passed on from comrade to
// comrade.
void SoldierBrain::WarnGroup(const glm::vec3& foeAt) {
    if (!registry) return;
    const Object* group = object().parent();
    const glm::vec3 me = object().position();
    for (const Ref<SoldierBrain>& r : registry->Npcs) {
        SoldierBrain* b = r.get();
        if (!b || b == this || b->factionNum != factionNum || b->object().parent() != group) continue;
        if (glm::distance(b->object().position(), me) > warnRadius) continue;
        b->Hear(foeAt);
    }
}

// If the navigation mesh is not there yet, pick_patrol returns with patrolPicked_ still false and
// think_once tries again.
void SoldierBrain::on_start() {
    if (patrolRadius > 0.0f && patrolPoints.empty() && !patrolPicked_) pick_patrol();
}

void SoldierBrain::pick_patrol() {
    const NavWorld* nav = NavWorld::of(world());
    // The scene's mesh is built once the scene is; until then the beat waits.
    if (nav && !nav->has_mesh()) return;
    // Set before any point is found, so the pick happens once. If every candidate fails, the route
    // stays empty and the soldier has no beat of his own.
    patrolPicked_ = true;
    post = object().position();
    patrolRoute.clear();
    Random& rnd = world().random();
    const int count = rnd.range(2, 5);
    const float base = rnd.range(0.0f, glm::two_pi<float>());
    // Keeps the range valid when patrolRadius is below the minimum: a radius of 3 with a minimum
    // of 4 gives a distance of exactly 3.
    const float lo = std::min(patrolRadiusMin, patrolRadius);
    for (int i = 0; i < count; ++i) {
        // Spread round the post so the walk covers ground; a point inside a building or the
        // water is tried again nearer the post.
        float angle = base + glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(count) + rnd.range(-0.25f, 0.25f);
        float radius = rnd.range(lo, patrolRadius);
        // A start of 10 units is tried at 10, then 7, then 4.9 along the same angle. After three
        // failures the point is dropped, so the route may hold fewer than count points.
        for (int attempt = 0; attempt < 3; ++attempt, radius *= 0.7f) {
            glm::vec3 p = post + glm::vec3(std::sin(angle), 0.0f, std::cos(angle)) * radius;
            std::optional<glm::vec3> on_mesh = nav ? nav->nearest_point(p, 1.0f) : std::optional<glm::vec3>(p);
            if (!on_mesh) continue;
            // Snapping to the mesh can move the point outward, so its level distance from the post
            // is checked again with one unit of slack.
            glm::vec3 flat = *on_mesh - post;
            flat.y = 0.0f;
            if (glm::length(flat) > patrolRadius + 1.0f) continue;
            // Only ground he can walk to from his post (not the floor inside a closed building).
            if (nav && !nav->reachable(post, *on_mesh)) continue;
            patrolRoute.push_back(*on_mesh);
            break;
        }
    }
    // A lone point makes a walk there and back.
    if (patrolRoute.size() == 1) patrolRoute.push_back(post);
    // Soldiers of a group set off one after another, not all on the same frame.
    patrolStartAt_ = world().time().time + rnd.range(0.0f, patrolPause);
}

Routine SoldierBrain::think() {
    // Soldiers built together should not all think on the same frame.
    co_await seconds(world().random().range(0.0f, thinkInterval));
    // The loop has no exit of its own; it ends when StopRoutines stops the soldier's routines.
    for (;;) {
        think_once();
        co_await seconds(thinkInterval);
    }
}

// The wait comes first and is drawn anew each round. A round that fails a check below is skipped
// and costs another full wait, so the gun does not fire the instant a target comes into view.
Routine SoldierBrain::shoot() {
    for (;;) {
        co_await seconds(world().random().range(fireIntervalMin, fireIntervalMax));
        if (state != BrainState::Attack || !targetVisible || !target) continue;
        if (!facing(lastSeenTargetPos, aimAngle)) continue;
        if (Gunfire* g = gunfire()) {
            ++fireCalls;
            g->Fire();
        }
    }
}

// With the default eyeHeight of 1.6, the aim at a soldier is 1.2 above his feet. For the player
// the bare position is returned, and think_once adds targetEyeHeight itself when it tests the line
// of sight.
glm::vec3 SoldierBrain::aim_point(const Object& t, const SoldierBrain* b) const {
    // Shots at a soldier aim at its chest; shots at the player add the target eye height.
    if (b) return t.position() + glm::vec3(0.0f, b->eyeHeight * 0.75f, 0.0f);
    return t.position();
}

// Other code may write target directly, so it is checked before use. The order matters: destroyed
// or hidden objects go first, then the soldier behind a bare object is found, and only then can
// his being disabled be tested.
void SoldierBrain::validate_target() {
    if (target && (target->destroyed() || !target->shown())) ClearTarget();
    if (target && !targetBrain && !targetIsPlayer()) {
        // A target handed over as a bare transform: find the soldier it belongs to.
        SoldierBrain* b = target->get_in_parent<SoldierBrain>();
        if (!b) b = target->get_in_children<SoldierBrain>();
        if (b && b != this) {
            targetBrain = b;
            targetEyeHeight = b->eyeHeight;
        }
    }
    if (targetBrain && !targetBrain->active_and_enabled()) ClearTarget();
    if (target && targetIsPlayer() && !player_alive()) ClearTarget();
    // A target cleared above leaves both references null, so nothing happens here. The two differ
    // after search, hunting or outside code has set a new target.
    if (target.get() != knownTarget_.get()) {
        // A new target: where it stands now is known, whoever chose it.
        knownTarget_ = target;
        if (target) {
            lastSeenTargetPos = aim_point(*target, targetBrain.get());
            lastSeenTime = world().time().time;
        }
    }
}

// Keeps the nearest foe that passes every test. The player is offered first and a later candidate
// must be strictly nearer, so he wins a tie.
void SoldierBrain::search() {
    double bestD = std::numeric_limits<double>::infinity();
    Object* best = nullptr;
    SoldierBrain* bestBrain = nullptr;
    glm::vec3 me = object().position();
    auto consider = [&](Object& t, SoldierBrain* b, const glm::vec3& point) {
        float d = glm::distance(me, t.position());
        // The cheap distance and angle tests come before the ray cast. With a fieldOfView of 150 a
        // foe must be within 75 degrees of straight ahead, unless he is inside hearingRange; even
        // then the line of sight must be clear.
        if (d > sightRange || d >= bestD) return;
        if (d > hearingRange && !facing(point, fieldOfView * 0.5f)) return;
        if (!CanSee(t, point)) return;
        bestD = d;
        best = &t;
        bestBrain = b;
    };
    if (factionNum != kPlayerFaction && player_alive())
        consider(*playerTransform, nullptr, playerTransform->position() + glm::vec3(0.0f, player_eye_height(), 0.0f));
    if (registry) registry->Live(others_);
    else world().find_components(others_);
    for (SoldierBrain* b : others_)
        if (b != this && b->factionNum != factionNum && b->active_and_enabled())
            consider(b->object(), b, aim_point(b->object(), b));
    if (!best) return;
    target = best;
    targetBrain = bestBrain;
    targetEyeHeight = bestBrain ? bestBrain->eyeHeight : player_eye_height();
}

// A standHeight of 1.8 gives 0.45, the same as the fallback used when there is no controller or
// movement component.
float SoldierBrain::player_eye_height() const {
    // A quarter of the body's height above its middle, as retaliation aims too.
    PlayerController* p = player();
    return p && p->movement ? p->movement->standHeight * 0.25f : 0.45f;
}

// Without a physics world nothing is seen. The ray runs 0.5 past the point: at a distance of 10, a
// wall at 9 blocks the view, while one hit at 10.2 lies behind the point and does not.
bool SoldierBrain::CanSee(const Object& other, const glm::vec3& point) const {
    if (!PhysicsWorld::of(world())) return false;
    glm::vec3 from = eye();
    glm::vec3 to = point - from;
    float len = glm::length(to);
    if (len < 1e-4f) return true;
    auto h = nearest_hit_outside(world(), object(), from, to / len, len + 0.5f, searchMask);
    // Blocked only by something other than the target that stands nearer than the point.
    return !h || is_part_of(h->object, &other) || h->distance >= len;
}

// Compares headings on the level only, and degrees is the limit to either side, not the whole
// cone. The cosine shrinks as the angle grows, hence the >=: for 20 degrees it must be at least
// about 0.94. A point straight above or below counts as faced, which also avoids normalizing a
// zero vector.
bool SoldierBrain::facing(const glm::vec3& point, float degrees) const {
    glm::vec3 to = point - object().position();
    to.y = 0.0f;
    if (glm::length(to) < 1e-3f) return true;
    glm::vec3 fwd = object().forward();
    fwd.y = 0.0f;
    if (glm::length(fwd) < 1e-3f) return true;
    float c = glm::dot(glm::normalize(fwd), glm::normalize(to));
    return c >= std::cos(glm::radians(degrees));
}

void SoldierBrain::think_once() {
    if (patrolRadius > 0.0f && patrolPoints.empty() && !patrolPicked_) pick_patrol();
    validate_target();
    // Hunting replaces even a soldier target with the player. Since the target is then already
    // set, search is skipped, and with it the shout and the warning in on_spotted.
    if (huntPlayer && player_alive() && !targetIsPlayer()) {
        target = playerTransform;
        targetBrain.reset();
        targetEyeHeight = player_eye_height();
        validate_target();
    }
    if (!target) {
        search();
        validate_target();
        if (target && targetIsPlayer()) on_spotted();
    }
    validate_target();
    targetVisible = false;
    double now = world().time().time;
    if (target) {
        glm::vec3 point = aim_point(*target, targetBrain.get());
        glm::vec3 sight = targetBrain ? point : point + glm::vec3(0.0f, targetEyeHeight, 0.0f);
        // A held target is kept further out than a new one is noticed: with a sightRange of 40,
        // search finds foes up to 40 away and they stay visible up to 60. Facing is not asked for
        // here.
        targetVisible = glm::distance(object().position(), target->position()) <= sightRange * 1.5f && CanSee(*target, sight);
        if (targetVisible) {
            lastSeenTargetPos = point;
            // At 20 units with an error of 0.05 per metre, r is 1, so the position is off by up to
            // 1 on each level axis and about 0.33 in height. Turning, the firing check and
            // sidesteps all use this shifted position.
            if (!targetBrain && aimErrorPerMetre > 0.0f) {
                Random& rnd = world().random();
                float r = glm::distance(eye(), point) * aimErrorPerMetre;
                lastSeenTargetPos += glm::vec3(rnd.range(-r, r), rnd.range(-r, r) / 3.0f, rnd.range(-r, r));
            }
            lastSeenTime = now;
        } else if (!huntPlayer && !damaged && now - lastSeenTime > loseTargetTime) {
            // Reached when the target has been out of sight for longer than loseTargetTime. A
            // soldier who hunts the player, or whose damaged flag is set, does not give up this
            // way.
            ClearTarget();
        }
    }
    const BrainState before = state;
    if (target) {
        float d = glm::distance(object().position(), target->position());
        // A foe in view but beyond attackRange is still chased, as is one in range but hidden.
        // Having a target also cancels any search, so losing it later does not bring the old
        // search back.
        state = targetVisible && d <= attackRange ? BrainState::Attack : BrainState::Chase;
        searchUntil_ = -1.0;
    } else if (now < searchUntil_) {
        state = BrainState::Search;
    } else if (followPoint) {
        state = BrainState::Follow;
    } else if (!patrolPoints.empty() || !patrolRoute.empty()) {
        state = BrainState::Patrol;
    } else {
        state = BrainState::Idle;
    }
    if (state == BrainState::Attack && before != BrainState::Attack && strafeMax > 0.0f) {
        // The first step aside comes after his first burst, not before it.
        strafing_ = false;
        // With the default intervals of 1.4 to 2.6 seconds, the first sidestep is due 0.7 to 1.3
        // seconds after the attack begins.
        nextStrafe_ = now + world().random().range(strafeIntervalMin, strafeIntervalMax) * 0.5f;
    }
    move();
}

void SoldierBrain::on_spotted() {
    if (voice && shoutClip_) {
        voice->play_one_shot(shoutClip_);
        ++shouts;
    }
    // The group is warned even when there is no voice or clip to shout with.
    WarnGroup(playerTransform ? playerTransform->position() : lastSeenTargetPos);
}

// The next step is scheduled before any early return, so a failed attempt waits a full interval
// instead of trying again at every think.
void SoldierBrain::strafe(const glm::vec3& foe) {
    NavAgent* a = agent.get();
    glm::vec3 me = object().position();
    glm::vec3 to = foe - me;
    to.y = 0.0f;
    Random& rnd = world().random();
    nextStrafe_ = world().time().time + rnd.range(strafeIntervalMin, strafeIntervalMax);
    if (!a || !a->enabled() || glm::length(to) < 1e-3f) return;
    glm::vec3 dir = glm::normalize(to);
    // A quarter turn on the level: facing (0, 0, 1) gives the side (1, 0, 0).
    glm::vec3 side(dir.z, 0.0f, -dir.x);
    const float dist = rnd.range(strafeMin, strafeMax);
    const NavWorld* nav = NavWorld::of(world());
    PhysicsWorld* physics = PhysicsWorld::of(world());
    std::optional<glm::vec3> best;
    bool bestCovered = false;
    float bestSign = strafeSide_;
    // The preferred side is tried first. The other one replaces it only if it has cover and the
    // first has not, or if the first was unreachable.
    for (float sign : {strafeSide_, -strafeSide_}) {
        glm::vec3 p = me + side * (sign * dist);
        std::optional<glm::vec3> on_mesh = nav ? nav->nearest_point(p, 1.0f) : std::optional<glm::vec3>(p);
        if (!on_mesh || (nav && !nav->reachable(me, *on_mesh))) continue;
        // Cover: something solid between the spot, at waist height, and the foe.
        bool covered = false;
        if (physics) {
            glm::vec3 from = *on_mesh + glm::vec3(0.0f, 0.9f, 0.0f);
            glm::vec3 ray = foe - from;
            float len = glm::length(ray);
            if (len > 1e-3f) covered = physics->raycast(from, ray / len, len, mask_of({Layer::Props})).has_value();
        }
        if (!best || (covered && !bestCovered)) {
            best = on_mesh;
            bestCovered = covered;
            bestSign = sign;
        }
    }
    if (!best) return;
    walk_to(*best, walkSpeed);
    // Must follow walk_to, which switches the agent's own turning back on.
    a->update_rotation = false;  // he keeps facing the foe while he steps
    strafeGoal_ = *best;
    strafing_ = true;
    // The next sidestep prefers the opposite side, so he paces to and fro instead of drifting one
    // way.
    strafeSide_ = -bestSign;
}

// Resume undoes an earlier halt. The destination is set again only when it has moved by more than
// 0.5, so repeated calls from each think don't ask for a new path to nearly the same place.
void SoldierBrain::walk_to(const glm::vec3& p, float speed) {
    NavAgent* a = agent.get();
    if (!a || !a->enabled()) return;
    a->update_rotation = true;
    a->set_speed(speed);
    a->resume();
    if (!a->destination() || glm::distance(*a->destination(), p) > 0.5f) a->set_destination(p);
}

// Also reached from Reset and StopRoutines, when the agent may be missing, disabled or off the
// mesh; then it does nothing.
void SoldierBrain::halt() {
    if (NavAgent* a = agent.get(); a && a->enabled() && a->on_mesh()) a->stop();
}

// Turns the current state into orders for the agent. It runs once per think, and at once from
// Alert, not every frame, so arrivals are noticed up to a thinkInterval late.
void SoldierBrain::move() {
    double now = world().time().time;
    switch (state) {
        case BrainState::Attack: {
            if (strafing_) {
                glm::vec3 flat = strafeGoal_ - object().position();
                flat.y = 0.0f;
                if (glm::length(flat) < 0.6f) strafing_ = false;
            }
            // strafe sets strafing_ only if it found a spot, so the halt below must test the flag
            // after this call. The agent's own turning is then switched off because on_frame turns
            // him toward the foe.
            if (!strafing_ && now >= nextStrafe_ && strafeMax > 0.0f) strafe(lastSeenTargetPos);
            if (!strafing_) halt();
            if (NavAgent* a = agent.get()) a->update_rotation = false;
            break;
        }
        case BrainState::Search: {
            // Within 2 units of the point he stands still, and the search lasts until think_once
            // finds searchUntil_ past. While he stands, on_frame keeps turning him toward the
            // point.
            glm::vec3 flat = searchPoint - object().position();
            flat.y = 0.0f;
            // A second to face the noise, then he goes to look.
            if (now - searchStart_ < 1.0 && !facing(searchPoint, 15.0f)) halt();
            else if (glm::length(flat) > 2.0f) walk_to(searchPoint, runSpeed);
            else halt();
            break;
        }
        case BrainState::Chase:
            // A hunter is led to where the player really is, seen or not; anyone else runs to the
            // last known position.
            walk_to(huntPlayer && targetIsPlayer() ? target->position() : lastSeenTargetPos, runSpeed);
            break;
        case BrainState::Follow:
            if (glm::distance(object().position(), *followPoint) > followSlack) walk_to(*followPoint, runSpeed);
            else halt();
            break;
        case BrainState::Patrol: {
            // Dead references must go before a point is dereferenced below. The index only grows
            // and is wrapped by the modulo, so it stays valid when the list shrinks. Points given
            // from outside take precedence over the picked route.
            std::erase_if(patrolPoints, [](const Ref<Object>& p) { return !p; });
            if (patrolPoints.empty() && patrolRoute.empty()) break;
            glm::vec3 goal = patrolPoints.empty() ? patrolRoute[patrolIndex_ % patrolRoute.size()]
                                                  : patrolPoints[patrolIndex_ % patrolPoints.size()]->position();
            glm::vec3 flat = goal - object().position();
            flat.y = 0.0f;
            const bool own_beat = patrolPoints.empty();
            if (own_beat && now < patrolStartAt_) {
                halt();
                break;
            }
            // A patrolWaitUntil_ of 0 means the wait has not begun. With a patrolPause of 2 he
            // stays 1.5 to 2.5 seconds at a point of his own and 2 seconds at a given one, then
            // the index moves on.
            if (glm::length(flat) < 1.0f) {
                // On his own beat he lingers a varied while at each point, looking round.
                if (patrolWaitUntil_ <= 0.0)
                    patrolWaitUntil_ = now + (own_beat ? world().random().range(0.75f, 1.25f) : 1.0f) * patrolPause;
                halt();
                if (now >= patrolWaitUntil_) {
                    patrolWaitUntil_ = 0.0;
                    ++patrolIndex_;
                }
            } else {
                walk_to(goal, walkSpeed);
            }
            break;
        }
        case BrainState::Idle:
            halt();
            break;
    }
}

void SoldierBrain::turn_toward(const glm::vec3& point, float dt) {
    glm::vec3 to = point - object().position();
    to.y = 0.0f;
    if (glm::length(to) <= 1e-3f) return;
    glm::vec3 fwd = object().forward();
    float want = glm::degrees(std::atan2(to.x, to.z));
    float have = glm::degrees(std::atan2(fwd.x, fwd.z));
    // Wraps the difference to the shorter way round: from -170 to 170 degrees is 340, which
    // becomes -20. At a turnSpeed of 300 and a frame of 0.02 seconds, the clamp then allows 6
    // degrees.
    float diff = std::remainder(want - have, 360.0f);
    float turn = std::clamp(diff, -turnSpeed * dt, turnSpeed * dt);
    object().rotate({0.0f, 1.0f, 0.0f}, turn, Space::World);
}

// The agent is dereferenced without a test below, so walking must be true only when there is one,
// as on_frame ensures.
void SoldierBrain::step_sounds(float dt, bool walking) {
    NavAgent* a = agent.get();
    if (!walking || !voice || !stepClip_ || !playerTransform) {
        // Zeroing the timer makes the first step sound as soon as he walks again.
        stepLeft_ = 0.0f;
        return;
    }
    stepLeft_ -= dt;
    if (stepLeft_ > 0.0f) return;
    // Running shortens the default interval of 0.5 to 0.325 seconds. The timer is reset before the
    // range check, so the rhythm goes on while the player is too far away to hear it.
    stepLeft_ = a->speed() > walkSpeed ? stepInterval * 0.65f : stepInterval;
    glm::vec3 d = playerTransform->position() - object().position();
    if (glm::dot(d, d) > footstepRange * footstepRange) return;
    voice->play_one_shot(stepClip_, 0.6f);
    ++footsteps;
}

void SoldierBrain::on_frame() {
    float dt = world().time().delta;
    // No time has passed, so there is nothing to turn or count down.
    if (dt <= 0.0f) return;
    if (state == BrainState::Attack && target) {
        turn_toward(lastSeenTargetPos, dt);
    }
    // Whether his legs are walking, asked once a frame (it adds up the corners ahead).
    NavAgent* a = agent.get();
    const bool moving = a && a->has_path() && !a->is_stopped();
    if (state == BrainState::Search && !moving) turn_toward(searchPoint, dt);
    step_sounds(dt, moving && a->enabled());
    playerIsBehind = false;
    if (playerTransform && playerTransform->shown()) {
        glm::vec3 to = playerTransform->position() - object().position();
        to.y = 0.0f;
        float d = glm::length(to);
        // The lower limit on d is tested before the division by it. A negative dot product puts
        // the player more than 90 degrees off the soldier's forward direction.
        playerIsBehind = d < behindDistance && d > 1e-3f && glm::dot(object().forward(), to / d) < 0.0f;
    }
    if (Animator* anim = animator.get(); anim && anim->enabled()) {
        // The animator's values are 0 for standing, 1 for walking, 2 for running and 3 for
        // attacking. Attack comes first, so a sidestep keeps the value 3 although the agent is
        // moving.
        int s = 0;
        if (state == BrainState::Attack) s = 3;
        else if (moving) s = a->speed() > walkSpeed ? 2 : 1;
        anim->SetInteger("AnimState", s);
    }
}

}  // namespace sp::fw
