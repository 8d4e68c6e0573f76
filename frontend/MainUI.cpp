#include "frontend/MainUI.h"

#include <array>

#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/statics.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/store/store.h"
#include "engine/ui/widgets.h"
#include "frontend/GunSelectionFromMainMenu.h"
#include "frontend/LevelSelection.h"
#include "frontend/Prefs.h"
#include "frontend/SoundController.h"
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

constexpr int kLevels = 18;
constexpr int kTdmLastLevel = 1000;

// The ad manager's calls; a menu without one (a test scene) skips them.
void ads(World& w, void (AdManager::*op)()) {
    if (AdManager* m = AdManager::Instance(w)) (m->*op)();
}
void ad_sequence(World& w, int sequence) {
    if (AdManager* m = AdManager::Instance(w)) m->ShowSequence(sequence);
}

// Level 1 always; a later one once its unlock key is set. Nothing outside the campaign.
bool playable(World& w, int level) {
    if (level < 1 || level > kLevels) return false;
    return level == 1 || keys::read(w.store(), keys::complete(level)) != 0;
}

}  // namespace

ProgressRow progress_row(int n) {
    // The percent texts are the game's own figures, not computed from the bars.
    static const std::array<const char*, kLevels + 1> percent = {
        "", "04%", "15%", "27%", "39%", "48%", "53%", "60%", "69%", "75%", "80%", "91%",
        "100%", "100%", "100%", "100%", "100%", "100%", "100%"};
    if (n < 1) n = 1;
    if (n > kLevels) n = kLevels;
    std::string levels = std::to_string(n);
    if (n < 10) levels.insert(levels.begin(), '0');
    levels += "/18";
    return {54 * std::min(n, 12), 54 * std::min(n + 1, 13), percent[n], levels};
}

int highest_playable_level(World& world) {
    for (int n = kLevels; n >= 2; --n)
        if (keys::read(world.store(), keys::complete(n)) != 0) return n;
    return 1;
}

void MainUI::on_start() {
    // A bare record (a mission started without the menu) has no menu to start.
    if (!MainMenu) return;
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
    About = Load = Sets = Mode = Level = Gun = Weapon = false;
    Main = true;
    show(MainMenu, true);
    show(LevelSelectionP, false);
    show(ExitBtn, true);
    LoadoutFromMain = LoadoutFromLevels = false;
    TotalGold = Prefs::instance ? Prefs::instance->CurrentCash() : keys::read(world().store(), keys::TotalGoldValue);
    if (Totalgold) Totalgold->set_text(std::to_string(TotalGold));
    isGameExit = false;
    show(ExitPanel, false);
}

void MainUI::InitProgression() {
    ProgressRow row = progress_row(highest_playable_level(world()));
    if (PlayerProgressBar) PlayerProgressBar->set_local_scale({float(row.playerBar), 1.0f, 0.0f});
    if (LevelsProgressBar) LevelsProgressBar->set_local_scale({float(row.levelsBar), 1.0f, 0.0f});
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
    if (in.key_pressed("Escape") && !isGameExit && Main) {
        isGameExit = true;
        show(ExitPanel, true);
        log::info("Exit");
    }
}

void MainUI::RefreshCoins() {
    // Any writer (a shop purchase, a paid video) changes the store; the label follows within a frame.
    const int balance = Prefs::instance ? Prefs::instance->CurrentCash() : keys::read(world().store(), keys::TotalGoldValue);
    if (balance == TotalGold && shownGold_ == balance) return;
    TotalGold = balance;
    shownGold_ = balance;
    if (Totalgold) Totalgold->set_text(std::to_string(balance));
}

