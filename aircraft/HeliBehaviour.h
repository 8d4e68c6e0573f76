#pragma once
// The attack helicopter: patrols its waypoints at the height the scene gives it, and after each
// waypoint turns on the player, closes in and fires a salvo of seven rockets scattered around
// him. It keeps no hit points; a damage component beside it makes it destructible.

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "framework/object_pool.h"

namespace sp::game {

class HeliBehaviour : public Component {
    SP_COMPONENT(HeliBehaviour)
public:
    static constexpr int kSalvoRockets = 7;
    static constexpr float kSalvoInterval = 0.2f;
    static constexpr float kWaypointReach = 15.0f;
    static constexpr float kSalvoRange = 40.0f;

    Ref<Object> propeller;
    Ref<Object> backPropeller;
    Ref<Object> playerPos;
    Ref<Object> Shooot_Pos;
    float speed = 0.0f;
    std::vector<Ref<Object>> wayPoints;
    std::string heliMissile;  // rocket template
    // Where rockets, and the bursts where they strike, come from when the scene gives the
    // helicopter pools; otherwise each is built anew.
    Ref<fw::ObjectPool> rocketPool;
    Ref<fw::ObjectPool> blastPool;

    void on_start() override;
    void on_frame() override;

    // An aim point within 2 units of the player in x and z, at his height.
    glm::vec3 CalcRandomPos();
    Routine ShootBehaviour();

    // Read by tests and the autopilot.
    int currentIndex() const { return currentIndex_; }
    glm::vec3 currentTarget() const { return currentTarget_; }
    bool attacking() const { return fightActionFlag_; }
    bool shooting() const { return shotFlag_; }
    int rocketsFired() const { return rocketsFired_; }

private:
    glm::vec3 waypoint_at_own_height(int index) const;
    void patrol(float dt);
    void attack(float dt);

    glm::vec3 currentTarget_{0.0f};
    int currentIndex_ = 0;
    bool fightActionFlag_ = false;
    bool shotFlag_ = false;
    int rocketsFired_ = 0;
};

}  // namespace sp::game
