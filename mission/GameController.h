#pragma once
// The one controller of the mission scene: mode and HUD set-up, the level hand-over, pause and
// resume through the time scale, defeat and the game-over screen, ad moments, the in-mission
// controls and navigation out of the mission.

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/widgets.h"
#include "framework/player_controller.h"
#include "framework/weapon_inventory.h"

namespace sp::game {

class SmoothMouseLook;

class GameController : public Component {
    SP_COMPONENT(GameController)
public:
    static Ref<GameController> instance;
    static bool isGameover;
    static bool isLevelComplete;
    static int TotalGold;
    static int RewardCash;
    static int x2Reward;
    static bool pistolselectedwhenbulletemptyofcurrentgun;
    static bool Completex2Reward;
    // A developer option: the frame-rate readout is hidden unless this is set (--show-fps).
    static bool showFps;

    bool isTDM = false;
    std::vector<Ref<Object>> AI_Agents;
    std::vector<Ref<Object>> envs;
    std::vector<Ref<Object>> playerPos;
    int envSelectedIndex = 0;
    Ref<Object> agents;
    int playerKills = 0, playerKillStreak = 0, enemyScore = 0, playerScore = 0, headShots = 0;
    Ref<Label> playerKillsText, playerKillStreakText, enemyScoreText, playerScoreText;
    Ref<Object> victoryGO, defeatGO, CompletionUI;
    float mouseSensitivity = 4.0f;
    Ref<Slider> sensitivitySlider;
    Ref<SmoothMouseLook> mouseLookComponent;
    Ref<Object> cmpltVictory, cmpltDefeat;
    Ref<Label> blueScoreText, redScoreText, yourScoreText, headShotsText, highestKillStreakText;
    std::vector<Ref<Object>> announcements;
    Ref<Object> TDM_Bar, Classic_Bar;
    Ref<Object> classicCompletionPanel;
    Ref<Object> x2Btn;
    Ref<Object> MultiplayerModePanel;
    Ref<Object> Fraction, Wave;
    Ref<Object> TDM;
    Ref<Label> Head_Shots;
    Ref<Object> PickUpText;
    Ref<Object> HUD;
    Ref<Object> _Level;
    // The HUD group. Pause and resume leave its first and last entries alone; game over and
    // victory leave its first entry alone.
    std::vector<Ref<Object>> obj;
    Ref<Object> MainCanvas;
    Ref<Object> GameOverPanel, LevelCompletePanel, GamePausePanel, LoadingPanel, VictoryPanel;
    Ref<fw::PlayerController> player;
    Ref<fw::WeaponInventory> weapons;
    Ref<Label> gameOverText;
    std::vector<std::string> Gun;  // weapon picture sprites by catalogue index
    Ref<Image> ShowSelectedGun;
    Ref<Label> EnemiesLeft;
    Ref<Label> TotalEnemies;
    int level = 0;
    Ref<Label> Totalgold, TotalgoldPause, TotalgoldOver;
    bool ObjCheck = true;
    bool MultiCheck = false;
    std::vector<Ref<Object>> Enemy;
    std::string Objective;
    Ref<Object> MainPlayer;
    std::vector<Ref<Object>> Position;
    Ref<Label> ObjText;
    Ref<Image> AutoFire, AutoFireChild;
    std::string Auto_On, Auto_Off, Clicked_On, Clicked_Off;
    std::vector<Ref<Object>> FireBtn;
    Ref<Object> gameOverEffect;
    Ref<Label> fps;
    // The question QUIT GAME asks before the game closes; the back key answers it with "stay".
    Ref<Object> quitQuestion;
    Ref<Object> nextbtn;
    Ref<Object> Multi_Text;
    bool levelFailed = false;
    bool levelCompleted = false;
    // Team deathmatch: the highest kill streak of the match (the result shows it), a player
    // restart on its way, and the kill-target victory sequence already begun.
    int highestKillStreak = 0;
    bool playerRestartPending = false;
    int playerDeaths = 0;
    bool victorySequenceStarted = false;
    // The last enemy fell in time: the victory is on its way, so the clock stops and can no
    // longer end the mission in the 2 s before it arrives.
    bool classicVictoryDecided = false;
    // The player walked into the water: the game-over card says he drowned.
    bool drowned = false;

    void on_create() override;
    void on_start() override;
    void on_frame() override;
    void on_late_frame() override;

