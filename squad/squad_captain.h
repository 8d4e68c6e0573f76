#pragma once
// A squad: the captain leads, the followers keep near it in a loose line behind it and take up
// the captain's fight when they have none of their own.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace sp::fw {
class SoldierBrain;
}

namespace sp::squad {

class SquadFollower;

class SquadCaptain : public Component {
    SP_COMPONENT(SquadCaptain)
public:
    std::vector<Ref<SquadFollower>> members;
    float spacing = 2.5f;  // metres between followers' places
    float updateInterval = 0.5f;

    void SetMembers(const std::vector<SquadFollower*>& list);
    // The place of the k-th follower, behind and beside the captain.
    glm::vec3 PlaceOf(int k) const;
    fw::SoldierBrain* brain() const;

    void on_frame() override;

private:
    void order_followers();
    float timer_ = 0.0f;
};

class SquadFollower : public Component {
    SP_COMPONENT(SquadFollower)
public:
    Ref<SquadCaptain> captain;
    fw::SoldierBrain* brain() const;
};

}  // namespace sp::squad
