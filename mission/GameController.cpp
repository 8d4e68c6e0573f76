/*
 * Runs one mission from set-up to exit, either a classic level or team deathmatch. on_create
 * chooses the mode and environment, on_start relies on that choice to place the player and hide
 * the HUD, and InitPlayerfromObj begins play. Each frame then checks the back key, the player's
 * hit points and the weapon's ammunition. Pause and game over freeze play with a time scale of 0,
 * so every way back into play or out of the scene has to restore it to 1. The victory steps are
 * passed on to LevelCompletion.
 */
#include "mission/GameController.h"

#include <cmath>

#include "aircraft/SmoothMouseLook.h"
#include "aircraft/mission_hooks.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/store/store.h"
#include "framework/weapon_behaviour.h"
#include "frontend/LevelSelection.h"
#include "frontend/MainUI.h"
#include "frontend/MusicController.h"
#include "frontend/SoundController.h"
#include "frontend/Vibration.h"
#include "names/store_keys.h"
#include "mission/AutofireEnabler.h"
#include "mission/ad_calls.h"
#include "mission/completion/LevelCompletion.h"
#include "mission/level_table.h"
#include "services/analytics/events.h"
#include "names/scenes.h"
#include "mission/combat_tally.h"
#include "mission/completion/victory.h"

