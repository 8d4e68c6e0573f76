/*
 * Carries a won mission from the victory effects to a paid completion screen. VictoryEffects
 * schedules LevelComplete or, in team deathmatch, LevelCompleteMulti; the first pays and opens the
 * completion panel in one call, the second pays behind a victory panel that Vic later swaps for
 * the completion panel. The steps share the mission controller's fields and the stored gold
 * balance, and look the controller up again each time because they run at different moments.
 * attach_level_completion sets up the component, the reward counter and the button they work with.
 */
#include "mission/completion/LevelCompletion.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/saturating.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/store/store.h"
#include "engine/ui/layout.h"
#include "engine/ui/widgets.h"
#include "frontend/LevelSelection.h"
#include "frontend/MusicController.h"
#include "names/levels.h"
#include "names/store_keys.h"
#include "frontend/SoundController.h"
#include "mission/GameController.h"
#include "mission/ad_calls.h"
#include "mission/completion/ScoreCounterForCompleteLevel.h"
#include "mission/completion/reward_table.h"
#include "services/ads/ad_manager.h"
#include "services/analytics/events.h"
#include "names/palette.h"
#include "mission/combat_tally.h"

namespace sp::game {

namespace {
constexpr float kInterstitialDelay = 2.5f;
// Counted from the same moment as the interstitial delay and 0.05 s longer, so the interstitial is
// asked for before the completion step runs.
constexpr float kCompletionDelay = 2.55f;
constexpr float kBannerDelay = 0.15f;
// Counted from LevelComplete. It outlasts the campaign panel, which is gone after 1.5 + 3.5 = 5 s,
// and the counter's default 3 s count-up, so both can finish before TimeScaleZero runs.
constexpr float kFreezeDelay = 11.0f;
constexpr float kVictoryPanelTime = 1.0f;
constexpr float kCampaignPanelDelay = 1.5f;
constexpr float kCampaignPanelTime = 3.5f;
// Devices up to this much memory get no doubled-reward offer.
constexpr int kDoublerMemoryFloorMb = 1099;
constexpr int kRewardedSequence = 2;


int balance(World& world) { return keys::read(world.store(), keys::TotalGoldValue); }
}  // namespace

// Also null when the live controller's object carries no completion component.
LevelCompletion* LevelCompletion::current() {
    GameController* gc = GameController::instance.get();
    return gc ? gc->object().get<LevelCompletion>() : nullptr;
}

GameController* LevelCompletion::controller() const {
    // The controller on this component's own object wins; the live instance is only the fallback.
    if (auto* gc = object().get<GameController>()) return gc;
    return GameController::instance.get();
}

void LevelCompletion::hide_hud_tail(GameController& gc) {
    // Starts at 1, so the first entry keeps its state; a list of one or none changes nothing.
    for (std::size_t i = 1; i < gc.obj.size(); ++i) show(gc.obj[i], false);
}

void LevelCompletion::show_victory_effect(GameController& gc, bool on) {
    if (!gc.player) return;
    show(gc.player->victoryEffectImage, on);
    show(gc.player->victoryEffectText, on);
}

void LevelCompletion::pay(GameController& gc, int coins) {
    // The sum saturates, so a balance near the integer limit stops there instead of wrapping to a
    // negative one. Store, static and label then all receive this same number, and a payment of 0
    // still refreshes the label.
    int now = saturating_add(balance(world()), coins);
    keys::write(world().store(), keys::TotalGoldValue, now);
    GameController::TotalGold = now;
    if (gc.Totalgold) gc.Totalgold->set_text(std::to_string(now));
}

void LevelCompletion::VictoryEffects() {
    GameController* gc = controller();
    if (!gc) {
        log::error("LevelCompletion: victory without a mission controller");
        return;
    }
    show_victory_effect(*gc, true);
    show(gc->HUD, false);
    gc->schedule(SP_OP_NAME(GameController, ShowInterstitial), kInterstitialDelay);
    // The mode is read here, at the victory, and fixes which completion step will run after the
    // delay.
    schedule(gc->isTDM ? SP_OP_NAME(LevelCompletion, LevelCompleteMulti) : SP_OP_NAME(LevelCompletion, LevelComplete), kCompletionDelay);
}

void LevelCompletion::LevelComplete() {
    GameController* gc = controller();
    if (!gc) return;
    World& w = world();
    show(gc->_Level, false);
    // Strictly more than the floor: 1099 MB hides the button, 1100 MB shows it.
    show(gc->x2Btn, w.device().system_memory_mb() > kDoublerMemoryFloorMb);
    hide_hud_tail(*gc);
    GameController::isLevelComplete = true;
    if (MusicController* music = MusicController::Music.get()) music->lowVolume();
    show_victory_effect(*gc, false);

    ScoreCounterForCompleteLevel* counter = ScoreCounterForCompleteLevel::instance.get();
    // Must run before the payment further down, which takes the total from this counter.
    if (counter) counter->OnLevelCompleted();
    else log::error("LevelCompletion: no reward counter in this scene; the level pays nothing");

    const int selected = LevelSelection::selectedLvlIdx;
    // The key belongs to the number after the selected one: finishing 4 writes the key for 5. It
    // is written only while it reads 0, so a replay leaves an existing value alone.
    const auto unlock = keys::complete(selected + 1);
    if (keys::read(w.store(), unlock) == 0) keys::write(w.store(), unlock, 1);
    send_custom_event(w, events::user_has_completed_level(selected));
    if (selected == kLevelCount) {
        show(gc->nextbtn, false);
        start_routine(PopUPDelay());
    }
    show(gc->LevelCompletePanel, true);
    show(gc->MainCanvas, false);
    if (SoundController* sound = SoundController::Sound.get()) sound->Counter();
    // Keep this ahead of pay: it writes the old balance into the gold label, and in the other
    // order the screen would be left showing the unpaid amount.
    HeadShotCount();
    gc->schedule(SP_OP_NAME(GameController, LevelCompShowAds), kBannerDelay);
    gc->schedule(SP_OP_NAME(GameController, TimeScaleZero), kFreezeDelay);
    // Paid within this call, so the stored balance does not wait for the count-up animation.
    // Without a counter the payment is 0.
    pay(*gc, counter ? counter->total : 0);
    ads::LogEvent(w, events::level_completed(gc->level));
}

void LevelCompletion::HeadShotCount() {
    GameController* gc = controller();
    if (!gc) return;
    // Four head shots show 800 and nine show 1200, the cap of six. With none, both the static and
    // the label keep their earlier figure.
    if (auto cash = reward::head_shot_cash(CombatTally::head_shots())) {
        GameController::RewardCash = *cash;
        if (gc->Head_Shots) gc->Head_Shots->set_text(std::to_string(*cash));
    }
    // The balance before this level's payment; the payment rewrites the label straight after.
    if (gc->Totalgold) gc->Totalgold->set_text(std::to_string(balance(world())));
}

void LevelCompletion::ShowRewardAds() {
    // Set before the request, so anything the ad sequence triggers already finds it true.
    GameController::Completex2Reward = true;
    ads::ShowSequence(world(), kRewardedSequence);
}

Routine LevelCompletion::PopUPDelay() {
    co_await seconds(kCampaignPanelDelay);
    // The controller is fetched anew after each wait, since it may have gone in the meantime; a
    // pointer held across the wait could dangle.
    if (GameController* gc = controller()) show(gc->classicCompletionPanel, true);
    co_await seconds(kCampaignPanelTime);
    if (GameController* gc = controller()) show(gc->classicCompletionPanel, false);
}

void LevelCompletion::LevelCompleteMulti() {
    GameController* gc = controller();
    if (!gc) return;
    World& w = world();
    show(gc->_Level, false);
    hide_hud_tail(*gc);
    GameController::isLevelComplete = true;
    if (MusicController* music = MusicController::Music.get()) music->lowVolume();
    show_victory_effect(*gc, false);
    send_custom_event(w, events::kTeamAVictory);
    show(gc->VictoryPanel, true);
    // The victory panel stays up for 1 s until Vic replaces it.
    schedule(SP_OP_NAME(LevelCompletion, Vic), kVictoryPanelTime);
    show(gc->MainCanvas, false);
    if (SoundController* sound = SoundController::Sound.get()) sound->Counter();
    // No count-up runs in this mode, so a fresh counter's total (0) is what is paid.
    ScoreCounterForCompleteLevel* counter = ScoreCounterForCompleteLevel::instance.get();
    pay(*gc, counter ? counter->total : 0);
}

void LevelCompletion::Vic() {
    GameController* gc = controller();
    if (!gc) return;
    show(gc->nextbtn, false);
    show(gc->LevelCompletePanel, true);
    show(gc->VictoryPanel, false);
}

ScoreCounterLink score_counter_link() {
    ScoreCounterForCompleteLevel* counter = ScoreCounterForCompleteLevel::instance.get();
    if (!counter) return {};
    // Points at the counter's own total rather than a copy, so the link is valid only while that
    // counter lives; ask for a new one instead of keeping it.
    return ScoreCounterLink{&counter->total, counter->ScoreText.get()};
}

LevelCompletion& attach_level_completion(World& world, GameController& gc) {
    Object& host = gc.object();
    // An existing component is reused, so attaching twice does not add a second.
    LevelCompletion* completion = host.get<LevelCompletion>();
    if (!completion) completion = &host.add<LevelCompletion>();

    if (!world.find_component<ScoreCounterForCompleteLevel>(true)) {
        Object& holder = world.create("ScoreCounterForCompleteLevel");
        auto& counter = holder.add<ScoreCounterForCompleteLevel>();
        // Without a completion panel the counter is still created, with both label references
        // empty; payment needs only its total.
        if (Object* panel = gc.LevelCompletePanel.get()) {
            auto make_label = [&](const std::string& name, float y) -> Label& {
                Object& o = world.create(name, panel);
                o.add<RectLayout>().place(Anchor::Top, 0, y, 320, 48);
                Label& l = o.add<Label>();
                l.font_size = 40.0f;
                l.color = palette::Amber;
                return l;
            };
            counter.txt = &make_label("txt", 280);
            counter.ScoreText = &make_label("ScoreText", 280);
        }
    }
    if (Object* x2 = gc.x2Btn.get())
        if (auto* button = x2->get<Button>()) {
            // Cleared first, so a repeated attach does not stack bindings and send several ad
            // requests for one press.
            button->on_click.clear();
            button->bind(*completion, "ShowRewardAds");
        }
    // Hands over the function, not its result, so the counter is looked up when the link is asked
    // for.
    for (AdManager* ads : world.find_components<AdManager>(true)) ads->links.scoreCounter.set(score_counter_link);
    return *completion;
}

}  // namespace sp::game