void MainUI::ButtonClick(const std::string& BtnName) {
    SoundController::ClickIfAny();
    World& w = world();
    auto custom = [&](const char* name) { send_custom_event(w, name); };
    const std::string& n = BtnName;
    if (n == "PlayBtn") {
        Main = false;
        Mode = true;
        show(ExitBtn, false);
        show(MainMenu, false);
        show(ModeSelection, true);
        custom(events::kModesSelection);
    } else if (n == "BackFromModesBtn") {
        Main = true;
        show(ExitBtn, true);
        Mode = false;
        show(MainMenu, true);
        show(ModeSelection, false);
        custom(events::kMainMenuFromModes);
    } else if (n == "ModeBtn") {
        Mode = false;
        Level = true;
        show(ModeSelection, false);
        show(LevelSelectionP, true);
        MultiplayerMode = false;
        send_logged_event(w, events::kClassicSelected);
        ad_sequence(w, 0);
        custom(events::kLevelsSelection);
    } else if (n == "MultiplayerModeBtn") {
        Mode = false;
        show(ModeSelection, false);
        MultiplayerMode = true;
        show(MultiplayerPanel, true);
        keys::write(w.store(), keys::LastLevel, kTdmLastLevel);
        send_logged_event(w, events::kTDMSelected);
        // The battlefield pick and the matching screen stay in view: this moment's ad comes as
        // the panel hands over to the match (Multiplayer).
        custom(events::kUserPlaysTDM);
    } else if (n == "BackFromLevelsBtn") {
        show(ModeSelection, true);
        Mode = true;
        Level = false;
        show(LevelSelectionP, false);
        custom(events::kModesFromLevels);
    } else if (n == "LevelBtn") {
        Level = false;
        ChooseLitLevel();
        if (isNextPressed) {
            Load = true;
            Launch();
        } else {
            Gun = Weapon = true;
            LoadoutFromMain = false;
            LoadoutFromLevels = true;
            show(LevelSelectionP, false);
            show(GunSelection, true);
            show(Weapons, true);
        }
        custom(events::kWeaponsSelection);
    } else if (n == "PlayTheGame") {
        Load = true;
        Launch();
    } else if (n == "BackFromGunBtn") {
        Weapon = false;
        Level = true;
        Gun = false;
        LoadoutFromLevels = false;
        show(LevelSelectionP, true);
        show(GunSelection, false);
        show(Weapons, false);
        custom(events::kLevelFromWeapons);
    } else if (n == "LoadoutBtn") {
        Main = false;
        show(ExitBtn, false);
        Gun = Weapon = true;
        LoadoutFromMain = true;
        LoadoutFromLevels = false;
        show(MainMenu, false);
        show(GunSelection, true);
        show(Weapons, true);
    } else if (n == "BackFromLoadoutBtn") {
        Main = true;
        Gun = false;
        show(ExitBtn, true);
        LoadoutFromMain = false;
        Weapon = false;
        show(MainMenu, true);
        show(GunSelection, false);
        show(Weapons, false);
        custom(events::kMainMenuFromWeapons);
    } else if (n == "PlayBtnPractice") {
        show(Loading, true);
        // Practice always plays level 1's group, whatever was chosen before (or nothing was).
        choose_practice(w.store());
    } else if (n == "SettingsBtn") {
        Sets = true;
        show(Settings, true);
        show(ExitBtn, false);
        ads(w, &AdManager::ShowAdmobBannerRectangle);
        custom(events::kSettings);
    } else if (n == "BackFromSettingsBtn") {
        ads(w, &AdManager::HideAdmobBannerRectangle);
        Sets = false;
        Main = true;
        show(Settings, false);
        show(ExitBtn, Main);
        custom(events::kMainMenuFromSettings);
    } else if (n == "AboutUsBtn") {
        if (!RateLink.empty()) w.device().open_url(RateLink);
        custom(events::kRateClicked);
    } else if (n == "BackFromAboutUsBtn") {
        ads(w, &AdManager::HideAdmobBannerRectangle);
        About = false;
        show(ExitBtn, Main);
        show(AboutUs, false);
        custom(events::kMainMenuFromAboutUs);
    } else if (n == "BackFromRateUSBtn") {
        ads(w, &AdManager::HideAdmobBannerRectangle);
        show(ExitBtn, Main);
    } else if (n == "Exit") {
        ads(w, &AdManager::ShowAdmobBannerRectangle);
        custom(events::kExitSelection);
    } else if (n == "Privacy-Policy") {
        // The same policy the consent question links to.
        AdManager* m = AdManager::Instance(w);
        if (m && !m->PrivacyLink.empty()) w.device().open_url(m->PrivacyLink);
        else log::error("MainUI: no privacy policy link configured");
    } else if (n == "MP5") {
        ShowWeaponPreview(0);
    } else if (n == "AK47_1") {
        ShowWeaponPreview(1);
    } else if (n == "M16_1") {
        ShowWeaponPreview(2);
    } else if (n == "LMG_1") {
        ShowWeaponPreview(3);
    } else if (n == "SNIPER_1") {
        ShowWeaponPreview(4);
    } else if (n == "LMG_2") {
        ShowWeaponPreview(5);
    } else if (!PromoName1.empty() && n == PromoName1) {
        if (!PromoLink1.empty()) w.device().open_url(PromoLink1);
    } else if (!PromoName2.empty() && n == PromoName2) {
        if (!PromoLink2.empty()) w.device().open_url(PromoLink2);
    }
}

