#include "content/menu_scene.h"

#include <array>

#include "aircraft/GunRotate.h"
#include "content/ad_links.h"
#include "content/loading_views.h"
#include "content/profile_badge.h"
#include "content/sound_players.h"
#include "content/ui_builder.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/generated_sprites.h"
#include "engine/graphics/lighting.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/ui/sprites.h"
#include "engine/ui/widgets.h"
#include "framework/weapon_stats.h"
#include "frontend/CustomEnvSelection.h"
#include "frontend/GunSelectionFromMainMenu.h"
#include "frontend/LevelButton.h"
#include "frontend/LevelSelection.h"
#include "frontend/LoadingAd.h"
#include "frontend/LoadingLevel.h"
#include "frontend/MainUI.h"
#include "frontend/MenuSettings.h"
#include "frontend/MusicController.h"
#include "frontend/Multiplayer.h"
#include "frontend/Prefs.h"
#include "mission/level_table.h"
#include "names/palette.h"
#include "names/scenes.h"
#include "names/store_keys.h"
#include "services/ads/ad_manager.h"
#include "services/ads/ad_settings.h"

namespace sp::content {

using namespace sp::game;

namespace {

const Color kCardColor = palette::CardTranslucent;
const Color kTextColor = palette::Text;
const Color kAmberColor = palette::Amber;
const Color kGreenColor = palette::Green;
const Color kButtonColor = palette::with_alpha(palette::SecondaryButton, 0.95f);

// A button that dispatches a row other than its own name.
class DispatchAs : public Component {
    SP_COMPONENT(DispatchAs)
public:
    Ref<MainUI> menu;
    std::string name;
    void Send() {
        if (menu) menu->ButtonClick(name);
    }
    static void register_operations(OperationTable& t) { SP_OP(t, DispatchAs, Send); }
};

// The shop has two ways back; the one shown matches where the player came from.
class ShopBackChooser : public Component {
    SP_COMPONENT(ShopBackChooser)
public:
    Ref<Object> fromMain, fromLevels;
    void on_enable() override {
        bool main = MainUI::Instance && MainUI::Instance->LoadoutFromMain;
        show(fromMain, main);
        show(fromLevels, !main);
    }
};

// The progress bars are sized by their x scale, in reference pixels.
class ScaleToWidth : public Component {
    SP_COMPONENT(ScaleToWidth)
public:
    void on_late_frame() override {
        float w = object().local_scale().x;
        if (w == width_) return;
        width_ = w;
        // Drawn scaled about its centre, so the centre moves to keep the left end still.
        if (auto* r = object().get<RectLayout>()) {
            if (left_ < -1e8f) left_ = r->offset_min.x;
            r->offset_min.x = left_ + w * 0.5f - 0.5f;
            r->offset_max.x = left_ + w * 0.5f + 0.5f;
        }
    }

private:
    float width_ = -1.0f;
    float left_ = -1e9f;
};

// Starts the menu music loop when the menu comes up.
class MenuMusic : public Component {
    SP_COMPONENT(MenuMusic)
public:
    void on_start() override {
        if (MusicController* m = MusicController::Music.get()) m->BG_menu();
    }
};

// ------------------------------------------------------------------ panels

void build_top_bar(const Ui& ui, MainUI& m, Object& root) {
    Image& bar = ui.fill("TopBar", root, Anchor::Top, 0, 0, 1280, 96, palette::with_alpha(palette::Card, 0.7f));
    bar.object().get<RectLayout>()->span_width();
    m.TopBar = &bar.object();
    std::string name = keys::read(ui.w.store(), keys::PlayerName);
    Label* pn = nullptr;
    build_profile_badge(ui, bar.object(), Anchor::Left, 24, 0, name.empty() ? "Player" : name, &pn);
    m.PlayerName = pn;
    ui.fill("TotalgoldCoin", bar.object(), Anchor::Right, 180, 0, 40, 40, kAmberColor, "Coin");
    Label& coins = ui.text("Totalgold", bar.object(), Anchor::Right, 40, 0, 130, 48, "0", 24, kAmberColor);
    coins.align = TextAlign::Left;
    m.Totalgold = &coins;
    Button& video = ui.button("OnRewardBtn", bar.object(), Anchor::Right, 240, 0, 200, 72, "+300 VIDEO");
    video.bind(m, "OnReward");
    ui.fill("OnRewardBtnIcon", video.object(), Anchor::Left, 12, 0, 32, 32, kAmberColor, "Coin").raycast_target = false;
    // The caption sits right of the coin, not under it.
    video.object().find_child("OnRewardBtnText")->get<RectLayout>()->place(Anchor::Right, 8, 0, 148, 72);
}

void build_main_panel(const Ui& ui, MainUI& m, Object& root, const AdManagerSettings& links) {
    Object& panel = ui.card("MainMenu", root, "", Anchor::Center, 0, 20, 1180, 520, true);
    m.MainMenu = &panel;
    ui.text("GameTitle", panel, Anchor::Top, 0, 24, 700, 64, "STRIKEPOINT", 40, kAmberColor);
    ui.menu_button(m, "PlayBtn", panel, Anchor::Center, 0, 10, 320, 96, "PLAY", true);
    ui.menu_button(m, "LoadoutBtn", panel, Anchor::Center, -180, 120, 300, 88, "SHOP");
    ui.menu_button(m, "SettingsBtn", panel, Anchor::Center, 180, 120, 300, 88, "SETTINGS");
    ui.menu_button(m, "AboutUsBtn", panel, Anchor::BottomLeft, 32, 24, 200, 72, "RATE US");
    ui.menu_button(m, "Privacy-Policy", panel, Anchor::BottomLeft, 248, 24, 200, 72, "PRIVACY");
    m.RateLink = links.isAmazon ? links.RateLinkAmazon : links.RateLinkAndroid;
    m.PromoName1 = "DesertConvoy";
    m.PromoLink1 = links.Ad1LinkAndroid;
    m.PromoName2 = "SkyPatrol";
    m.PromoLink2 = links.Ad2LinkAndroid;
    ui.menu_button(m, m.PromoName1, panel, Anchor::BottomRight, 248, 24, 200, 72, "CONVOY");
    ui.menu_button(m, m.PromoName2, panel, Anchor::BottomRight, 32, 24, 200, 72, "SKY PATROL");

    // Campaign progress: two bars whose x scale is set in pixels, with their texts.
    Object& progress = ui.box("Progress", panel, Anchor::Top, 0, 96, 760, 110);
    ui.text("PlayerProgressCaption", progress, Anchor::TopLeft, 0, 0, 200, 32, "Player", 16).align = TextAlign::Left;
    ui.fill("PlayerProgressTrack", progress, Anchor::TopLeft, 0, 34, 648, 18, palette::SecondaryButton, "", 9);
    Image& pbar = ui.fill("PlayerProgressBar", progress, Anchor::TopLeft, 0, 34, 1, 18, kAmberColor);
    m.PlayerProgressBar = &pbar.object();
    pbar.object().add<ScaleToWidth>();
    m.PlayerProgressText = &ui.text("PlayerProgressText", progress, Anchor::TopRight, 0, 26, 90, 32, "", 24, kAmberColor);
    ui.text("LevelsProgressCaption", progress, Anchor::TopLeft, 0, 58, 200, 32, "Campaign", 16).align = TextAlign::Left;
    ui.fill("LevelsProgressTrack", progress, Anchor::TopLeft, 0, 90, 702, 18, palette::SecondaryButton, "", 9);
    Image& lbar = ui.fill("LevelsProgressBar", progress, Anchor::TopLeft, 0, 90, 1, 18, kGreenColor);
    m.LevelsProgressBar = &lbar.object();
    lbar.object().add<ScaleToWidth>();
    m.LevelsProgressText = &ui.text("LevelsProgressText", progress, Anchor::TopLeft, 200, 58, 120, 32, "", 16);
    m.LevelsPercentProgressText = &ui.text("LevelsPercentProgressText", progress, Anchor::TopRight, 0, 82, 90, 32, "", 16);

    // The exit button keeps its field's name but dispatches "Exit"; it also opens the question.
    Button& exit = ui.button("ExitBtn", root, Anchor::TopRight, 480, 12, 140, 72, "EXIT");
    auto& as = exit.object().add<DispatchAs>();
    as.menu = &m;
    as.name = "Exit";
    exit.bind(as, "Send");
    m.ExitBtn = &exit.object();
}

void build_mode_panel(const Ui& ui, MainUI& m, Object& root) {
    Object& panel = ui.card("ModeSelection", root, "SELECT MODE", Anchor::Center, 0, 40, 900, 460);
    m.ModeSelection = &panel;
    ui.menu_button(m, "ModeBtn", panel, Anchor::Center, -220, -10, 380, 150, "CLASSIC", true);
    ui.menu_button(m, "MultiplayerModeBtn", panel, Anchor::Center, 220, -10, 380, 150, "TEAM DEATHMATCH", true);
    ui.menu_button(m, "PlayBtnPractice", panel, Anchor::Bottom, 0, 32, 260, 80, "PRACTICE");
    ui.menu_button(m, "BackFromModesBtn", panel, Anchor::BottomLeft, 32, 32, 180, 80, "BACK");
}

void build_level_panel(const Ui& ui, MainUI& m, Object& root) {
    Object& panel = ui.card("LevelSelectionP", root, "SELECT LEVEL", Anchor::Center, 0, 40, 1180, 560);
    m.LevelSelectionP = &panel;
    auto& sel = panel.add<LevelSelection>();
    sel.LevelC = "ButtonPrimary";
    sel.LevelU = "ButtonSecondary";
    Object& view = ui.box("levelsScrollRect", panel, Anchor::Center, 0, -10, 1100, 300);
    auto& scroll = view.add<ScrollView>();
    sel.levelsScrollRect = &scroll;
    constexpr float kCard = 200, kGap = 24;
    Object& content = ui.box("LevelsContent", view, Anchor::Left, 0, 0, kLevelCount * (kCard + kGap), 300);
    scroll.content = &content;
    scroll.content_width = kLevelCount * (kCard + kGap);
    for (int i = 0; i < kLevelCount; ++i) {
        const std::string n = std::to_string(i);
        Image& hl = ui.fill("selected" + n, content, Anchor::Left, i * (kCard + kGap) - 6, 0, kCard + 12, 262,
                            kAmberColor, "", 16);
        hl.raycast_target = false;
        sel.selected.push_back(&hl.object());
        Image& card = ui.fill("Levels" + n, content, Anchor::Left, i * (kCard + kGap), 0, kCard, 250, kTextColor,
                              "ButtonSecondary", 14);
        sel.Levels.push_back(&card);
        auto& lb = card.object().add<LevelButton>();
        lb.num = i + 1;
        card.object().add<Button>().bind(lb, "Choose");
        ui.text("LevelCaption" + n, card.object(), Anchor::Top, 0, 24, kCard, 32, "LEVEL", 16);
        lb.number = &ui.text("number" + n, card.object(), Anchor::Center, 0, 10, kCard, 80, std::to_string(i + 1), 40);
        Image& lock = ui.fill("locked" + n, card.object(), Anchor::Center, 0, 10, 72, 72, kTextColor, "Lock");
        lock.raycast_target = false;
        lb.locked = &lock;
    }
    ui.menu_button(m, "LevelBtn", panel, Anchor::BottomRight, 32, 32, 260, 88, "CONTINUE", true);
    ui.menu_button(m, "BackFromLevelsBtn", panel, Anchor::BottomLeft, 32, 32, 180, 88, "BACK");
}

void build_tdm_panel(const Ui& ui, MainUI& m, Object& root) {
    Object& panel = ui.card("MultiplayerPanel", root, "TEAM DEATHMATCH", Anchor::Center, 0, 40, 1000, 520);
    m.MultiplayerPanel = &panel;
    auto& mp = panel.add<Multiplayer>();
    mp.multi = "Picture1";

    Object& pick = ui.box("CustomEnvSelection", panel, Anchor::Center, 0, 0, 900, 320);
    auto& env = pick.add<CustomEnvSelection>();
    auto& anim = pick.add<EnvPickAnimation>();
    anim.listener = &env;
    env.anim = &anim;
    ui.text("EnvCaption", pick, Anchor::Top, 0, 0, 800, 40, "Picking the battlefield...");
    const char* names[] = {"DESERT TOWN", "HARBOUR"};
    for (int i = 0; i < 2; ++i) {
        Image& c = ui.fill("Env" + std::to_string(i), pick, Anchor::Center, i == 0 ? -210 : 210, 30, 380, 200,
                           palette::SecondaryButton, "", 14);
        anim.cards.push_back(&c);
        ui.text("EnvName" + std::to_string(i), c.object(), Anchor::Center, 0, 0, 360, 60, names[i], 24);
    }

    // The matching screen; its names are placeholders until the loading screens fill them.
    Object& match = ui.box("matchingPanel", panel, Anchor::Center, 0, 20, 900, 360);
    match.set_active(false);
    env.matchingPanel = &match;
    ui.text("MatchingTitle", match, Anchor::Top, 0, 0, 800, 48, "FINDING PLAYERS...", 24, kAmberColor);
    for (int i = 0; i < 4; ++i) {
        ui.text("TeamNames" + std::to_string(i), match, Anchor::Top, -200, 60 + i * 64.0f, 340, 48,
                "Player " + std::to_string(i + 1));
    }
    build_opponent_rows(ui, match);
    Image& loading = ui.fill("LoadingPanel", panel, Anchor::Center, 0, 0, 1000, 520, kCardColor, "", 18);
    ui.text("LoadingPanelText", loading.object(), Anchor::Bottom, 0, 40, 600, 56, "LOADING...", 40);
    loading.object().set_active(false);
    mp.LoadingPanel = &loading.object();
}

struct GunLook {
    const char* field;   // MainUI's preview field, also the object's name
    float length, height;
    Color color;
    bool scope, drum;
};

// A weapon model from boxes: receiver, barrel, stock, magazine, and a scope or drum where it has one.
Object& build_gun_model(World& w, Object& parent, const GunLook& g) {
    Object& root = w.create(g.field, &parent);
    root.add<GunRotate>();
    auto part = [&](const std::string& name, glm::vec3 pos, glm::vec3 size, Color c) {
        Object& o = w.create(name, &root);
        o.set_local_position(pos);
        o.set_local_scale(size);
        o.add<MeshRenderer>().set(MeshKind::Box, c);
    };
    const Color dark = palette::GunMetal;
    const std::string n = g.field;
    part(n + "Body", {0, 0, 0}, {0.14f, g.height, g.length * 0.45f}, g.color);
    part(n + "Barrel", {0, 0.03f, g.length * 0.42f}, {0.05f, 0.05f, g.length * 0.45f}, dark);
    part(n + "Stock", {0, -0.02f, -g.length * 0.36f}, {0.1f, g.height * 0.8f, g.length * 0.3f}, g.color);
    part(n + "Grip", {0, -g.height * 0.8f, -g.length * 0.08f}, {0.08f, g.height, 0.08f}, dark);
    if (g.drum) part(n + "Drum", {0, -g.height * 0.9f, g.length * 0.08f}, {0.2f, 0.2f, 0.2f}, dark);
    else part(n + "Magazine", {0, -g.height * 0.9f, g.length * 0.1f}, {0.07f, g.height * 1.2f, 0.1f}, dark);
    if (g.scope) part(n + "Scope", {0, g.height * 0.75f, 0.0f}, {0.08f, 0.08f, g.length * 0.3f}, dark);
    return root;
}

void build_shop(const Ui& ui, MainUI& m, Object& root, Object& models) {
    Object& panel = ui.card("GunSelection", root, "", Anchor::Left, 24, 34, 640, 580);
    m.GunSelection = &panel;
    auto& shop = panel.add<GunSelectionFromMainMenu>();
    shop.weaponsInfo = WeaponsInfoForMenu::from_table(fw::WeaponTable::standard());
    for (auto& w : shop.weaponsInfo.weapons) shop.PrevSelectedGun.push_back(&w);
    auto& back = panel.add<ShopBackChooser>();

    // The six weapon buttons: each dispatches its preview to the menu and selects its entry.
    const std::array<const char*, 6> buttons = {"MP5", "AK47_1", "M16_1", "LMG_1", "SNIPER_1", "LMG_2"};
    const std::array<const char*, 6> lights = {"MP5_A", "AK47_1_A", "M16_1_A", "LMG_1_A", "SNIPER_1_A", "LMG_2_A"};
    const std::array<Ref<Object>*, 6> menuLights = {&m.MP5_A, &m.AK47_1_A, &m.M16_1_A, &m.LMG_1_A, &m.SNIPER_1_A, &m.LMG_2_A};
    const std::array<Ref<Object>*, 6> shopLights = {&shop.MP5_A, &shop.AK47_1_A, &shop.M16_1_A, &shop.LMG_1_A, &shop.SNIPER_1_A, &shop.LMG_2_A};
    for (int i = 0; i < 6; ++i) {
        float x = 24 + (i % 3) * 200.0f, y = 16 + (i / 3) * 120.0f;
        Image& hl = ui.fill(lights[i], panel, Anchor::TopLeft, x - 5, y - 5, 190, 120, kAmberColor, "", 14);
        hl.raycast_target = false;
        hl.object().set_active(i == 0);
        *menuLights[i] = &hl.object();
        *shopLights[i] = &hl.object();
        Button& b = ui.button(buttons[i], panel, Anchor::TopLeft, x, y, 180, 110, "");
        b.bind_by_name(m);
        auto& wb = b.object().add<WeaponButton>();
        wb.index = i;
        b.bind(wb, "OnClick");
        ui.fill(std::string(buttons[i]) + "Picture", b.object(), Anchor::Center, 0, -8, 160, 60, kTextColor,
                "Weapon" + std::to_string(i)).raycast_target = false;
        ui.text(std::string(buttons[i]) + "Name", b.object(), Anchor::Bottom, 0, 4, 170, 26,
                shop.weaponsInfo.weapons[i].displayName, 16);
        Image& lock = ui.fill("lockBtn" + std::to_string(i), b.object(), Anchor::TopRight, 6, 6, 36, 36, kTextColor, "Lock");
        lock.raycast_target = false;
        lock.object().set_active(i != 0);
        shop.lockBtn.push_back(&lock.object());
    }

    // The card of the weapon on display.
    Object& info = ui.box("WeaponInfo", panel, Anchor::TopLeft, 24, 256, 592, 164);
    shop._1 = &ui.text("_1", info, Anchor::TopLeft, 0, 0, 300, 40, "", 24, kAmberColor);
    shop._1->align = TextAlign::Left;
    shop._2 = &ui.text("_2", info, Anchor::TopLeft, 0, 38, 300, 30, "", 16);
    shop._2->align = TextAlign::Left;
    shop._3 = &ui.text("_3", info, Anchor::TopRight, 0, 0, 200, 40, "", 24);
    const char* stats[] = {"Damage", "Ammo", "Magazine", "Accuracy"};
    for (int i = 0; i < 4; ++i) {
        float y = 70 + i * 24.0f;
        ui.text(std::string("StatCaption") + std::to_string(i), info, Anchor::TopLeft, 0, y, 140, 26, stats[i], 16).align =
            TextAlign::Left;
        ui.fill("StatTrack" + std::to_string(i), info, Anchor::TopLeft, 150, y + 6, 430, 14, palette::SecondaryButton, "", 7);
        Image& bar = ui.fill("statBars" + std::to_string(i), info, Anchor::TopLeft, 150, y + 6, 430, 14, kGreenColor, "", 7);
        bar.filled = true;
        bar.fill_method = FillMethod::Horizontal;
        shop.statBars.push_back(&bar);
    }

    Object& price = ui.box("weaponPrice", panel, Anchor::BottomLeft, 24, 96, 200, 48);
    ui.fill("weaponPriceCoin", price, Anchor::Left, 0, 0, 36, 36, kAmberColor, "Coin");
    ui.text("weaponPriceText", price, Anchor::Left, 44, 0, 150, 44, "0", 24, kAmberColor).align = TextAlign::Left;
    shop.weaponPrice = &price;
    price.set_active(false);
    Button& buy = ui.button("buyButton", panel, Anchor::BottomLeft, 236, 84, 180, 72, "BUY", true);
    buy.bind(shop, "BuyWeaponBtn_OnClick");
    shop.buyButton = &buy.object();
    buy.object().set_active(false);
    Button& equip = ui.button("equipBtn", panel, Anchor::BottomLeft, 236, 84, 180, 72, "EQUIP");
    equip.bind(shop, "EquipWeapon");
    shop.equipBtn = &equip.object();
    ui.menu_button(m, "PlayTheGame", panel, Anchor::BottomRight, 24, 8, 220, 72, "PLAY", true);
    Button& b1 = ui.menu_button(m, "BackFromGunBtn", panel, Anchor::BottomLeft, 24, 8, 180, 72, "BACK");
    Button& b2 = ui.menu_button(m, "BackFromLoadoutBtn", panel, Anchor::BottomLeft, 24, 8, 180, 72, "BACK");
    back.fromLevels = &b1.object();
    back.fromMain = &b2.object();
    shop.Totalgold = m.Totalgold;

    Object& broke = ui.card("EnoughCashPanel", root, "NOT ENOUGH COINS", Anchor::Center, 0, 0, 620, 300);
    ui.text("EnoughCashText", broke, Anchor::Center, 0, 0, 560, 40, "Win missions or watch a video for coins.");
    ui.toggles(ui.button("EnoughCashCloseBtn", broke, Anchor::Bottom, 0, 24, 200, 80, "OK", true), broke, false);
    shop.EnoughCashPanel = &broke;

    // The turning models, in the right half of the view while the shop is open.
    const std::array<GunLook, 6> looks = {{{"MP5", 0.9f, 0.14f, palette::GunBody, false, false},
                                           {"AK47_1", 1.2f, 0.15f, palette::GunWood, false, false},
                                           {"M16_1", 1.3f, 0.14f, palette::GunRifle, true, false},
                                           {"LMG_1", 1.45f, 0.18f, palette::GunOlive, false, true},
                                           {"Sniper_1", 1.7f, 0.13f, palette::GunSniper, true, false},
                                           {"LMG_2", 1.6f, 0.2f, palette::GunGreen, true, true}}};
    const std::array<Ref<Object>*, 6> previews = {&m.MP5, &m.AK47_1, &m.M16_1, &m.LMG_1, &m.Sniper_1, &m.LMG_2};
    for (int i = 0; i < 6; ++i) {
        Object& gun = build_gun_model(ui.w, models, looks[i]);
        gun.set_euler({0.0f, 90.0f, 0.0f});  // side on to the camera
        gun.set_active(false);
        *previews[i] = &gun;
        shop.Guns.push_back(&gun);
    }
}

void build_settings(const Ui& ui, MainUI& m, Object& root) {
    Object& panel = ui.card("Settings", root, "SETTINGS", Anchor::Center, 0, 40, 820, 560);
    m.Settings = &panel;
    auto& s = panel.add<MenuSettings>();
    struct Row {
        const char* caption;
        const char* on;
        const char* off;
        Ref<Label>* state;
    };
    const Row rows[] = {{"Music", "MusicOn", "MusicOff", &s.musicState},
                        {"Sound", "SoundOn", "SoundOff", &s.soundState},
                        {"Vibration", "VibOn", "VibOff", nullptr},
                        {"Autofire", "AutoFireOn", "AutoFireOff", &s.autofireState}};
    for (int i = 0; i < 4; ++i) {
        float y = 100 + i * 84.0f;
        const Row& r = rows[i];
        ui.text(std::string(r.caption) + "Caption", panel, Anchor::TopLeft, 48, y + 12, 220, 40, r.caption).align =
            TextAlign::Left;
        ui.button(std::string(r.on) + "Btn", panel, Anchor::TopLeft, 300, y, 150, 72, "ON").bind(s, r.on);
        ui.button(std::string(r.off) + "Btn", panel, Anchor::TopLeft, 470, y, 150, 72, "OFF").bind(s, r.off);
        if (r.state) *r.state = &ui.text(std::string(r.caption) + "State", panel, Anchor::TopLeft, 650, y + 12, 120, 40, "", 24, kAmberColor);
    }
    ui.text("SensitivityCaption", panel, Anchor::TopLeft, 48, 448, 220, 40, "Sensitivity").align = TextAlign::Left;
    Object& slider = ui.box("sensitivitySlider", panel, Anchor::TopLeft, 300, 448, 320, 44);
    auto& sl = slider.add<Slider>();
    sl.min_value = 1.0f;
    sl.max_value = 10.0f;
    sl.on_value_changed.push_back(UiBinding{Ref<Component>(&s), "ChangeSensitivity", false});
    s.sensitivitySlider = &sl;
    s.sensitivityValue = &ui.text("SensitivityValue", panel, Anchor::TopLeft, 650, 448, 120, 40, "", 24, kAmberColor);
    ui.menu_button(m, "BackFromSettingsBtn", panel, Anchor::BottomLeft, 32, 24, 180, 72, "BACK");

    Object& about = ui.card("AboutUs", root, "ABOUT", Anchor::Center, 0, 40, 720, 420);
    m.AboutUs = &about;
    ui.text("AboutText", about, Anchor::Center, 0, -20, 640, 40, "Strikepoint: an 18-level campaign and team deathmatch.", 16);
    ui.menu_button(m, "BackFromAboutUsBtn", about, Anchor::Bottom, 0, 32, 200, 80, "BACK");
    ui.toggles(ui.button("AboutBtn", panel, Anchor::BottomRight, 32, 24, 180, 72, "ABOUT"), about, true);
}

void build_exit_and_loading(const Ui& ui, MainUI& m, Object& root) {
    Object& exit = ui.card("ExitPanel", root, "QUIT THE GAME?", Anchor::Center, 0, 0, 620, 300);
    m.ExitPanel = &exit;
    ui.toggles(*m.ExitBtn->get<Button>(), exit, true);
    Button& yes = ui.button("ExitYesBtn", exit, Anchor::BottomLeft, 48, 32, 220, 88, "QUIT");
    yes.bind(m, "IsApplicationExit");
    ui.toggles(yes, exit, false);
    Button& no = ui.button("ExitNoBtn", exit, Anchor::BottomRight, 48, 32, 220, 88, "STAY", true);
    no.bind(m, "IsGameExit");
    ui.toggles(no, exit, false);

    Image& loading = ui.fill("Loading", root, Anchor::Center, 0, 0, 1280, 720, palette::Card);
    loading.object().get<RectLayout>()->stretch();
    loading.object().add<LoadingLevel>();
    ui.text("LoadingText", loading.object(), Anchor::Center, 0, 0, 600, 64, "LOADING...", 40, kAmberColor);
    build_timed_bar(ui, loading.object(), loading.object().add<LoadingAd>());
    loading.object().set_active(false);
    m.Loading = &loading.object();
}

void build_menu(World& w) {
    if (!Sprites::instance().has("Weapon0")) register_generated_sprites();
    build_sound_players(w);
    w.create("Prefs").add<Prefs>();
    link_ad_rewards(w.create("AdManager").add<AdManager>());

    // The backdrop is the sky and sand of the world; the shop's models turn in front of it.
    Object& cam = w.create("MenuCamera");
    cam.set_position({0.0f, 1.6f, -4.0f});
    cam.add<Camera>();
    Object& sun = w.create("Sun");
    sun.set_euler({50.0f, 30.0f, 0.0f});
    sun.add<DirectionalLight>();
    Object& ground = w.create("Ground");
    ground.set_local_scale({200.0f, 1.0f, 200.0f});
    ground.add<MeshRenderer>().set(MeshKind::Plane, palette::Sand);
    Object& models = w.create("Weapons");
    models.set_position({1.9f, 1.7f, 0.0f});
    models.set_local_scale({1.2f, 1.2f, 1.2f});
    models.set_active(false);

    Object& canvas = w.create("MenuCanvas");
    canvas.add<Canvas>().order = 5;
    canvas.add<RectLayout>().stretch();
    canvas.add<MenuMusic>();
    // The controller is its own root object: the record outlives the scene.
    MainUI& m = w.create("MainUI").add<MainUI>();
    m.Weapons = &models;
    Ui ui{w};
    build_top_bar(ui, m, canvas);
    build_main_panel(ui, m, canvas, ad_settings());
    build_mode_panel(ui, m, canvas);
    build_level_panel(ui, m, canvas);
    build_tdm_panel(ui, m, canvas);
    build_shop(ui, m, canvas, models);
    build_settings(ui, m, canvas);
    build_exit_and_loading(ui, m, canvas);
}

}  // namespace

void register_menu_scene() { SceneRegistry::instance().add(scenes::Menu.index, scenes::Menu.name, build_menu); }

}  // namespace sp::content
