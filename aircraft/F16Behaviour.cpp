/*
 * Flies the jet forward each frame and lets CheckDistance decide whether it turns back for a new
 * pass or is within shooting range. Only within range does on_frame go on to pitch the nose and
 * start the missile routine. shootFlag_ holds from then until the next turn clears it, while
 * raiseUpFlag_ is cleared whenever the jet is out of range.
 */
#include "aircraft/F16Behaviour.h"

#include "aircraft/strike.h"
#include "engine/core/world.h"
#include "framework/sound.h"

namespace sp::game {

namespace {
constexpr float kPitchRate = 0.3f;  // degrees per unit of speed and second
constexpr float kFirstLaunch = 1.0f;
constexpr float kAimStep = 0.7f;
constexpr float kRoutineTail = 2.0f;
}  // namespace

// Leaves height out of the distances. With no player it gives the jet's own position, so they come
// out as 0.
glm::vec3 F16Behaviour::player_at_own_height() const {
    glm::vec3 own = object().position();
    if (!playerPos) return own;
    glm::vec3 p = playerPos->position();
    return {p.x, own.y, p.z};
}

void F16Behaviour::on_start() {
    Object& self = object();
    if (playerPos) {
        self.look_at(playerPos->position());
        // Keep only the heading, so the first pass starts level.
        glm::quat q = self.rotation();
        self.set_rotation(glm::normalize(glm::quat(q.w, 0.0f, q.y, 0.0f)));
    }
    glm::vec3 p = self.position();
    self.set_position({p.x, fighter_Height, p.z});
}

void F16Behaviour::pitch(float degrees) { object().rotate({1.0f, 0.0f, 0.0f}, degrees, Space::Self); }

void F16Behaviour::on_frame() {
    Object& self = object();
    float dt = world().time().delta;
    self.translate(self.forward() * dt * speed);
    CheckDistance();
    if (!shootRangeReachedFlag_) return;
    float hd = glm::distance(self.position(), player_at_own_height());
    float step = dt * speed * kPitchRate;
    // A positive step lowers the nose, 6 degrees a second at speed 20. In the first frame below 40
    // while more than 15 away, the two blocks cancel out and raiseUpFlag_ is set; in later frames
    // below 40 both pull up, by two steps in all.
    if (hd > kDiveDistance && !raiseUpFlag_) {
        pitch(step);
    } else if (self.position().y <= kPullUpHeight) {
        raiseUpFlag_ = true;
        pitch(-step);
    } else {
        pitch(step);
    }
    if (self.position().y < kPullUpHeight) {
        raiseUpFlag_ = true;
        pitch(-step);
    }
    if (!shootFlag_) {
        aim_launcher();
        shootFlag_ = true;
        start_routine(LaunchMissile());
    }
}

void F16Behaviour::CheckDistance() {
    Object& self = object();
    glm::vec3 a = player_at_own_height();
    // Flying away means heading along the line from the player himself to the jet, height and all.
    glm::vec3 away = self.position() - (playerPos ? playerPos->position() : a);
    // The angle keeps one turn from repeating: just after it the jet is still beyond limitDistance
    // but faces the player, near 180 degrees, so it flies in instead of turning and counting a
    // pass each frame.
    if (glm::distance(self.position(), a) > limitDistance && angle_between(self.forward(), away) < 90.0f) {
        self.look_at(a);
        glm::vec3 p = self.position();
        self.set_position({p.x, fighter_Height, p.z});
        shootFlag_ = false;
        ++passes_;
        fw::play_at_point(world(), "jet_whoosh", self.position(), 0.8f);
    }
    if (glm::distance(self.position(), a) < shootRange) {
        shootRangeReachedFlag_ = true;
    } else {
        shootRangeReachedFlag_ = false;
        raiseUpFlag_ = false;
    }
}

void F16Behaviour::aim_launcher() {
    if (Object* l = MissileLanuchPos.get(); l && playerPos) l->look_at(playerPos->position());
}

void F16Behaviour::launch() {
    Object* l = MissileLanuchPos.get();
    Object& from = l ? *l : object();
    Object* missile = nullptr;
    if (fw::ObjectPool* pool = missilePool.get()) missile = pool->Take(from.position(), from.rotation());
    else if (!bullet_MiniRocket.empty()) missile = &world().instantiate(bullet_MiniRocket, from.position(), from.rotation());
    if (missile) fw::play_at_point(world(), "rocket_launch", from.position());
    ++missilesFired_;
}

// Fires 1.0 s and 2.4 s after the start; the aims between and after keep the launcher on a moving
// player.
Routine F16Behaviour::LaunchMissile() {
    co_await seconds(kFirstLaunch);
    aim_launcher();
    launch();
    co_await seconds(kAimStep);
    aim_launcher();
    co_await seconds(kAimStep);
    aim_launcher();
    launch();
    co_await seconds(kAimStep);
    aim_launcher();
    co_await seconds(kRoutineTail);
}

}  // namespace sp::game
