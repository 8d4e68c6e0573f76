#pragma once
// The autopilot: a bot that plays a mission the way a player would, through the player's input
// only. Every frame it picks the nearest live enemy it can see (or, seeing none, the nearest
// live enemy), turns the view toward it with look deltas, and walks there on the navigation mesh
// with the movement axes, running while nothing is in sight; autofire does the shooting. It
// presses the briefing's start control, and stops once the mission is won or lost.

#include <glm/glm.hpp>
#include <vector>

#include "app/autopilot/aircraft_targeting.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace sp {
class Button;
class NavAgent;
}
namespace sp::fw {
class PlayerController;
}
namespace sp::game {
class SmoothMouseLook;
}

namespace sp::app {

class Autopilot : public WorldSystem {
public:
    // Turn and walk settings.
    float maxTurnPerFrame = 6.0f;   // degrees of view per frame
    float aimGain = 0.3f;           // share of the remaining turn asked for each frame
    float engageRange = 22.0f;      // stands and shoots from this near a visible enemy
    float guideLead = 4.0f;         // the path guide waits this far ahead
    float guideLeash = 12.0f;       // further than this, the guide comes back to the player
    float stuckTime = 1.5f;         // seconds without progress before it side-steps

    bool on = true;

    // The world's autopilot, installed on first use (switched on).
    static Autopilot& ensure(World& world);
    static Autopilot* of(World& world) { return world.system<Autopilot>(); }

    void before_frame(World& world) override;
    void on_scene_unloading(World& world) override;

    // What it is doing, for snapshots and tests.
    Object* target() const { return target_.get(); }
    bool target_visible() const { return visible_; }
    bool started() const { return started_; }
    // Rounds the player's weapons fired while it played, and those that struck a soldier.
    int roundsFired() const { return roundsFired_; }
    int roundsOnSoldiers() const { return roundsOnSoldiers_; }

private:
    void release(World& world);
    void press_start(World& world);
    Object* pick_target(World& world, fw::PlayerController& player, const glm::vec3& eye, bool& visible);
    bool can_see(World& world, fw::PlayerController& player, const glm::vec3& eye, Object& enemy) const;
    void aim(World& world, fw::PlayerController& player, game::SmoothMouseLook& look, const glm::vec3& eye,
             const glm::vec3& point);
    glm::vec3 walk_direction(World& world, const glm::vec3& feet, const glm::vec3& goal);
    void move(World& world, fw::PlayerController& player, const glm::vec3& direction, bool run);
    void count_rounds();

    Ref<Object> target_;
    bool visible_ = false;
    bool started_ = false;
    Ref<Object> guide_;
    Ref<NavAgent> guideAgent_;
    glm::vec3 guideGoal_{1e9f};
    glm::vec3 lastProgressPos_{0.0f};
    double lastProgressTime_ = 0.0;
    double sideStepUntil_ = -1.0;
    float sideStepSign_ = 1.0f;
    bool wroteAxes_ = false;
    std::vector<Object*> enemies_;  // this frame's live enemies, in a buffer kept across frames
    // Whether each enemy was in sight when last tested; a sight ray is cast again only after a
    // few frames, as a player's glance does not follow every soldier every frame.
    struct Sight {
        Ref<Object> enemy;
        bool seen = false;
        std::uint64_t testedFrame = 0;
    };
    static constexpr std::uint64_t kSightRetestFrames = 4;
    static constexpr std::size_t kSightsReserved = 256;
    bool sees(World& world, fw::PlayerController& player, const glm::vec3& eye, Object& enemy);
    std::vector<Sight> sights_;
    std::vector<Button*> buttons_;
    Ref<Component> countedWeapon_;
    int shotsSeen_ = 0;
    int roundsFired_ = 0;
    int roundsOnSoldiers_ = 0;
    AircraftTracker aircraft_;
};

}  // namespace sp::app
