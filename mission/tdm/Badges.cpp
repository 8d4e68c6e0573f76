#include "mission/tdm/Badges.h"

#include "engine/core/statics.h"
#include "engine/core/world.h"
#include "mission/GameController.h"

namespace sp::game {

int Badges::badgesToShow = 0;
SP_STATIC(Badges, badgesToShow);

namespace {
constexpr int kFirstPraise = 1;
constexpr int kPraiseEnd = 9;  // exclusive
}  // namespace

void Badges::set_badge(int index, bool on) {
    if (index < 0 || index >= static_cast<int>(badges.size())) return;
    // Every badge sits in the same spot: kills close together run their sequences side by side,
    // and the newest badge takes the place of any still up rather than printing over it.
    if (on)
        for (auto& b : badges)
            if (b != badges[index]) show(b, false);
    show(badges[index], on);
}

void Badges::on_create() {
    // The streak's delayed call gets its name now, so the first streak in play builds nothing.
    static_cast<void>(SP_OP_NAME(Badges, CallCoroutineWithDelay));
}

int Badges::RandomNumberGenerator(int, int) {
    (void)showNewBadges;
    int n;
    do n = world().random().range(kFirstPraise, kPraiseEnd);
    while (n == badgesToShow);
    badgesToShow = n;
    return n;
}

void Badges::ShowBadges() {
    if (selectedIndex.size() < 2) selectedIndex.resize(2, 0);
    selectedIndex[0] = RandomNumberGenerator(kFirstPraise, kPraiseEnd);
    selectedIndex[1] = RandomNumberGenerator(kFirstPraise, kPraiseEnd);
    if (showKillStreak) {
        set_badge(kKillStreak, true);
        schedule(SP_OP_NAME(Badges, CallCoroutineWithDelay), kKillStreakTime);
    } else {
        start_routine(BadgesToShow());
    }
}

void Badges::CallCoroutineWithDelay() {
    set_badge(kKillStreak, false);
    start_routine(BadgesToShow());
}

Routine Badges::BadgesToShow() {
    if (showHeadShot) {
        set_badge(kHeadShot, true);
        co_await seconds(intervalDelay);
        set_badge(kHeadShot, false);
        showHeadShot = false;
    }
    GameController* gc = object().get<GameController>();
    if (gc && gc->playerKills < 2) {
        set_badge(kFirstKill, true);
        co_await seconds(intervalDelay);
        set_badge(kFirstKill, false);
        co_await next_frame();
        co_return;
    }
    // Read at each step: a later kill may have drawn new badges meanwhile.
    for (int k = 0; k < 2; ++k) {
        set_badge(selectedIndex[k], true);
        co_await seconds(intervalDelay);
        set_badge(selectedIndex[k], false);
    }
    co_await next_frame();
}

}  // namespace sp::game
