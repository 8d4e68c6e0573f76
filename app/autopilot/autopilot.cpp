/*
 * Plays the mission by writing movement axes and look deltas ahead of each frame. before_frame
 * counts the rounds already fired, gives up the axes when there is nothing to play, gets past the
 * briefing, then picks a target, decides whether to advance, and aims and moves. The walking
 * direction comes from an invisible guide agent that follows the navigation mesh ahead of the
 * player. Sight results, the guide, the progress clock and the side-step state persist between
 * frames, and much of that is dropped when a scene unloads.
 */
#include "app/autopilot/autopilot.h"


#include <algorithm>
#include <cmath>
#include <limits>

#include "aircraft/SmoothMouseLook.h"
#include "app/autopilot/autopilot_tdm.h"
#include "combat/CharacterDamage.h"
#include "combat/EnemyDamage.h"
#include "combat/hierarchy.h"
#include "engine/core/log.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_world.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/widgets.h"
#include "framework/camera_rig.h"
#include "framework/player_controller.h"
#include "framework/player_input.h"
#include "framework/player_movement.h"
#include "framework/weapon_behaviour.h"
#include "mission/GameController.h"
#include "names/layers.h"
#include "names/tags.h"

namespace sp::app {

namespace {
constexpr float kGuideSpeed = 7.5f;
constexpr float kProgressStep = 1.0f;
constexpr float kSideStepTime = 0.8f;
constexpr float kChestHeight = 1.2f;

glm::vec3 flat(glm::vec3 v) {
    v.y = 0.0f;
    return v;
}

// Where a player aims at an enemy: a soldier's chest, anything else's middle.
glm::vec3 aim_point(Object& enemy) {
    // The checks run from the most precise point to the least: a named child gives its real
    // position, and the fixed chest height serves characters without one.
    if (Object* chest = enemy.find_child("Chest")) return chest->position();
    if (Object* body = enemy.find_child("Body")) return body->position();  // a squad soldier
    if (enemy.get<game::CharacterDamage>()) return enemy.position() + glm::vec3(0.0f, kChestHeight, 0.0f);
    return enemy.position();
}

// Soldiers first, then vehicles, each in creation order, read off the world's registries.
void live_enemies(World& world, std::vector<Object*>& out) {
    out.clear();
    // A team match has its own listing, which replaces both registry passes below.
    if (auto* gc = game::GameController::instance.get(); gc && gc->isTDM) return tdm_live_enemies(world, out);
    world.for_each_component<game::CharacterDamage>([&](game::CharacterDamage& cd) {
        if (!cd.ragdollActive && cd.hitPoints > 0.0f && !cd.object().compare_tag(tags::OtherPlayers))
            out.push_back(&cd.object());
    });
    world.for_each_component<game::EnemyDamage>([&](game::EnemyDamage& e) {
        if (!e.dead()) out.push_back(&e.object());
    });
}

// Where the view points on screen: yaw and pitch in degrees.
glm::vec2 view_angles(const Object& camera) {
    glm::vec3 f = camera.forward();
    // Yaw is 0 along +z and grows toward +x, so a forward of (1, 0, 0) gives yaw 90 and pitch 0.
    // The clamp keeps asin within its domain when rounding makes f.y exceed 1.
    return {glm::degrees(std::atan2(f.x, f.z)), glm::degrees(std::asin(std::clamp(f.y, -1.0f, 1.0f)))};
}
}  // namespace

Autopilot& Autopilot::ensure(World& world) {
    if (Autopilot* a = of(world)) return *a;
    auto pilot = std::make_unique<Autopilot>();
    pilot->sights_.reserve(kSightsReserved);
    return world.add_system(std::move(pilot));
}

// The axes are released first, while wroteAxes_ still tells whether this system set them. The `on`
// switch is left alone, so the autopilot carries on in the next scene as it was set.
void Autopilot::on_scene_unloading(World& world) {
    release(world);
    target_.reset();
    aircraft_.reset();
    guide_.reset();
    guideAgent_.reset();
    sights_.clear();
    started_ = false;
    // No real goal lies near this value, so the next walk is bound to set a fresh destination.
    guideGoal_ = glm::vec3(1e9f);
    countedWeapon_.reset();
    roundsFired_ = roundsOnSoldiers_ = 0;
}

void Autopilot::release(World& world) {
    // Axes are zeroed once, and only after move wrote them; otherwise an idle autopilot would
    // overwrite someone else's input every frame.
    if (!wroteAxes_) return;
    world.input().set_axis("Horizontal", 0.0f);
    world.input().set_axis("Vertical", 0.0f);
    world.input().set_axis("Run", 0.0f);
    wroteAxes_ = false;
}

void Autopilot::press_start(World& world) {
    game::GameController* gc = game::GameController::instance.get();
    if (!gc) return;
    if (gc->isTDM) {
        if (!gc->MultiCheck && press_tdm_start(world)) started_ = true;
        return;
    }
    if (!gc->ObjCheck) return;
    // The briefing's start control, whichever button it is.
    // A click runs game code that may add components, so the buttons are listed first.
    world.find_components(buttons_);
    // The button is recognised by the operation bound to it, not by its name or label. The search
    // returns straight after a successful click, because the game code it ran may have changed the
    // buttons being walked.
    for (auto* button : buttons_)
        for (const UiBinding& b : button->on_click)
            if (b.operation == "InitPlayerfromObj" && button->click()) {
                started_ = true;
                return;
            }
}

// The enemy is visible when the first thing the ray meets is the enemy or something inside its
// hierarchy. With no physics world nothing is visible.
bool Autopilot::can_see(World& world, fw::PlayerController& player, const glm::vec3& eye, Object& enemy) const {
    PhysicsWorld* physics = PhysicsWorld::of(world);
    if (!physics) return false;
    glm::vec3 to = aim_point(enemy) - eye;
    float d = glm::length(to);
    // An eye practically at the aim point counts as seeing it, which also avoids dividing by a
    // near-zero length.
    if (d < 1e-3f) return true;
    // The extra half unit lets the ray reach a collider lying slightly behind the aim point.
    auto hit = physics->raycast(eye, to / d, d + 0.5f, player.rayMask);
    return hit && game::is_within(hit->object, &enemy);
}

// Answers from the stored sight while it is recent: a test made in frame 100 serves up to frame
// 103, and frame 104 casts again. A newly listed enemy is tested at once.
bool Autopilot::sees(World& world, fw::PlayerController& player, const glm::vec3& eye, Object& enemy) {
    const std::uint64_t frame = world.time().frame;
    auto it = std::find_if(sights_.begin(), sights_.end(), [&](const Sight& s) { return s.enemy.get() == &enemy; });
    if (it == sights_.end()) {
        // Entries whose enemy is gone are purged when a new one arrives, which keeps the list from
        // growing with each wave. Erasing invalidates `it`, so the insert must reassign it.
        std::erase_if(sights_, [](const Sight& s) { return !s.enemy; });
        it = sights_.insert(sights_.end(), Sight{Ref<Object>(&enemy), false, 0});
    } else if (frame - it->testedFrame < kSightRetestFrames) {
        return it->seen;
    }
    it->seen = can_see(world, player, eye, enemy);
    it->testedFrame = frame;
    return it->seen;
}

// Keeps two minima over ground distance, one for visible enemies and one for any. With enemies at
// 30 (seen), 10 (hidden) and 20 (seen), the one at 20 is returned as visible; if none were seen,
// the one at 10 would be returned with `visible` false.
Object* Autopilot::pick_target(World& world, fw::PlayerController& player, const glm::vec3& eye, bool& visible) {
    Object* nearest_seen = nullptr;
    Object* nearest = nullptr;
    float seen_d = std::numeric_limits<float>::infinity(), any_d = seen_d;
    live_enemies(world, enemies_);
    for (Object* e : enemies_) {
        float d = glm::distance(flat(e->position()), flat(eye));
        if (d < any_d) {
            any_d = d;
            nearest = e;
        }
        // The distance test comes first so that no sight ray is spent on an enemy that could not
        // win anyway.
        if (d < seen_d && sees(world, player, eye, *e)) {
            seen_d = d;
            nearest_seen = e;
        }
    }
    visible = nearest_seen != nullptr;
    return visible ? nearest_seen : nearest;
}

void Autopilot::aim(World& world, fw::PlayerController& player, game::SmoothMouseLook& look, const glm::vec3& eye,
                    const glm::vec3& point) {
    // The sensitivity is a divisor below, so zero or less cannot be used.
    if (!player.input || look.sensitivityAmt <= 0.0f) return;
    glm::vec3 to = point - eye;
    float horizontal = glm::length(flat(to));
    glm::vec2 want(glm::degrees(std::atan2(to.x, to.z)), glm::degrees(std::atan2(to.y, std::max(horizontal, 1e-3f))));
    // The view eases toward where the look was sent, so each frame asks for only part of the
    // remaining turn; asking for all of it would overshoot while the view catches up.
    glm::vec2 now = view_angles(look.object());
    // delta_angle takes the short way across the seam: from 170 to -170 is 20 degrees, not -340.
    // With the default settings, 10 degrees remaining asks for 3, while 40 would ask for 12 and is
    // held to 6.
    float yaw = std::clamp(game::delta_angle(now.x, want.x) * aimGain, -maxTurnPerFrame, maxTurnPerFrame);
    float pitch = std::clamp((want.y - now.y) * aimGain, -maxTurnPerFrame, maxTurnPerFrame);
    player.input->FeedLook(yaw / look.sensitivityAmt, pitch / look.sensitivityAmt);
}

// Returns a flat direction that is not normalised. Without a navigation mesh it is the straight
// line to the goal; otherwise it points at the guide, which is kept a short way ahead on the path.
glm::vec3 Autopilot::walk_direction(World& world, const glm::vec3& feet, const glm::vec3& goal) {
    glm::vec3 direct = flat(goal - feet);
    NavWorld* nav = NavWorld::of(world);
    if (!nav || !nav->has_mesh()) return direct;
    if (!guide_) {
        Object& g = world.create("AutopilotGuide");
        set_layer(g, Layer::IgnoreRays);  // never in the way of a shot or aim ray
        g.set_position(feet);
        guideAgent_ = &g.add<NavAgent>(kGuideSpeed);
        guideAgent_->update_rotation = false;
        guide_ = &g;
        // A new agent has no destination yet, so the remembered goal is invalidated to make the
        // check below set one.
        guideGoal_ = glm::vec3(1e9f);
    }
    NavAgent& agent = *guideAgent_;
    // A goal that drifts by a unit or less keeps the current path, sparing a new path request
    // every frame for a moving enemy.
    if (glm::distance(goal, guideGoal_) > 1.0f) {
        glm::vec3 on_mesh = nav->nearest_point(goal, 4.0f).value_or(goal);
        agent.set_destination(on_mesh);
        // The goal as asked for is stored, not the point snapped to the mesh, because the next
        // call compares it with another unsnapped goal.
        guideGoal_ = goal;
    }
    float lead = glm::length(flat(guide_->position() - feet));
    // With the defaults, a guide 5 units away stops and waits, while one 13 units away is brought
    // back to the player's feet. Zeroing the lead then lets it set off again in this same call.
    if (lead > guideLeash) {
        agent.warp(feet);
        lead = 0.0f;
    }
    if (lead > guideLead) agent.stop();
    else agent.resume();
    glm::vec3 to_guide = flat(guide_->position() - feet);
    // A guide this close gives no dependable direction, so the straight line is used instead.
    return glm::length(to_guide) > 0.3f ? to_guide : direct;
}

// Projects the wanted world direction onto the camera's flat axes, since the movement axes are
// relative to the view. With the camera facing +x, a wish to go +z becomes Horizontal -1 and
// Vertical 0. A direction of no length writes zeros, which stops the player.
void Autopilot::move(World& world, fw::PlayerController& player, const glm::vec3& direction, bool run) {
    Input& in = world.input();
    glm::vec3 d = flat(direction);
    float len = glm::length(d);
    glm::vec2 axes(0.0f);
    if (len > 1e-3f) {
        d /= len;
        Object* view = &player.object();
        if (fw::CameraRig* rig = fw::CameraRig::main(world)) view = &rig->object();
        glm::vec3 fwd = flat(view->forward());
        // A camera looking straight up or down has no flat forward, so +z stands in to avoid
        // normalising a zero vector.
        fwd = glm::length(fwd) > 1e-4f ? glm::normalize(fwd) : glm::vec3(0.0f, 0.0f, 1.0f);
        glm::vec3 right(fwd.z, 0.0f, -fwd.x);
        axes = {glm::dot(d, right), glm::dot(d, fwd)};
    }
    in.set_axis("Horizontal", axes.x);
    in.set_axis("Vertical", axes.y);
    in.set_axis("Run", run ? 1.0f : 0.0f);
    wroteAxes_ = true;
}

void Autopilot::count_rounds() {
    // Looked at before each frame, so the shot of the frame before is counted once.
    fw::WeaponBehaviour* weapon = fw::WeaponBehaviour::current.get();
    // A weapon change only takes a new baseline, so shots the weapon had fired earlier are not
    // credited to the autopilot.
    if (weapon != countedWeapon_.get()) {
        countedWeapon_ = weapon;
        shotsSeen_ = weapon ? weapon->shotsFired : 0;
        return;
    }
    if (!weapon || weapon->shotsFired == shotsSeen_) return;
    roundsFired_ += weapon->shotsFired - shotsSeen_;
    shotsSeen_ = weapon->shotsFired;
    if (weapon->lastHitLayer() == layer_index(Layer::Soldiers)) ++roundsOnSoldiers_;
}

void Autopilot::before_frame(World& world) {
    // Counting comes before the early returns so that the last shots before a pause or the
    // mission's end are still included.
    count_rounds();
    if (!on || world.time().scale <= 0.0f) {
        release(world);
        return;
    }
    game::GameController* gc = game::GameController::instance.get();
    if (!gc || game::GameController::isLevelComplete || game::GameController::isGameover || gc->levelCompleted ||
        gc->levelFailed) {
        release(world);
        return;
    }
    press_start(world);
    // The two modes signal the opposite way: a team match waits until MultiCheck is set, a mission
    // waits while ObjCheck is set.
    if (gc->isTDM ? !gc->MultiCheck : gc->ObjCheck) return;
    fw::PlayerController* player = world.find_component<fw::PlayerController>();
    // Found hidden too: a camera cut hides the player's view for a moment, not the player.
    auto* look = world.find_component<game::SmoothMouseLook>(true);
    if (!player || player->dead() || !look || !player->movement) {
        release(world);
        return;
    }
    const glm::vec3 eye = look->object().position();
    const glm::vec3 feet = player->movement->feet();
    const double now = world.time().time;

    Object* target = pick_target(world, *player, eye, visible_);
    target_ = target;
    if (!target) {
        release(world);  // everyone is down: the victory is on its way
        return;
    }

    bool flying = is_aircraft(*target);
    glm::vec3 goal = flying ? AircraftTracker::ground_below(*target, feet.y) : target->position();
    float distance = glm::length(flat(goal - feet));
    // An unseen target is approached at any distance, a visible one only until it is in range. For
    // aircraft the distance is measured to the ground point below, so height does not count
    // against the range.
    bool advance = !visible_ || distance > (flying ? aircraft_.engageRange : engageRange);
    glm::vec3 direction(0.0f);
    if (advance) {
        direction = walk_direction(world, feet, goal);
        // Progress means getting more than a unit from the last recorded spot, so jittering
        // against a wall does not reset the clock.
        if (glm::distance(feet, lastProgressPos_) > kProgressStep) {
            lastProgressPos_ = feet;
            lastProgressTime_ = now;
        } else if (now - lastProgressTime_ > stuckTime) {
            // Snagged on something: step aside for a moment and let the guide start again here.
            sideStepUntil_ = now + kSideStepTime;
            // The side alternates with each attempt, so if one way is blocked the next attempt
            // tries the other.
            sideStepSign_ = -sideStepSign_;
            lastProgressTime_ = now;
            if (guideAgent_) guideAgent_->warp(feet);
        }
        if (now < sideStepUntil_) {
            glm::vec3 d = glm::length(direction) > 1e-3f ? glm::normalize(direction) : glm::vec3(0, 0, 1);
            // Mostly sideways with a little forward: for d = (0, 0, 1) and a sign of 1 the result
            // is (1, 0, 0.3). move normalises it later.
            direction = glm::vec3(d.z, 0.0f, -d.x) * sideStepSign_ + d * 0.3f;
        }
    } else {
        // Standing to shoot is not being stuck, so the clock is kept fresh; otherwise the next
        // advance could begin with a side-step.
        lastProgressPos_ = feet;
        lastProgressTime_ = now;
    }

    if (visible_) aim(world, *player, *look, eye, flying ? aircraft_.aim_point(*target, now) : aim_point(*target));
    else if (glm::length(direction) > 1e-3f) aim(world, *player, *look, eye, eye + glm::normalize(direction) * 10.0f);
    move(world, *player, direction, advance && !visible_);
}

}  // namespace sp::app