void MainUI::ShowWeaponPreview(int index) {
    const std::array<Ref<Object>*, 6> previews = {&MP5, &AK47_1, &M16_1, &LMG_1, &Sniper_1, &LMG_2};
    const std::array<Ref<Object>*, 6> highlights = {&MP5_A, &AK47_1_A, &M16_1_A, &LMG_1_A, &SNIPER_1_A, &LMG_2_A};
    for (int i = 0; i < 6; ++i) {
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
        // The last level played, unless that was no campaign level (a team deathmatch stores
        // 1000, a practice 100): then the highest playable one. Stored with the selection, so
        // the mission's clock and objective agree with the level.
        const int idx = LevelSelection::selectedLvlIdx;
        int level = 1;
        if (idx != 0 && idx != -1) {
            level = keys::read(world().store(), keys::LastLevel);
            if (!playable(world(), level)) level = highest_playable_level(world());
        }
        keys::write(world().store(), keys::LastLevel, level);
        LevelSelection::selectedLvlIdx = level;
    }
    ads(world(), &AdManager::ShowAdmobBannerRectangle);
    ad_sequence(world(), 0);
    For_InstantiateSelectedGun();
}

void MainUI::ChooseLitLevel() {
    // The panel lights a card before any tap; CONTINUE plays that card as a tap would.
    LevelSelection* sel = LevelSelectionP ? LevelSelectionP->get<LevelSelection>() : nullptr;
    if (sel && !sel->CardTapped()) Game(sel->LitLevel());
}

void MainUI::Game(int level) {
    SoundController::ClickIfAny();
    Store& store = world().store();
    if (!playable(world(), level)) return;
    keys::write(store, keys::LastLevel, level);
    LevelSelection::selectedLvlIdx = level;
    send_logged_event(world(), events::level_selected(level));
    send_custom_event(world(), events::user_started_level(LevelSelection::selectedLvlIdx));
}

void MainUI::OnReward() {
    keys::write(world().store(), keys::RewardType, AdManager::kCoinRewardType);
    ad_sequence(world(), 2);
    send_custom_event(world(), events::kCoinRewardRequested);
}

void MainUI::ExitOn() { show(ExitBtn, true); }
void MainUI::ExitOff() { show(ExitBtn, false); }

void MainUI::IsGameExit() {
    isGameExit = false;
    ads(world(), &AdManager::HideAdmobBannerRectangle);
}

void MainUI::IsApplicationExit() {
    isGameExit = false;
    world().device().quit();
}

void MainUI::For_InstantiateSelectedGun() {
    if (GunSelectionFromMainMenu* shop = GunSelectionFromMainMenu::instance.get()) shop->EquipWeapon();
}

void MainUI::TakeOverInstance() {
    if (Instance && Instance.get() != this) world().destroy(Instance->object());
    object().keep_across_loads();
    Instance = this;
}

MainUI& MainUI::Record(World& world) {
    if (Instance) return *Instance;
    Object& o = world.create("MainUIRecord");
    MainUI& record = o.add<MainUI>();
    record.TakeOverInstance();
    return record;
}

}  // namespace sp::game