namespace sp::game {

Ref<GameController> GameController::instance;
// on_start clears this flag and isLevelComplete, so that a result left by the previous mission
// does not block the back key, the death check or the vehicles.
bool GameController::isGameover = false;
bool GameController::isLevelComplete = false;
int GameController::TotalGold = 0;
int GameController::RewardCash = 0;
int GameController::x2Reward = 0;
bool GameController::pistolselectedwhenbulletemptyofcurrentgun = false;
bool GameController::Completex2Reward = false;
bool GameController::showFps = false;
SP_STATIC(GameController, instance);
SP_STATIC(GameController, isGameover);
SP_STATIC(GameController, isLevelComplete);
SP_STATIC(GameController, TotalGold);
SP_STATIC(GameController, RewardCash);
SP_STATIC(GameController, x2Reward);
SP_STATIC(GameController, pistolselectedwhenbulletemptyofcurrentgun);
SP_STATIC(GameController, Completex2Reward);
SP_STATIC(GameController, showFps);

namespace {
constexpr float kFirstSensitivity = 4.0f;

// An index outside the list gives null, so level 0, looked up as entry -1, finds nothing instead
// of reading out of bounds.
Object* entry(const std::vector<Ref<Object>>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? v[i].get() : nullptr;
}

// Takes the method to call, so every caller shares one check for a missing music player.
void music(void (MusicController::*op)()) {
    if (MusicController* m = MusicController::Music.get()) (m->*op)();
}
}  // namespace

// ------------------------------------------------------------------ set-up

void GameController::on_create() {
    // A mission starts in play whatever ended the last one: a game over or a completion leaves
    // the time scale at 0, and not every way into a mission passes a button that resets it.
    world().time().scale = 1.0f;
    // The vehicles and hazards below this folder ask through these whether the mission is on.
    MissionHooks::over.set([] { return isGameover || isLevelComplete; });
    // True from LevelChecker until InitPlayerfromObj clears ObjCheck; team deathmatch never
    // reports a briefing.
    MissionHooks::briefing.set([] {
        GameController* gc = instance.get();
        return gc && gc->ObjCheck && !gc->isTDM;
    });
    // Only notes the cause. on_frame reads it once the hit points run out, to choose the game-over
    // text.
    MissionHooks::drowned.set([] {
        if (GameController* gc = instance.get()) gc->drowned = true;
    });
    show(x2Btn, false);
    world().device().set_target_frame_rate(300);
    // The hooks above capture nothing and read this reference on each call, so they follow the
    // newest controller.
    instance = this;
    show(_Level, false);
    ads::ResetDoublerCounter();

    Store& store = world().store();
    // A sensitivity that was never stored would read 0 and freeze the view, so a first mission
    // stores the default whatever "FirstPlay" says.
    if (keys::read(store, keys::FirstPlay) == 0 || !keys::has(store, keys::Sensitivity)) {
        keys::write(store, keys::Sensitivity, kFirstSensitivity);
        keys::write(store, keys::FirstPlay, 1);
    }
    if (mouseLookComponent) mouseLookComponent->sensitivity = keys::read(store, keys::Sensitivity);
    // A mission counts its kills from 0, stored too: a team deathmatch player who falls is handed
    // the stored count back. The entry exists from here, so a kill only changes a value.
    keys::write(store, keys::TotalKilledEnemy, 0);

    if (MainUI::MultiplayerChosen()) {
        show(MultiplayerModePanel, true);
        isTDM = true;
        show(Multi_Text, true);
        // One index selects the agents, the environment and, in PlayerPositionforTDM, the spawn
        // point, so the three lists must keep the same order.
        envSelectedIndex = keys::read(store, keys::index);
        if (Object* root = entry(AI_Agents, envSelectedIndex)) {
            root->set_active(true);
            // Found by position, as the third child; reordering the children of the root would
            // change which object this is.
            agents = root->child(2);
        } else {
            log::error("GameController: no team deathmatch environment {}", envSelectedIndex);
        }
        if (Object* env = entry(envs, envSelectedIndex)) env->set_active(true);
        show(MainCanvas, false);  // the classic briefing; this mode starts from its own panel
    } else {
        show(MultiplayerModePanel, false);
    }
    CombatTally::reset_kills();
    ads::ResetDoublerCounter();
}

void GameController::on_start() {
    pistolselectedwhenbulletemptyofcurrentgun = false;
    AutofireCheck();
    level = LevelSelection::selectedLvlIdx;
    isGameover = false;
    isLevelComplete = false;
    // Hidden during the briefing; InitPlayerfromObj shows the whole group when play starts.
    set_all(false);
    if (fps) fps->object().set_active(showFps);
    if (isTDM) {
        PlayerPositionforTDM();
        if (ObjText) ObjText->set_text("Kill Streak : 0");
        show(TDM_Bar, true);
        show(Classic_Bar, false);
    } else {
        show(_Level, true);
        LevelChecker(level);
        show(TDM_Bar, false);
        show(Classic_Bar, true);
    }
    ads::HideRectBanner(world());
}

void GameController::LevelChecker(int lvl) {
    send_custom_event(world(), events::user_has_started_level(lvl));
    // Every group goes off first, so that soldiers of another level left active in the scene do
    // not join this one.
    for (int i = 0; i < kLevelCount; ++i)
        if (Object* group = entry(Enemy, i)) group->set_active(false);
    // Levels count from 1 and the lists from 0, so level 3 uses Enemy[2] and Position[2]. A level
    // without a row activates no group, leaves the player in place and keeps the Objective already
    // set.
    if (const LevelRow* row = level_row(lvl)) {
        if (Object* group = entry(Enemy, lvl - 1)) group->set_active(true);
        Objective = row->hud_objective;
        Object* start = entry(Position, lvl - 1);
        if (MainPlayer && start) MainPlayer->set_position(start->position());
    }
    if (ObjText) ObjText->set_text(Objective);
    // Holds back the pause key until InitPlayerfromObj clears it.
    ObjCheck = true;
    MultiCheck = false;
}

void GameController::PlayerPositionforTDM() {
    Object* spawn = entry(playerPos, envSelectedIndex);
    // Without a spawn point the player stays where the scene put them.
    if (!MainPlayer || !spawn) return;
    MainPlayer->set_position(spawn->position());
    MainPlayer->set_rotation(spawn->rotation());
}

// ------------------------------------------------------------------ the frame

void GameController::on_frame() {
    bool in_play = !isGameover && !ObjCheck && !isLevelComplete;
    bool back = world().input().key_pressed("Escape");
    if (back && quitQuestion && quitQuestion->shown()) {
        show(quitQuestion, false);  // the back key means "stay", as on the menu's question
        // Otherwise the same key press would go on to open the pause screen below.
        back = false;
    }
    if (back && in_play) {
        pauseGame();
        set_inner(false);
        world().time().scale = 0.0f;
    }
    // Only classic missions are lost here through hit points; team deathmatch goes straight on to
    // the pistol check.
    if (!isTDM) {
        Image* hint = PickUpText ? PickUpText->get<Image>() : nullptr;
        if (!isGameover && !ObjCheck && !isLevelComplete && hint && hint->enabled_flag)
            schedule(SP_OP_NAME(GameController, FalsePickupText), 3.0f);
        // Once the last soldier has fallen in time the level is won; a hit in the two seconds
        // before the victory screen no longer loses it (it would put both screens up at once).
        if (player && player->hitPoints < 1.0f && !isGameover && !classicVictoryDecided) {
            // Set at once so that this block runs a single time, although the hit points stay
            // below 1 on the following frames. The steps are staggered: an ad sequence at 2.35 s,
            // the banners at 2.5 s, and GameOver at 2.55 s, which freezes time.
            isGameover = true;
            if (gameOverText) gameOverText->set_text(drowned ? "YOU DROWNED" : "YOU ARE DEAD");
            show(gameOverEffect, true);
            schedule(SP_OP_NAME(GameController, ShowInterstitial), 2.35f);
            schedule(SP_OP_NAME(GameController, LevelCompShowAds), 2.5f);
            schedule(SP_OP_NAME(GameController, GameOver), 2.55f);
            send_custom_event(world(), events::game_over_on_level(level));
        }
    }
    pistol_fallback();
}

void GameController::on_late_frame() {
    // The rate of frames drawn, not of game time: a paused mission still draws its frames.
    float dt = world().time().unscaled_delta;
    // Guards the division; a frame with no elapsed time keeps the previous figures.
    if (dt <= 0.0f) return;
    // A frame of 0.0167 s gives about 59.9, shown as 60. The figures are kept up to date even
    // while the display is off.
    _fps = 1.0f / dt;
    _msec = dt * 1000.0f;
    if (!fps || !showFps) return;
    fps->set_text("FPS : " + std::to_string(static_cast<long long>(std::round(_fps))));
}

void GameController::pistol_fallback() {
    // The flag allows one automatic switch until on_start clears it, so a player who goes back to
    // an empty weapon is not moved again.
    if (!weapons || isGameover || pistolselectedwhenbulletemptyofcurrentgun) return;
    fw::WeaponBehaviour* current = fw::WeaponBehaviour::current.get();
    // The grenade is recognised by its object's name, so renaming that object would make it count
    // as an empty gun.
    if (!current || current->object().name() == "Frag Grenade") return;
    // Either count above 0 keeps the current weapon.
    if (current->bulletsLeft > 0 || current->ammo > 0) return;
    weapons->SelectPistol();
    pistolselectedwhenbulletemptyofcurrentgun = true;
}

// ------------------------------------------------------------------ the HUD group

void GameController::set_range(std::size_t first, std::size_t end, bool on) {
    // The second bound lets callers pass an end beyond the list, and an empty list does nothing.
    for (std::size_t i = first; i < end && i < obj.size(); ++i) show(obj[i], on);
}
void GameController::set_all(bool on) { set_range(0, obj.size(), on); }
void GameController::set_inner(bool on) {
    // With five entries this switches 1 to 3 and leaves the first and last as they are; with two
    // or fewer there is nothing in between.
    if (obj.size() > 2) set_range(1, obj.size() - 1, on);
}
// Unlike set_inner this includes the last entry; only entry 0 is left alone.
void GameController::set_tail(bool on) { set_range(1, obj.size(), on); }

void GameController::refresh_gold(Label* label) {
    // Read again each time, so the panel shows the stored balance and not an older copy.
    TotalGold = keys::read(world().store(), keys::TotalGoldValue);
    if (label) label->set_text(std::to_string(TotalGold));
}

// ------------------------------------------------------------------ pause, game over, ads

void GameController::pauseGame() {
    SoundController::ClickIfAny();
    music(&MusicController::MusicMute);
    if (player) show(player->crosshairObj, false);
    send_custom_event(world(), events::kGamePaused);
    world().time().scale = 0.0f;
    set_inner(false);
    // Time is already stopped here. If an exception from the ads got out, the pause panel would
    // never be shown and the player would be left in a frozen mission with no buttons.
    try {
        ads::ShowSequence(world(), 1);
        ads::ShowRectBanner(world());
    } catch (const std::exception& e) {
        log::error("GameController: pause ad failed: {}", e.what());
    }
    show(GamePausePanel, true);
    refresh_gold(TotalgoldPause.get());
}

void GameController::resumeGame() {
    // The crosshair stays hidden if the match was decided in the meantime.
    if (player && !MatchDecided()) show(player->crosshairObj, true);
    SoundController::ClickIfAny();
    music(&MusicController::MusicResume);
    world().time().scale = 1.0f;
    // Must cover the same range that pauseGame hid.
    set_inner(true);
    show(GamePausePanel, false);
    ads::HideRectBanner(world());
}

void GameController::TimeScaleZero() { world().time().scale = 0.0f; }

void GameController::GameOver() {
    show(gameOverEffect, false);
    show(GameOverPanel, true);
    refresh_gold(TotalgoldOver.get());
    // Takes away the last HUD entry too, which pausing leaves alone.
    set_tail(false);
    world().time().scale = 0.0f;
    ads::LogEvent(world(), events::level_failed(level));
}

void GameController::ShowInterstitial() {
    // Caught so that the victory effects below are hidden even when the ad throws.
    try {
        ads::ShowSequence(world(), 0);
    } catch (const std::exception& e) {
        log::error("GameController: interstitial failed: {}", e.what());
    }
    if (player) {
        show(player->victoryEffectImage, false);
        show(player->victoryEffectText, false);
    }
}

void GameController::LevelCompShowAds() {
    ads::ShowSequence(world(), 0);
    ads::ShowBanner(world());
    ads::ShowRectBanner(world());
}

void GameController::ShowAds() { ads::ShowRectBanner(world()); }

void GameController::PrintConsoleFunc() {
    // Team deathmatch shows its fixed kill target, a classic level the number of enemies in the
    // tally.
    if (TotalEnemies) TotalEnemies->set_text(isTDM ? std::to_string(kTeamKillTarget) : std::to_string(CombatTally::enemies()));
    ShowKillCount(CombatTally::kills());
}

void GameController::ShowKillCount(int kills) {
    if (EnemiesLeft) EnemiesLeft->set_text(std::to_string(kills));
}

// ------------------------------------------------------------------ leaving

void GameController::Menu() {
    SoundController::ClickIfAny();
    music(&MusicController::MusicResume);
    MainUI::isNextPressed = false;
    MainUI::isHomePressed = true;
    // The time scale belongs to the world and not to the scene, so a 0 left by the pause would
    // follow the player into the menu.
    world().time().scale = 1.0f;
    ads::ShowSequence(world(), 0);
    ads::HideRectBanner(world());
    world().load_scene_if_built(scenes::Menu.index, "GameController");
}

void GameController::Next() {
    SoundController::ClickIfAny();
    music(&MusicController::fullVolume);
    MainUI::isNextPressed = true;
    world().time().scale = 1.0f;
    // Counted from the selected level: after level 3, level 4 is recorded.
    level = LevelSelection::selectedLvlIdx + 1;
    MainUI::Record(world()).Game(level);
    world().load_scene_if_built(scenes::Mission.index, "GameController");
}

void GameController::Restart() {
    MainUI::isNextPressed = false;
    world().time().scale = 1.0f;
    show(LoadingPanel, true);
    ads::LogEvent(world(), events::level_restarted(level));
    // Between frames the load replaces the scene at once, this controller with it.
    World& w = world();
    w.load_scene_if_built(w.scene_index(), "GameController");
    // Uses the saved reference because world() would go through a controller that may no longer
    // exist.
    ads::HideRectBanner(w);
}

void GameController::Quit() { world().device().quit(); }

// ------------------------------------------------------------------ loadout and controls

void GameController::InitPlayerfromObj() {
    world().time().scale = 1.0f;
    // Ends the briefing: the back key can pause from here on, and the briefing hook answers false.
    ObjCheck = false;
    InitPlayer();
    set_all(true);
    show(_Level, true);
    schedule(SP_OP_NAME(GameController, PrintConsoleFunc), 0.2f);
    show(Fraction, false);
    show(Wave, false);
}

void GameController::InitPlayer() {
    std::string weapon = keys::read(world().store(), keys::PreviousSelectedWeapon);
    int index = -1;
    // Empty and "0" both mean the first gun and "3" means entry 3. Anything else, such as "12",
    // leaves the index at -1 and the picture unchanged.
    if (weapon.empty() || weapon == "0") index = 0;
    else if (weapon.size() == 1 && weapon[0] >= '1' && weapon[0] <= '4') index = weapon[0] - '0';
    if (ShowSelectedGun) {
        if (index >= 0 && index < static_cast<int>(Gun.size())) ShowSelectedGun->sprite = Gun[index];
        ShowSelectedGun->set_native_size();
        // The negative x scale mirrors the picture left to right.
        ShowSelectedGun->object().set_local_scale({-1.0f, 1.0f, 1.0f});
    }
    show(MainCanvas, false);
}

// The one place that changes autofire, so the shared flag, the store, the button pictures and the
// manual fire buttons stay in agreement.
void GameController::apply_autofire(bool on) {
    AutofireEnabler::autofire = on;
    // The same values as the menu's settings panel: 2 for on, 1 for off.
    keys::write(world().store(), keys::AutoFire, on ? 2 : 1);
    if (AutoFire) AutoFire->sprite = on ? Auto_On : Auto_Off;
    if (AutoFireChild) AutoFireChild->sprite = on ? Clicked_On : Clicked_Off;
    for (auto& b : FireBtn) show(b, !on);
}

// Only a stored 1 means off. A value of 0 therefore turns autofire on and is stored as 2.
void GameController::AutofireCheck() { apply_autofire(keys::read(world().store(), keys::AutoFire) != 1); }

void GameController::AutoFireBtn_Click() { apply_autofire(!AutofireEnabler::autofire); }

void GameController::FalsePickupText() {
    if (!PickUpText) return;
    // Only the image is disabled, not its object; on_frame tests this same flag and stops
    // scheduling once it is false.
    if (auto* image = PickUpText->get<Image>()) image->enabled_flag = false;
    if (Object* child = PickUpText->child(0))
        if (auto* label = child->get<Label>()) label->enabled_flag = false;
}

void GameController::ChangeSensitivity() {
    if (!sensitivitySlider) return;
    float value = sensitivitySlider->value();
    // Applied to the view at once, and stored for the next mission's on_create to read.
    if (mouseLookComponent) mouseLookComponent->sensitivity = value;
    keys::write(world().store(), keys::Sensitivity, value);
}

void GameController::ResetSensitivity() {
    // Goes back to the controller's own mouseSensitivity and stores it, replacing the player's
    // choice.
    if (mouseLookComponent) mouseLookComponent->sensitivity = mouseSensitivity;
    keys::write(world().store(), keys::Sensitivity, mouseSensitivity);
}

void GameController::MusicOn() { music(&MusicController::MusicON); }
void GameController::MusicOff() { music(&MusicController::MusicOFF); }
void GameController::VibOn() { Vibration::Switch(world(), true); }
void GameController::VibOff() { Vibration::Switch(world(), false); }

// This and the methods below forward to the LevelCompletion on the same object, and do nothing if
// it has none.
void GameController::VictoryEffects() {
    if (auto* c = object().get<LevelCompletion>()) c->VictoryEffects();
}
void GameController::LevelComplete() {
    if (auto* c = object().get<LevelCompletion>()) c->LevelComplete();
}
void GameController::LevelCompleteMulti() {
    if (auto* c = object().get<LevelCompletion>()) c->LevelCompleteMulti();
}
void GameController::Vic() {
    if (auto* c = object().get<LevelCompletion>()) c->Vic();
}
void GameController::HeadShotCount() {
    if (auto* c = object().get<LevelCompletion>()) c->HeadShotCount();
}
void GameController::ShowRewardAds() {
    if (auto* c = object().get<LevelCompletion>()) c->ShowRewardAds();
}
void GameController::PopUPDelay() {
    // A routine, so it is started on the component it belongs to instead of being called directly.
    if (auto* c = object().get<LevelCompletion>()) c->start_routine(c->PopUPDelay());
}

}  // namespace sp::game