    // The kill counter's label: the counted kills, as combat reports them.
    void ShowKillCount(int kills);
    void pauseGame();
    void TimeScale0() { pauseGame(); }
    void resumeGame();
    void TimeScaleZero();
    void GameOver();
    void ShowInterstitial();
    void LevelCompShowAds();
    void ShowAds();
    void PrintConsoleFunc();
    void Menu();
    void Next();
    void Restart();
    void Quit();

    void LevelChecker(int level);
    void PlayerPositionforTDM();

    // Team deathmatch rules (mission/tdm/tdm_rules.cpp).
    void InitPlayerfromMulti();
    void EnableAgents();
    // The crosshair a spawn scheduled, unless a result came first.
    void ShowTeamCrosshair();
    void UpdateTDMScoreCounter();
    void ShowKillStreak();
    void CheckBadges(bool isHeadShot);
    void LevelStatusCheck();
    Routine OnCompletion();
    void Announcement(int banner);
    bool matchWon() const { return status; }
    // A result is on the screen (by score, by kills or time over): the match stands as it is.
    bool MatchDecided() const;

    void InitPlayerfromObj();
    void InitPlayer();
    void AutofireCheck();
    void AutoFireBtn_Click();
    void FalsePickupText();
    void ChangeSensitivity();
    void ResetSensitivity();
    void MusicOn();
    void MusicOff();
    void VibOn();
    void VibOff();

    // Victory, completion and rewards live in the LevelCompletion component on this object.
    void VictoryEffects();
    void LevelComplete();
    void LevelCompleteMulti();
    void Vic();
    void HeadShotCount();
    void ShowRewardAds();
    void PopUPDelay();

    float last_fps() const { return _fps; }
    float last_msec() const { return _msec; }

    static void register_operations(OperationTable& t) {
        SP_OP(t, GameController, VictoryEffects);
        SP_OP(t, GameController, LevelComplete);
        SP_OP(t, GameController, LevelCompleteMulti);
        SP_OP(t, GameController, Vic);
        SP_OP(t, GameController, HeadShotCount);
        SP_OP(t, GameController, ShowRewardAds);
        SP_OP(t, GameController, PopUPDelay);
        SP_OP(t, GameController, pauseGame);
        SP_OP(t, GameController, TimeScale0);
        SP_OP(t, GameController, resumeGame);
        SP_OP(t, GameController, ShowTeamCrosshair);
        SP_OP(t, GameController, TimeScaleZero);
        SP_OP(t, GameController, GameOver);
        SP_OP(t, GameController, ShowInterstitial);
        SP_OP(t, GameController, LevelCompShowAds);
        SP_OP(t, GameController, ShowAds);
        SP_OP(t, GameController, PrintConsoleFunc);
        SP_OP(t, GameController, Menu);
        SP_OP(t, GameController, Next);
        SP_OP(t, GameController, Restart);
        SP_OP(t, GameController, Quit);
        SP_OP(t, GameController, PlayerPositionforTDM);
        SP_OP(t, GameController, InitPlayerfromMulti);
        SP_OP(t, GameController, EnableAgents);
        SP_OP(t, GameController, UpdateTDMScoreCounter);
        SP_OP(t, GameController, LevelStatusCheck);
        SP_OP(t, GameController, InitPlayerfromObj);
        SP_OP(t, GameController, InitPlayer);
        SP_OP(t, GameController, AutofireCheck);
        SP_OP(t, GameController, AutoFireBtn_Click);
        SP_OP(t, GameController, FalsePickupText);
        SP_OP(t, GameController, ChangeSensitivity);
        SP_OP(t, GameController, ResetSensitivity);
        SP_OP(t, GameController, MusicOn);
        SP_OP(t, GameController, MusicOff);
        SP_OP(t, GameController, VibOn);
        SP_OP(t, GameController, VibOff);
    }

private:
    // Ranges of the HUD group.
    void set_all(bool on);
    void set_inner(bool on);
    void set_tail(bool on);
    void set_range(std::size_t first, std::size_t end, bool on);
    void apply_autofire(bool on);
    void pistol_fallback();
    void refresh_gold(Label* label);

    float _fps = 0.0f;
    float _msec = 0.0f;
    bool status = false;  // team deathmatch result: true = won
};

}  // namespace sp::game
