/*
 * Switches between patrol and attack, chosen each frame by fightActionFlag_. Reaching a waypoint
 * sets the flag; attack then turns, closes in and starts ShootBehaviour, with shotFlag_ preventing
 * a second salvo meanwhile. The routine runs alongside on_frame, so the helicopter keeps turning
 * and closing while rockets leave, and the routine's end clears both flags to resume the patrol.
 */
#include "aircraft/HeliBehaviour.h"

#include "aircraft/HeliRocketBehaviour.h"

#include "aircraft/strike.h"
#include "engine/core/world.h"
#include "framework/sound.h"

namespace sp::game {

namespace {
constexpr float kRotorRadiansPerSecond = 25.0f;
constexpr float kPatrolTurn = 30.0f;  // degrees per second
constexpr float kAttackTurn = 40.0f;
constexpr float kPatrolTolerance = 5.0f;
constexpr float kAttackTolerance = 3.0f;
constexpr float kScatter = 2.0f;
}  // namespace

// An index out of range or an empty reference gives the helicopter's own position, so patrol finds
// that waypoint already within reach and goes on to the next.
glm::vec3 HeliBehaviour::waypoint_at_own_height(int index) const {
    const Object* wp = index >= 0 && index < static_cast<int>(wayPoints.size()) ? wayPoints[index].get() : nullptr;
    glm::vec3 own = object().position();
    if (!wp) return own;
    glm::vec3 p = wp->position();
    return {p.x, own.y, p.z};
}

void HeliBehaviour::on_start() {
    // Either of the first two waypoints, with equal chance.
    currentIndex_ = world().random().range(0, 2);
    // With a single waypoint, a draw of 1 falls back to 0. With none, the next test fails and the
    // target stays at its initial zero.
    if (currentIndex_ >= static_cast<int>(wayPoints.size())) currentIndex_ = 0;
    if (currentIndex_ < static_cast<int>(wayPoints.size()) && wayPoints[currentIndex_])
        currentTarget_ = wayPoints[currentIndex_]->position();
}

void HeliBehaviour::on_frame() {
    float dt = world().time().delta;
    // 25 radians a second over 0.02 s is 0.5 radians, about 28.6 degrees.
    float spin = glm::degrees(kRotorRadiansPerSecond * dt);
    if (Object* p = propeller.get()) p->rotate({0, 1, 0}, spin, Space::Self);
    if (Object* p = backPropeller.get()) p->rotate({1, 0, 0}, spin, Space::Self);
    if (fightActionFlag_) attack(dt);
    else patrol(dt);
}

void HeliBehaviour::patrol(float dt) {
    if (wayPoints.empty()) return;
    Object& self = object();
    currentTarget_ = waypoint_at_own_height(currentIndex_);
    yaw_toward(self, currentTarget_, kPatrolTurn * dt, kPatrolTolerance);
    self.translate(self.forward() * dt * speed);
    if (glm::distance(self.position(), currentTarget_) < kWaypointReach) {
        // The index wraps: with three waypoints, 2 becomes (2 + 1) % 3 = 0. It is advanced before
        // the attack, so the patrol resumes toward the new waypoint.
        currentIndex_ = (currentIndex_ + 1) % static_cast<int>(wayPoints.size());
        currentTarget_ = waypoint_at_own_height(currentIndex_);
        fightActionFlag_ = true;
    }
}

void HeliBehaviour::attack(float dt) {
    Object* player = playerPos.get();
    if (!player) return;
    Object& self = object();
    glm::vec3 own = self.position();
    glm::vec3 aim(player->position().x, own.y, player->position().z);
    // Turning on the spot: no forward motion until it faces the player.
    if (yaw_toward(self, aim, kAttackTurn * dt, kAttackTolerance)) return;
    self.translate(self.forward() * dt * speed);
    glm::vec2 flat_self(self.position().x, self.position().z), flat_player(player->position().x, player->position().z);
    // The range is horizontal, so flying height does not delay the salvo.
    if (glm::distance(flat_self, flat_player) < kSalvoRange && !shotFlag_) {
        shotFlag_ = true;
        start_routine(ShootBehaviour());
    }
}

glm::vec3 HeliBehaviour::CalcRandomPos() {
    glm::vec3 p = playerPos ? playerPos->position() : object().position();
    Random& r = world().random();
    float a = r.range(-kScatter, kScatter);
    float b = r.range(-kScatter, kScatter);
    return {p.x + a, p.y, p.z + b};
}

Routine HeliBehaviour::ShootBehaviour() {
    for (int i = 0; i < kSalvoRockets; ++i) {
        // Read again for each rocket, because the helicopter moves between shots.
        glm::vec3 from = Shooot_Pos ? Shooot_Pos->position() : object().position();
        Object* rocket = nullptr;
        if (fw::ObjectPool* pool = rocketPool.get()) rocket = pool->Take(from);
        else if (!heliMissile.empty()) rocket = &world().instantiate(heliMissile, from);
        if (rocket) {
            // launch clears the strike flag; a reused rocket still marked as struck would fly on
            // without testing for hits.
            if (auto* flight = rocket->get<HeliRocketBehaviour>()) flight->launch(blastPool.get());
            rocket->look_at(CalcRandomPos());
            fw::play_at_point(world(), "rocket_launch", from, 0.7f);
        }
        ++rocketsFired_;
        // No wait follows the last rocket, so seven rockets take 6 * 0.2 = 1.2 s.
        if (i + 1 < kSalvoRockets) co_await seconds(kSalvoInterval);
    }
    fightActionFlag_ = false;
    shotFlag_ = false;
}

}  // namespace sp::game
