#pragma once
// The fighter jet: strafing passes over the player. It cruises level toward him, dips once within
// shooting range, fires two missiles a pass from a launch point that tracks him, overflies, and
// once far enough away turns straight back for the next pass. Hit points, if any, come from a
// damage component beside it.

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "framework/object_pool.h"

namespace sp::game {

class F16Behaviour : public Component {
    SP_COMPONENT(F16Behaviour)
public:
    static constexpr float kPullUpHeight = 40.0f;
    static constexpr float kDiveDistance = 15.0f;

    Ref<Object> playerPos;
    float speed = 20.0f;
    Ref<Object> MissileLanuchPos;
    std::string bullet_MiniRocket;  // missile template
    float limitDistance = 300.0f;
    float shootRange = 100.0f;
    float fighter_Height = 45.0f;
    // Where missiles come from when the scene gives the jet a pool; otherwise each is built anew.
    Ref<fw::ObjectPool> missilePool;

    void on_start() override;
    void on_frame() override;

    void CheckDistance();
    Routine LaunchMissile();

    bool shootRangeReached() const { return shootRangeReachedFlag_; }
    bool raisingUp() const { return raiseUpFlag_; }
    bool shot() const { return shootFlag_; }
    int missilesFired() const { return missilesFired_; }
    int passes() const { return passes_; }

private:
    glm::vec3 player_at_own_height() const;
    void aim_launcher();
    void launch();
    void pitch(float degrees);

    bool shootRangeReachedFlag_ = false;
    bool raiseUpFlag_ = false;
    bool shootFlag_ = false;
    int missilesFired_ = 0;
    int passes_ = 0;
};

}  // namespace sp::game
