/*
 * Computes the level reward in one step and then animates it. OnLevelCompleted fills total at once
 * and starts CountTo, a routine that raises txt frame by frame and finally swaps it for ScoreText.
 * The completion step reads total straight after the call, so the sum must not move into the
 * routine. on_start publishes the instance through which the completion code finds the counter.
 */
#include "mission/completion/ScoreCounterForCompleteLevel.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/statics.h"
#include "engine/core/world.h"
#include "mission/completion/reward_table.h"
#include "mission/combat_tally.h"

namespace sp::game {

Ref<ScoreCounterForCompleteLevel> ScoreCounterForCompleteLevel::instance;
SP_STATIC(ScoreCounterForCompleteLevel, instance);

void ScoreCounterForCompleteLevel::on_start() {
    score = 0;
    if (ScoreText) {
        ScoreText->set_text("0");
        ScoreText->object().set_active(false);
    }
    instance = this;
}

void ScoreCounterForCompleteLevel::OnLevelCompleted() {
    killed = reward::kKillBonus;
    HeadShotCount();
    target = reward::kCompletionBonus;
    intime = reward::kInTimeBonus;
    total = killed + head + target + intime;
    x2 += total;
    start_routine(CountTo(total, duration));
}

void ScoreCounterForCompleteLevel::HeadShotCount() {
    // A negative count leaves head as it was, 0 at first.
    if (auto bonus = reward::head_bonus(CombatTally::head_shots())) head = *bonus;
}

Routine ScoreCounterForCompleteLevel::CountTo(int to, float length) {
    const int start = score;
    // Aims two past the reward, so the rising figure may briefly read one or two over it before
    // the final label takes over.
    const float end = static_cast<float>(to + 2);
    float timer = 0.0f;
    while (timer <= length) {
        // For 1500 from 0 over 3 s the figure aims at 1502 and reads 751 at 1.5 s. A length of 0
        // goes straight to the end value instead of dividing by zero.
        float t = length > 0.0f ? timer / length : 1.0f;
        score = static_cast<int>(static_cast<float>(start) + (end - static_cast<float>(start)) * t);
        if (txt) txt->set_text(std::to_string(score));
        co_await next_frame();
        timer += world().time().delta;
    }
    score = to;
    if (txt) txt->object().set_active(false);
    if (ScoreText) {
        ScoreText->set_text(std::to_string(to));
        ScoreText->object().set_active(true);
    }
    log::info("{}", to);
}

}  // namespace sp::game
