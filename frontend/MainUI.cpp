/*
 * Drives the main menu from one table that maps button names to actions, each switching panels and
 * flags and often reporting an event or calling the ad manager. Starting the menu makes its record
 * the live one, then sets up panels, coins and progress. Choosing a level goes through Game, which
 * stores it, and Launch then shows the loading panel and equips the weapon. The coin balance lives
 * in the store and is copied to the label each time it changes. The record outlasts the menu
 * scene, so code that needs the menu checks MainMenu first.
 */
#include "frontend/MainUI.h"

#include <array>
#include <unordered_map>

#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/platform.h"
#include "engine/core/statics.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/store/store.h"
#include "engine/ui/widgets.h"
#include "framework/weapon_stats.h"
#include "frontend/GunSelectionFromMainMenu.h"
#include "frontend/LevelSelection.h"
#include "frontend/SoundController.h"
#include "names/levels.h"
#include "names/store_keys.h"
#include "services/ads/ad_manager.h"
#include "services/analytics/events.h"

namespace sp::game {

Ref<MainUI> MainUI::Instance;
int MainUI::TotalGold = 0;
bool MainUI::isNextPressed = false;
bool MainUI::isHomePressed = false;
SP_STATIC(MainUI, Instance);
SP_STATIC(MainUI, TotalGold);
SP_STATIC(MainUI, isNextPressed);
SP_STATIC(MainUI, isHomePressed);

namespace {

// The ad manager's calls; a menu without one (a test scene) skips them.
void ads(World& w, void (AdManager::*op)()) {
    if (AdManager* m = AdManager::Instance(w)) (m->*op)();
}
void ad_sequence(World& w, int sequence) {
    if (AdManager* m = AdManager::Instance(w)) m->ShowSequence(sequence);
}

// Level 1 always; a later one once its unlock key is set. Nothing outside the campaign.
bool playable(World& w, int level) {
    if (level < 1 || level > kLevelCount) return false;
    return level == 1 || keys::read(w.store(), keys::complete(level)) != 0;
}

}  // namespace

ProgressRow progress_row(int n) {
    // The percent texts are the game's own figures, not computed from the bars.
    static const std::array<const char*, kLevelCount + 1> percent = {
        "", "04%", "15%", "27%", "39%", "48%", "53%", "60%", "69%", "75%", "80%", "91%",
        "100%", "100%", "100%", "100%", "100%", "100%", "100%"};
    // Clamping keeps the index inside the percent table, whose entry 0 is an unused blank.
    if (n < 1) n = 1;
    if (n > kLevelCount) n = kLevelCount;
    std::string levels = std::to_string(n);
    if (n < 10) levels.insert(levels.begin(), '0');
    levels += "/" + std::to_string(kLevelCount);
    // The bars stop growing at 12 and 13 steps of 54, while the level text runs on to the last
    // level. For n = 5 the row is 270, 324, "48%" and "05/18"; for n = 15 it is 648, 702, "100%"
    // and "15/18".
    return {54 * std::min(n, 12), 54 * std::min(n + 1, 13), percent[n], levels};
}

int highest_playable_level(World& world) {
    // Scans from the top, so the highest unlock key wins even if lower ones are unset: with only
    // level 7's key stored the result is 7. Level 1 needs no key and is the fallback.
    for (int n = kLevelCount; n >= 2; --n)
        if (keys::read(world.store(), keys::complete(n)) != 0) return n;
    return 1;
}

void MainUI::on_start() {
    // A bare record (a mission started without the menu) has no menu to start.
    if (!MainMenu) return;
    // Comes first so that an older record kept from an earlier visit is gone before this one sets
    // up panels and reports the menu.
    TakeOverInstance();
    MultiplayerMode = false;
    Init();
    send_custom_event(world(), events::kMainMenu);
    InitProgression();
    ads(world(), &AdManager::ShowBanner);
}

void MainUI::Init() {
    Instance = this;
    world().time().scale = 1.0f;
    // After the next-level action the menu opens straight on the level cards. Main stays false, so
    // the back key does not ask to quit. The flag is not cleared here because LevelBtn reads it
    // again to skip the weapon panel. This path returns before the coin label is set; RefreshCoins
    // fills it on the first frame.
    if (isNextPressed) {
        Level = true;
        Main = false;
        show(MainMenu, false);
        show(LevelSelectionP, true);
        show(ExitBtn, false);
        isGameExit = false;
        show(ExitPanel, false);
        show(TopBar, true);
        return;
    }
    // The record may start with any mix of flags, so the normal path resets them along with the
    // panels they describe.
    About = Load = Sets = Mode = Level = Gun = Weapon = false;
    Main = true;
    show(MainMenu, true);
    show(LevelSelectionP, false);
    show(ExitBtn, true);
    LoadoutFromMain = LoadoutFromLevels = false;
    TotalGold = keys::read(world().store(), keys::TotalGoldValue);
    if (Totalgold) Totalgold->set_text(std::to_string(TotalGold));
    isGameExit = false;
    show(ExitPanel, false);
}

void MainUI::InitProgression() {
    ProgressRow row = progress_row(highest_playable_level(world()));
    if (PlayerProgressBar) PlayerProgressBar->set_local_scale({float(row.playerBar), 1.0f, 0.0f});
    if (LevelsProgressBar) LevelsProgressBar->set_local_scale({float(row.levelsBar), 1.0f, 0.0f});
    // The player bar and the levels bar share one percent text; a label missing from the scene is
    // skipped.
    for (Label* l : {PlayerProgressText.get(), LevelsPercentProgressText.get()})
        if (l) l->set_text(row.percent);
    if (LevelsProgressText) LevelsProgressText->set_text(row.levels);
}

void MainUI::on_frame() {
    // The record outlives its scene; the back key only means "exit?" on the menu itself.
    if (!MainMenu) return;
    RefreshCoins();
    const Input& in = world().input();
    // Settings and About are opened over the main panel, which stays the open one: the back key
    // closes them, as their BACK buttons do, rather than asking to quit behind them.
    if (in.key_pressed("Escape")) {
        if (AboutUs && AboutUs->shown()) {
            ButtonClick("BackFromAboutUsBtn");
            return;
        }
        if (Settings && Settings->shown()) {
            ButtonClick("BackFromSettingsBtn");
            return;
        }
    }
    // A press that closed a panel is not also the question; the key must come up first.
    // In a browser the back key leaves full screen; there is no quitting to ask about.
    if (in.key_pressed("Escape") && !isGameExit && Main && !platform::in_browser()) {
        // Stays set while the question is open, so further presses do not reopen it or log again.
        // IsGameExit and IsApplicationExit clear it.
        isGameExit = true;
        show(ExitPanel, true);
        log::info("Exit");
    }
}

void MainUI::RefreshCoins() {
    // Any writer (a shop purchase, a paid video) changes the store; the label follows within a frame.
    const int balance = keys::read(world().store(), keys::TotalGoldValue);
    // Both values must match before the label is left alone. TotalGold is shared and may already
    // equal the balance, but shownGold_ belongs to this record and starts at -1. With 500 coins
    // read by Init, the first frame still writes "500" once, and later frames return here.
    if (balance == TotalGold && shownGold_ == balance) return;
    TotalGold = balance;
    shownGold_ = balance;
    if (Totalgold) Totalgold->set_text(std::to_string(balance));
}

void MainUI::ButtonClick(const std::string& BtnName) {
    SoundController::ClickIfAny();
    const auto& buttons = Buttons();
    // The table is searched first, so a promotion button that shares a name with a row runs the
    // row and never opens its link. A name found nowhere only plays the click.
    if (const auto row = buttons.find(BtnName); row != buttons.end()) {
        row->second(*this);
        return;
    }
    // The cross-promotion buttons are named by the scene, so they are not rows of the table.
    Device& device = world().device();
    if (!PromoName1.empty() && BtnName == PromoName1) {
        if (!PromoLink1.empty()) device.open_url(PromoLink1);
    } else if (!PromoName2.empty() && BtnName == PromoName2) {
        if (!PromoLink2.empty()) device.open_url(PromoLink2);
    }
}

const std::unordered_map<std::string, MainUI::ButtonAction>& MainUI::Buttons() {
    // Built once, on the first call. The lambdas capture nothing, which lets them convert to plain
    // function pointers, and they take the record as an argument, so the one table serves
    // whichever record is live after a menu reload.
    static const std::unordered_map<std::string, ButtonAction> table = {
        {"PlayBtn",
         [](MainUI& m) {
             m.Main = false;
             m.Mode = true;
             show(m.ExitBtn, false);
             show(m.MainMenu, false);
             show(m.ModeSelection, true);
             send_custom_event(m.world(), events::kModesSelection);
         }},
        {"BackFromModesBtn",
         [](MainUI& m) {
             m.Main = true;
             show(m.ExitBtn, true);
             m.Mode = false;
             show(m.MainMenu, true);
             show(m.ModeSelection, false);
             send_custom_event(m.world(), events::kMainMenuFromModes);
         }},
        {"ModeBtn",
         [](MainUI& m) {
             m.Mode = false;
             m.Level = true;
             show(m.ModeSelection, false);
             show(m.LevelSelectionP, true);
             m.MultiplayerMode = false;
             send_logged_event(m.world(), events::kClassicSelected);
             ad_sequence(m.world(), 0);
             send_custom_event(m.world(), events::kLevelsSelection);
         }},
        {"MultiplayerModeBtn",
         [](MainUI& m) {
             m.Mode = false;
             show(m.ModeSelection, false);
             m.MultiplayerMode = true;
             show(m.MultiplayerPanel, true);
             // Team deathmatch is stored in the same key as campaign levels. Launch therefore has
             // to test what it reads from LastLevel before using it as a level.
             keys::write(m.world().store(), keys::LastLevel, kTeamDeathmatch);
             send_logged_event(m.world(), events::kTDMSelected);
             // The battlefield pick and the matching screen stay in view: this moment's ad comes
             // as the panel hands over to the match (Multiplayer).
             send_custom_event(m.world(), events::kUserPlaysTDM);
         }},
        {"BackFromLevelsBtn",
         [](MainUI& m) {
             show(m.ModeSelection, true);
             m.Mode = true;
             m.Level = false;
             show(m.LevelSelectionP, false);
             send_custom_event(m.world(), events::kModesFromLevels);
         }},
        {"LevelBtn",
         [](MainUI& m) {
             m.Level = false;
             // Has to run before Launch, so that the level is in the store when the loading panel
             // appears.
             m.ChooseLitLevel();
             if (isNextPressed) {
                 m.Load = true;
                 m.Launch();
             } else {
                 m.Gun = m.Weapon = true;
                 m.LoadoutFromMain = false;
                 // The two loadout flags record which panel opened the weapons. With
                 // LoadoutFromMain false, Launch keeps the level just chosen instead of working
                 // one out.
                 m.LoadoutFromLevels = true;
                 show(m.LevelSelectionP, false);
                 show(m.GunSelection, true);
                 show(m.Weapons, true);
             }
             send_custom_event(m.world(), events::kWeaponsSelection);
         }},
        {"PlayTheGame",
         [](MainUI& m) {
             m.Load = true;
             m.Launch();
         }},
        {"BackFromGunBtn",
         [](MainUI& m) {
             m.Weapon = false;
             m.Level = true;
             m.Gun = false;
             m.LoadoutFromLevels = false;
             show(m.LevelSelectionP, true);
             show(m.GunSelection, false);
             show(m.Weapons, false);
             send_custom_event(m.world(), events::kLevelFromWeapons);
         }},
        {"LoadoutBtn",
         [](MainUI& m) {
             m.Main = false;
             show(m.ExitBtn, false);
             m.Gun = m.Weapon = true;
             // No level has been picked on this road, so this flag makes Launch supply one.
             m.LoadoutFromMain = true;
             m.LoadoutFromLevels = false;
             show(m.MainMenu, false);
             show(m.GunSelection, true);
             show(m.Weapons, true);
         }},
        {"BackFromLoadoutBtn",
         [](MainUI& m) {
             m.Main = true;
             m.Gun = false;
             show(m.ExitBtn, true);
             m.LoadoutFromMain = false;
             m.Weapon = false;
             show(m.MainMenu, true);
             show(m.GunSelection, false);
             show(m.Weapons, false);
             send_custom_event(m.world(), events::kMainMenuFromWeapons);
         }},
        {"PlayBtnPractice",
         [](MainUI& m) {
             // Shows the loading panel directly instead of through Launch, so no banner, ad
             // sequence or weapon equip runs here.
             show(m.Loading, true);
             // Practice always plays level 1's group, whatever was chosen before (or nothing was).
             choose_practice(m.world().store());
         }},
        {"SettingsBtn",
         [](MainUI& m) {
             m.Sets = true;
             show(m.Settings, true);
             show(m.ExitBtn, false);
             ads(m.world(), &AdManager::ShowAdmobBannerRectangle);
             send_custom_event(m.world(), events::kSettings);
         }},
        {"BackFromSettingsBtn",
         [](MainUI& m) {
             ads(m.world(), &AdManager::HideAdmobBannerRectangle);
             m.Sets = false;
             m.Main = true;
             show(m.Settings, false);
             // Main has just been set, so the exit button always returns here; the About and rate
             // buttons' versions follow whatever Main holds.
             show(m.ExitBtn, m.Main);
             send_custom_event(m.world(), events::kMainMenuFromSettings);
         }},
        {"AboutUsBtn",
         [](MainUI& m) {
             // Opens the rate link in spite of the button's name; the AboutUs panel is not shown
             // from here.
             if (!m.RateLink.empty()) m.world().device().open_url(m.RateLink);
             send_custom_event(m.world(), events::kRateClicked);
         }},
        {"BackFromAboutUsBtn",
         [](MainUI& m) {
             ads(m.world(), &AdManager::HideAdmobBannerRectangle);
             m.About = false;
             show(m.ExitBtn, m.Main);
             show(m.AboutUs, false);
             send_custom_event(m.world(), events::kMainMenuFromAboutUs);
         }},
        {"BackFromRateUSBtn",
         [](MainUI& m) {
             ads(m.world(), &AdManager::HideAdmobBannerRectangle);
             show(m.ExitBtn, m.Main);
         }},
        {"Exit",
         [](MainUI& m) {
             ads(m.world(), &AdManager::ShowAdmobBannerRectangle);
             send_custom_event(m.world(), events::kExitSelection);
         }},
        {"Privacy-Policy",
         [](MainUI& m) {
             // The same policy the consent question links to.
             AdManager* ad = AdManager::Instance(m.world());
             // A menu without an ad manager and a manager without a link both end in the log
             // entry.
             if (ad && !ad->PrivacyLink.empty()) m.world().device().open_url(ad->PrivacyLink);
             else log::error("MainUI: no privacy policy link configured");
         }},
        // The weapon cards, in shop order.
        {"MP5", [](MainUI& m) { m.ShowWeaponPreview(0); }},
        {"AK47_1", [](MainUI& m) { m.ShowWeaponPreview(1); }},
        {"M16_1", [](MainUI& m) { m.ShowWeaponPreview(2); }},
        {"LMG_1", [](MainUI& m) { m.ShowWeaponPreview(3); }},
        {"SNIPER_1", [](MainUI& m) { m.ShowWeaponPreview(4); }},
        {"LMG_2", [](MainUI& m) { m.ShowWeaponPreview(5); }},
    };
    return table;
}

void MainUI::ShowWeaponPreview(int index) {
    // Both lists must keep the shop's weapon order, because one index picks the preview and its
    // highlight together. The names in the button table rely on the same order. An index outside
    // the range would hide them all.
    const std::array<Ref<Object>*, fw::kShopWeaponCount> previews = {&MP5, &AK47_1, &M16_1, &LMG_1, &Sniper_1, &LMG_2};
    const std::array<Ref<Object>*, fw::kShopWeaponCount> highlights = {&MP5_A, &AK47_1_A, &M16_1_A, &LMG_1_A, &SNIPER_1_A, &LMG_2_A};
    for (int i = 0; i < fw::kShopWeaponCount; ++i) {
        show(*previews[i], i == index);
        show(*highlights[i], i == index);
    }
}

void MainUI::Launch() {
    Gun = Weapon = false;
    show(GunSelection, false);
    show(Weapons, false);
    show(Loading, true);
    if (LoadoutFromMain) {
        // The last level played, unless that was no campaign level (team deathmatch or practice):
        // then the highest playable one. Stored with the selection, so the mission's clock and
        // objective agree with the level.
        const int idx = LevelSelection::selectedLvlIdx;
        // An index of -1 means no level panel has opened in this process, and 0 means it opened
        // with only level 1 playable; both start level 1 without reading the store. Otherwise
        // LastLevel decides: a stored 5 that is unlocked stays 5, while a mode or practice value
        // gives way to the highest playable level.
        int level = 1;
        if (idx != 0 && idx != -1) {
            level = keys::read(world().store(), keys::LastLevel);
            if (!playable(world(), level)) level = highest_playable_level(world());
        }
        keys::write(world().store(), keys::LastLevel, level);
        // From here the static holds a level number, not the zero-based index the level panel
        // writes when it opens.
        LevelSelection::selectedLvlIdx = level;
    }
    ads(world(), &AdManager::ShowAdmobBannerRectangle);
    ad_sequence(world(), 0);
    For_InstantiateSelectedGun();
}

void MainUI::ChooseLitLevel() {
    // The panel lights a card before any tap; CONTINUE plays that card as a tap would.
    LevelSelection* sel = LevelSelectionP ? LevelSelectionP->get<LevelSelection>() : nullptr;
    // Once a card has been tapped, its level was already stored by Game, so nothing is done again
    // here.
    if (sel && !sel->CardTapped()) Game(sel->LitLevel());
}

void MainUI::Game(int level) {
    SoundController::ClickIfAny();
    Store& store = world().store();
    // A locked or out-of-range level still clicks but changes nothing. LevelButton::Choose
    // compares selectedLvlIdx with its own number afterwards to learn whether the tap took, so
    // that static must be written only past this check.
    if (!playable(world(), level)) return;
    keys::write(store, keys::LastLevel, level);
    LevelSelection::selectedLvlIdx = level;
    send_logged_event(world(), events::level_selected(level));
    send_custom_event(world(), events::user_started_level(LevelSelection::selectedLvlIdx));
}

void MainUI::OnReward() {
    // The reward type is stored before the ad is requested, so it is already in place whenever the
    // ad finishes.
    keys::write(world().store(), keys::RewardType, AdManager::kCoinRewardType);
    ad_sequence(world(), 2);
    send_custom_event(world(), events::kCoinRewardRequested);
}

void MainUI::ExitOn() { show(ExitBtn, true); }
void MainUI::ExitOff() { show(ExitBtn, false); }

void MainUI::IsGameExit() {
    // Lets the next back key press ask again. The banner hidden below is the one the Exit button
    // put up.
    isGameExit = false;
    ads(world(), &AdManager::HideAdmobBannerRectangle);
}

void MainUI::IsApplicationExit() {
    isGameExit = false;
    world().device().quit();
}

void MainUI::For_InstantiateSelectedGun() {
    // Without a live shop nothing is equipped and the stored selection stays as it is.
    if (GunSelectionFromMainMenu* shop = GunSelectionFromMainMenu::instance.get()) shop->EquipWeapon();
}

void MainUI::TakeOverInstance() {
    // Removes the older record's whole object, not just the component. The comparison with this
    // matters because the method can run again on the live record, which would otherwise destroy
    // itself.
    if (Instance && Instance.get() != this) world().destroy(Instance->object());
    object().keep_across_loads();
    Instance = this;
}

MainUI& MainUI::Record(World& world) {
    if (Instance) return *Instance;
    Object& o = world.create("MainUIRecord");
    MainUI& record = o.add<MainUI>();
    // Called here because on_start returns early for a record without a MainMenu and would never
    // claim the instance. The new record keeps MultiplayerMode at its default of false, which
    // means classic.
    record.TakeOverInstance();
    return record;
}

}  // namespace sp::game
