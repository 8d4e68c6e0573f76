/*
 * Runs the mission clock and turns its expiry into a game over. It takes its limit from the level
 * table at start, then works each frame from the flags of GameController, to which it hands the
 * ending.
 */
#include "mission/CountDownTimer.h"

#include "engine/core/statics.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "names/store_keys.h"
#include "mission/GameController.h"
#include "mission/ad_calls.h"
#include "mission/clock_format.h"
#include "mission/level_table.h"

namespace sp::game {

Ref<CountDownTimer> CountDownTimer::instance;
SP_STATIC(CountDownTimer, instance);

void CountDownTimer::on_start() {
    instance = this;
    if (auto limit = clock_limit_for(keys::read(world().store(), keys::LastLevel))) totalTime = *limit;
}

void CountDownTimer::on_frame() {
    GameController* gc = GameController::instance.get();
    bool decided = gc && gc->classicVictoryDecided;
    // Time is held while there is no controller, during the briefing (ObjCheck set, MultiCheck
    // clear) and once the mission is won or lost.
    if (gc && (!gc->ObjCheck || gc->MultiCheck) && !gc->levelCompleted && !gc->levelFailed && !decided)
        totalTime -= world().time().delta;
    if (totalTime > 0.0f || GameController::isGameover || decided) {
        UpdateLevelTimer(totalTime);
        return;
    }
    if (!gc) return;
    totalTime = 0.0f;
    // Setting this flag makes later frames return at the check above, so the ending runs only
    // once.
    GameController::isGameover = true;
    if (gc->gameOverText) gc->gameOverText->set_text("Time Over!");
    schedule(SP_OP_NAME(CountDownTimer, LevelCompShowAds), 1.0f);
    gc->ShowInterstitial();
    gc->GameOver();
}

float CountDownTimer::UpdateLevelTimer(float totalSeconds) {
    if (timer) timer->set_text(clock_text(totalSeconds));
    return totalSeconds;
}

void CountDownTimer::LevelCompShowAds() {
    ads::ShowBanner(world());
    ads::ShowRectBanner(world());
}

}  // namespace sp::game
