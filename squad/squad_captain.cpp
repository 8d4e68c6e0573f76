/*
 * Keeps a squad in formation by writing a follow point into each active follower's brain, at once
 * when the members are set and then every updateInterval seconds. The same pass lends the
 * captain's target to followers without one.
 */
#include "squad/squad_captain.h"

#include "engine/core/world.h"
#include "framework/soldier_brain.h"

namespace sp::squad {

fw::SoldierBrain* SquadCaptain::brain() const { return object().get<fw::SoldierBrain>(); }
fw::SoldierBrain* SquadFollower::brain() const { return object().get<fw::SoldierBrain>(); }

void SquadCaptain::SetMembers(const std::vector<SquadFollower*>& list) {
    members.clear();
    for (auto* f : list) {
        if (!f) continue;
        members.emplace_back(f);
        f->captain = this;
    }
    order_followers();
}

// With spacing 2.5, followers 0 and 1 stand 2.5 back and 1.25 to either side; follower 2 starts
// the next row, 5 back.
glm::vec3 SquadCaptain::PlaceOf(int k) const {
    // Two files behind the captain, alternating sides, a row every two followers.
    glm::vec3 back = -object().forward();
    back.y = 0.0f;
    // A captain facing straight up or down leaves no horizontal direction to normalize, so world
    // -Z stands in.
    back = glm::length(back) > 1e-3f ? glm::normalize(back) : glm::vec3(0.0f, 0.0f, -1.0f);
    glm::vec3 side(back.z, 0.0f, -back.x);
    float row = static_cast<float>(k / 2 + 1);
    float lane = (k % 2 == 0 ? -0.5f : 0.5f);
    return object().position() + back * (row * spacing) + side * (lane * spacing);
}

void SquadCaptain::on_frame() {
    timer_ += world().time().delta;
    if (timer_ < updateInterval) return;
    timer_ = 0.0f;
    order_followers();
}

// Only followers with an active brain use up a place, so the line closes its gaps when one falls.
void SquadCaptain::order_followers() {
    fw::SoldierBrain* lead = brain();
    bool leading = lead && lead->active_and_enabled();
    int k = 0;
    for (auto& ref : members) {
        SquadFollower* f = ref.get();
        if (!f) continue;
        fw::SoldierBrain* b = f->brain();
        if (!b || !b->active_and_enabled()) continue;
        if (!leading) {
            b->followPoint.reset();  // a fallen captain leaves the squad to itself
            continue;
        }
        b->followPoint = PlaceOf(k++);
        if (!b->target && lead->target) b->target = lead->target;
    }
}

}  // namespace sp::squad
