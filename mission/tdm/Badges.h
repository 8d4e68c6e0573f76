#pragma once
// The kill badges of team deathmatch, on the mission controller's object: the kill-streak badge
// (entry 0), two praise badges drawn from entries 1 to 8, the head-shot badge (11) and the
// first-kill badge (12), each shown for `intervalDelay` seconds.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace sp::game {

class Badges : public Component {
    SP_COMPONENT(Badges)
public:
    static constexpr int kKillStreak = 0;
    static constexpr int kHeadShot = 11;
    static constexpr int kFirstKill = 12;
    static constexpr float kKillStreakTime = 1.0f;

    std::vector<Ref<Object>> badges;        // at least 13
    std::vector<int> selectedIndex{0, 0};   // the two praise badges of the current kill
    static int badgesToShow;                // the last praise badge drawn
    float intervalDelay = 1.0f;
    bool showKillStreak = false;
    bool showHeadShot = false;

    void ShowBadges();
    Routine BadgesToShow();
    // Its arguments are ignored: a praise badge from 1 to 8, never the one drawn last.
    int RandomNumberGenerator(int min, int max);
    void CallCoroutineWithDelay();
    void on_create() override;

    static void register_operations(OperationTable& t) {
        SP_OP(t, Badges, ShowBadges);
        SP_OP(t, Badges, CallCoroutineWithDelay);
    }

private:
    void set_badge(int index, bool on);
    bool showNewBadges = true;  // read by no step
};

}  // namespace sp::game
