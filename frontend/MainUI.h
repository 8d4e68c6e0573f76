#pragma once
// The main menu controller. It opens and closes the menu's panels by button name, shows the coin
// balance and the campaign progress, and carries the mode choice into the mission.
//
// The mission reads the chosen mode from this record and asks it for the next level after the menu
// scene is gone, so the record sits on its own root object that is kept across loads: its
// references to menu objects simply read empty in other scenes.

#include <string>
#include <unordered_map>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace sp {
class World;
class Object;
class Label;
}  // namespace sp

namespace sp::game {

class MainUI : public Component {
    SP_COMPONENT(MainUI)
public:
    static Ref<MainUI> Instance;
    bool isGameExit = false;
    static int TotalGold;
    Ref<Label> Totalgold;
    Ref<Label> PlayerName;

    // Panels.
    Ref<Object> MainMenu, ModeSelection, MultiplayerPanel, LevelSelectionP, GunSelection, Weapons, AboutUs,
        Loading, Settings, ExitPanel, ExitBtn, TopBar;
    // Weapon previews and their highlights, by weapon index.
    Ref<Object> MP5, AK47_1, M16_1, LMG_1, Sniper_1, LMG_2;
    Ref<Object> MP5_A, AK47_1_A, M16_1_A, LMG_1_A, SNIPER_1_A, LMG_2_A;

    // Panel-state flags; only Main and LoadoutFromMain change behaviour.
    bool Main = false, Mode = false, Level = false, Gun = false, Weapon = false, About = false, Load = false,
         Sets = false, LoadoutFromMain = false, LoadoutFromLevels = false, Login = false;

    // Campaign progress.
    Ref<Object> PlayerProgressBar, LevelsProgressBar;
    Ref<Label> PlayerProgressText, LevelsProgressText, LevelsPercentProgressText;

    // Set by the mission's next-level and home actions; read when the menu starts.
    static bool isNextPressed;
    static bool isHomePressed;

    // true: team deathmatch; false: classic.
    bool MultiplayerMode = false;

    // Store links of the rate button and the two cross-promotion buttons, by button name.
    std::string RateLink;
    std::string PromoName1, PromoLink1, PromoName2, PromoLink2;

    void on_start() override;
    void on_frame() override;

    void Init();
    void InitProgression();
    // The one handler of every menu button; the name picks the row.
    void ButtonClick(const std::string& BtnName);
    // Starts a level if it is playable: stores "LastLevel" and the selection and reports it.
    // Touches only the store, statics, the sound player and the ad manager, so it works from
    // the mission scene too.
    void Game(int level);
    void OnReward();
    void ExitOn();
    void ExitOff();
    void IsGameExit();
    void IsApplicationExit();
    void For_InstantiateSelectedGun();

    // Makes this record the live one, removing an older record kept from an earlier menu visit.
    void TakeOverInstance();
    // The live record, or a new classic-mode one when no menu has run (a mission started
    // directly).
    static MainUI& Record(World& world);
    // The mode as the mission reads it: classic when there is no record.
    static bool MultiplayerChosen() { return Instance && Instance->MultiplayerMode; }

    static void register_operations(OperationTable& t) {
        SP_OP(t, MainUI, ButtonClick);
        SP_OP(t, MainUI, OnReward);
        SP_OP(t, MainUI, ExitOn);
        SP_OP(t, MainUI, ExitOff);
        SP_OP(t, MainUI, IsGameExit);
        SP_OP(t, MainUI, IsApplicationExit);
        SP_OP(t, MainUI, For_InstantiateSelectedGun);
        SP_OP(t, MainUI, Init);
        SP_OP(t, MainUI, InitProgression);
    }

private:
    using ButtonAction = void (*)(MainUI&);
    // Every button of the menu by name, and what it does.
    static const std::unordered_map<std::string, ButtonAction>& Buttons();
    void Launch();
    // Shows the stored balance on the coin label whenever it changed.
    void RefreshCoins();
    void ChooseLitLevel();
    int shownGold_ = -1;
    void ShowWeaponPreview(int index);
};

// The progress row for n, the highest playable level (1 to 18).
struct ProgressRow {
    int playerBar;  // PlayerProgressBar's x scale
    int levelsBar;  // LevelsProgressBar's x scale
    std::string percent;
    std::string levels;
};
ProgressRow progress_row(int n);
// The highest playable level by the stored unlock keys: 1 when none is set.
int highest_playable_level(World& world);

}  // namespace sp::game
