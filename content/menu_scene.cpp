#include "content/menu_scene.h"

#include <algorithm>
#include <array>
#include <functional>

#include "aircraft/GunRotate.h"
#include "content/ad_links.h"
#include "content/loading_views.h"
#include "content/profile_badge.h"
#include "content/sound_players.h"
#include "content/ui_builder.h"
#include "engine/core/platform.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/generated_sprites.h"
#include "engine/graphics/lighting.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/ui/choice_pair.h"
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
#include "names/battlefields.h"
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
    // Hands the stored name to the menu's dispatch, and does nothing if the menu is gone.
    void Send() {
        if (menu) menu->ButtonClick(name);
    }
    // Bindings name their operation as text, so "Send" must be registered here for the exit
    // button's binding to find it.
    static void register_operations(OperationTable& t) { SP_OP(t, DispatchAs, Send); }
};

// The shop has two ways back; the one shown matches where the player came from.
class ShopBackChooser : public Component {
    SP_COMPONENT(ShopBackChooser)
public:
    // Set by build_shop to two buttons that occupy the same spot, so exactly one of them should be
    // visible.
    Ref<Object> fromMain, fromLevels;
    // Runs whenever the shop is enabled, so the choice is made afresh at each opening.
    // LoadoutFromMain has to be set before the panel is shown. Without a MainUI, the way back to
    // the levels is chosen.
    void on_enable() override {
        bool main = MainUI::Instance && MainUI::Instance->LoadoutFromMain;
        show(fromMain, main);
        show(fromLevels, !main);
    }
};

// Shows another object whenever its own is shown, and hides it with it.
class ShownWith : public Component {
    SP_COMPONENT(ShownWith)
public:
    Ref<Object> other;
    void on_enable() override { show(other, true); }
    void on_disable() override { show(other, false); }
};

// The progress bars are sized by their x scale, in reference pixels.
class ScaleToWidth : public Component {
    SP_COMPONENT(ScaleToWidth)
public:
    void on_late_frame() override {
        float w = object().local_scale().x;
        // Skips the layout work while the scale is unchanged. The exact comparison is enough
        // because the value is compared with a copy of itself.
        if (w == width_) return;
        width_ = w;
        // Drawn scaled about its centre, so the centre moves to keep the left end still.
        if (auto* r = object().get<RectLayout>()) {
            // The left edge is taken once, from the layout as it was built. Reading it again later
            // would pick up the shifted offsets, and the bar would creep to the right.
            if (left_ < -1e8f) left_ = r->offset_min.x;
            // The rectangle stays one unit wide and only its centre moves. With the left edge at 0
            // and a scale of 324, it spans 161.5 to 162.5; drawn 324 wide about the centre 162, it
            // covers 0 to 324.
            r->offset_min.x = left_ + w * 0.5f - 0.5f;
            r->offset_max.x = left_ + w * 0.5f + 0.5f;
        }
    }

private:
    // Starts below any real width, so the first late frame does the layout even when the scale is
    // 0.
    float width_ = -1.0f;
    // Marks the left edge as not yet taken; the test in on_late_frame looks for a value this far
    // out.
    float left_ = -1e9f;
};

// Names the stored battlefield each time its screen comes up.
class BattlefieldCaption : public Component {
    SP_COMPONENT(BattlefieldCaption)
public:
    Ref<Label> label;
    void on_enable() override {
        if (label) label->set_text(battlefields::name(keys::read(world().store(), keys::index)));
    }
};

// Keeps the shop's turning model inside its card: each frame the model's root moves to the point
// in front of the camera that the card's centre covers, scaled so the longest gun fits the card,
// whatever the window's shape or the banners do to the layout.
class ModelStage : public Component {
    SP_COMPONENT(ModelStage)
public:
    Ref<Object> card;
    Ref<Camera> camera;
    float depth = 4.0f;         // metres in front of the camera
    float longest = 1.7f;       // the longest model's length at scale 1
    float tallest = 0.6f;       // and its height, magazine and scope included
    float max_scale = 1.2f;
    void on_late_frame() override {
        Camera* cam = camera.get();
        if (!card || !cam) return;
        const Rect r = rect_of(*card);
        const glm::vec2 screen{ui_screen().w, ui_screen().h};
        const Object& eye = cam->object();
        const glm::vec3 centre = eye.position() + eye.forward() * depth;
        auto at = [&](const glm::vec3& p) { return cam->world_to_screen(p, screen).value_or(glm::vec2(0.0f)); };
        const glm::vec2 s0 = at(centre), sx = at(centre + eye.right()) - s0, sy = at(centre + eye.up()) - s0;
        const float det = sx.x * sy.y - sx.y * sy.x;
        if (std::abs(det) < 1e-6f) return;
        const glm::vec2 d = r.center() - s0;
        // The card's centre as metres along the camera's right and up at that depth.
        const float a = (d.x * sy.y - d.y * sy.x) / det, b = (sx.x * d.y - sx.y * d.x) / det;
        object().set_position(centre + eye.right() * a + eye.up() * b);
        const float per_metre = glm::length(sx);
        if (per_metre <= 0.0f) return;
        const float fit = std::min({max_scale, 0.85f * r.w / (longest * per_metre), 0.8f * r.h / (tallest * per_metre)});
        object().set_local_scale({fit, fit, fit});
    }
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

// The top bar's height; every panel lays itself out in the body below it.
constexpr float kTopBarHeight = 96;
// The tallest card the body holds with the top banner up (720 - 90 - 96 leaves 534).
constexpr float kBodyCardHeight = 520;

// The screen below the top bar, where the panels sit, so the bar's buttons never meet them.
Object& body(Object& canvas) {
    if (Object* b = canvas.find_child("MenuBody")) return *b;
    Object& b = Ui{canvas.world()}.box("MenuBody", canvas, Anchor::TopLeft, 0, 0, 0, 0);
    RectLayout& l = *b.get<RectLayout>();
    l.stretch();
    l.offset_min.y = kTopBarHeight;
    return b;
}

// A panel that holds the screen: an opaque card over a dimmed screen, so nothing behind reads
// through or takes a tap, stepping aside from the rectangle banner. The returned object is what
// is shown and hidden; its card is the child named name + "Card".
Object& modal(const Ui& ui, const std::string& name, Object& root, const std::string& title, float width, float height) {
    Image& dim = ui.fill(name, root, Anchor::Center, 0, 0, 1280, 720, palette::PanelDim);
    dim.object().get<RectLayout>()->stretch();
    Image& card = ui.fill(name + "Card", dim.object(), Anchor::Center, 0, kTopBarHeight / 2, width, height, palette::Card, "", 18);
    card.object().get<RectLayout>()->keep_clear = true;
    if (!title.empty()) ui.text(name + "Title", card.object(), Anchor::Top, 0, 20, width - 80, 56, title, 40);
    dim.object().set_active(false);
    return dim.object();
}

Object& card_of(Object& panel) { return *panel.find_child(panel.name() + "Card"); }

void build_top_bar(const Ui& ui, MainUI& m, Object& root) {
    Image& bar = ui.fill("TopBar", root, Anchor::Top, 0, 0, 1280, kTopBarHeight, palette::with_alpha(palette::Card, 0.7f));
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
    Object& panel = ui.card("MainMenu", body(root), "", Anchor::Center, 0, 0, 1180, kBodyCardHeight, true);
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
    // A page in a browser has none: its tab closes instead.
    if (platform::in_browser()) return;
    Button& exit = ui.button("ExitBtn", root, Anchor::TopRight, 480, 12, 140, 72, "EXIT");
    auto& as = exit.object().add<DispatchAs>();
    as.menu = &m;
    as.name = "Exit";
    exit.bind(as, "Send");
    m.ExitBtn = &exit.object();
}

void build_mode_panel(const Ui& ui, MainUI& m, Object& root) {
    Object& panel = ui.card("ModeSelection", body(root), "SELECT MODE", Anchor::Center, 0, 0, 900, 460);
    m.ModeSelection = &panel;
    ui.menu_button(m, "ModeBtn", panel, Anchor::Center, -220, -10, 380, 150, "CLASSIC", true);
    ui.menu_button(m, "MultiplayerModeBtn", panel, Anchor::Center, 220, -10, 380, 150, "TEAM DEATHMATCH", true);
    ui.menu_button(m, "PlayBtnPractice", panel, Anchor::Bottom, 0, 32, 260, 80, "PRACTICE");
    ui.menu_button(m, "BackFromModesBtn", panel, Anchor::BottomLeft, 32, 32, 180, 80, "BACK");
}

void build_level_panel(const Ui& ui, MainUI& m, Object& root) {
    Object& panel = ui.card("LevelSelectionP", body(root), "SELECT LEVEL", Anchor::Center, 0, 0, 1180, kBodyCardHeight);
    m.LevelSelectionP = &panel;
    auto& sel = panel.add<LevelSelection>();
    sel.LevelC = "ButtonPrimary";
    sel.LevelU = "ButtonSecondary";
    Object& view = ui.box("levelsScrollRect", panel, Anchor::Center, 0, -20, 1100, 280);
    auto& scroll = view.add<ScrollView>();
    sel.levelsScrollRect = &scroll;
    constexpr float kCard = 200, kGap = 24, kPitch = kCard + kGap, kView = 1100;
    // The lit card's highlight reaches 6 px past it, so the row starts in from the edge.
    constexpr float kLead = 12;
    // Scrolled to level n at (n - 1) / 18, card n sits kStep * (n - 1) px in from the view's left
    // edge: the list runs on past its last card so the highest one is never cut off.
    constexpr float kStep = 24;
    constexpr float kTravel = kLevelCount * (kPitch - kStep);
    Object& content = ui.box("LevelsContent", view, Anchor::Left, 0, 0, kTravel + kView, 280);
    scroll.content = &content;
    scroll.content_width = kTravel + kView;
    for (int i = 0; i < kLevelCount; ++i) {
        const std::string n = std::to_string(i);
        const float x = kLead + i * kPitch;
        Image& hl = ui.fill("selected" + n, content, Anchor::Left, x - 6, 0, kCard + 12, 262, kAmberColor, "", 16);
        hl.raycast_target = false;
        sel.selected.push_back(&hl.object());
        Image& card = ui.fill("Levels" + n, content, Anchor::Left, x, 0, kCard, 250, kTextColor, "ButtonSecondary", 14);
        sel.Levels.push_back(&card);
        auto& lb = card.object().add<LevelButton>();
        lb.num = i + 1;
        card.object().add<Button>().bind(lb, "Choose");
        ui.text("LevelCaption" + n, card.object(), Anchor::Top, 0, 24, kCard, 32, "LEVEL", 16);
        lb.number = &ui.text("number" + n, card.object(), Anchor::Center, 0, 0, kCard, 80, std::to_string(i + 1), 40);
        Image& lock = ui.fill("locked" + n, card.object(), Anchor::Bottom, 0, 28, 48, 48, kTextColor, "Lock");
        lock.raycast_target = false;
        lb.locked = &lock;
    }
    ui.menu_button(m, "LevelBtn", panel, Anchor::BottomRight, 32, 20, 260, 80, "CONTINUE", true);
    ui.menu_button(m, "BackFromLevelsBtn", panel, Anchor::BottomLeft, 32, 20, 180, 80, "BACK");
}

void build_tdm_panel(const Ui& ui, MainUI& m, Object& root) {
    Object& panel = ui.card("MultiplayerPanel", body(root), "TEAM DEATHMATCH", Anchor::Center, 0, 0, 1000, kBodyCardHeight);
    m.MultiplayerPanel = &panel;
    auto& mp = panel.add<Multiplayer>();
    mp.multi = "Picture1";

    Object& pick = ui.box("CustomEnvSelection", panel, Anchor::Center, 0, 0, 900, 320);
    auto& env = pick.add<CustomEnvSelection>();
    auto& anim = pick.add<EnvPickAnimation>();
    anim.listener = &env;
    env.anim = &anim;
    ui.text("EnvCaption", pick, Anchor::Top, 0, 0, 800, 40, "Picking the battlefield...");
    for (int i = 0; i < battlefields::kCount; ++i) {
        Image& c = ui.fill("Env" + std::to_string(i), pick, Anchor::Center, i == 0 ? -210 : 210, 30, 380, 200,
                           palette::SecondaryButton, "", 14);
        anim.cards.push_back(&c);
        ui.text("EnvName" + std::to_string(i), c.object(), Anchor::Center, 0, 0, 360, 60, battlefields::kNames[i], 24);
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
    Image& loading = ui.fill("LoadingPanel", panel, Anchor::Center, 0, 0, 1000, kBodyCardHeight, kCardColor, "", 18);
    ui.text("LoadingPanelText", loading.object(), Anchor::Bottom, 0, 40, 600, 56, "LOADING...", 40);
    // The battlefield the pick stored, under the loading text.
    auto& where = loading.object().add<BattlefieldCaption>();
    where.label = &ui.text("LoadingPanelBattlefield", loading.object(), Anchor::Bottom, 0, 104, 600, 40, "", 24, kAmberColor);
    loading.object().set_active(false);
    mp.LoadingPanel = &loading.object();
}

struct GunLook {
    const char* field;   // MainUI's preview field, also the object's name
    // Length runs along z, toward the muzzle, and height along y, both in the model's own units.
    float length, height;
    Color color;
    bool scope, drum;
};

// A weapon model from boxes: receiver, barrel, stock, magazine, and a scope or drum where it has one.
Object& build_gun_model(World& w, Object& parent, const GunLook& g) {
    Object& root = w.create(g.field, &parent);
    root.add<GunRotate>();
    // Parts are children of the unscaled root, so position and size are in the same units and
    // scaling one part does not distort another.
    auto part = [&](const std::string& name, glm::vec3 pos, glm::vec3 size, Color c) {
        Object& o = w.create(name, &root);
        o.set_local_position(pos);
        o.set_local_scale(size);
        o.add<MeshRenderer>().set(MeshKind::Box, c);
    };
    const Color dark = palette::GunMetal;
    const std::string n = g.field;
    // Parts overlap slightly so that no gap shows. At a length of 0.9, the body runs from -0.2025
    // to 0.2025 along z, the barrel starts at 0.1755 and the stock ends at -0.189. Changing one
    // fraction means checking its neighbours.
    part(n + "Body", {0, 0, 0}, {0.14f, g.height, g.length * 0.45f}, g.color);
    part(n + "Barrel", {0, 0.03f, g.length * 0.42f}, {0.05f, 0.05f, g.length * 0.45f}, dark);
    part(n + "Stock", {0, -0.02f, -g.length * 0.36f}, {0.1f, g.height * 0.8f, g.length * 0.3f}, g.color);
    part(n + "Grip", {0, -g.height * 0.8f, -g.length * 0.08f}, {0.08f, g.height, 0.08f}, dark);
    // A gun has either a drum or a box magazine, hung at nearly the same place under the body.
    if (g.drum) part(n + "Drum", {0, -g.height * 0.9f, g.length * 0.08f}, {0.2f, 0.2f, 0.2f}, dark);
    else part(n + "Magazine", {0, -g.height * 0.9f, g.length * 0.1f}, {0.07f, g.height * 1.2f, 0.1f}, dark);
    if (g.scope) part(n + "Scope", {0, g.height * 0.75f, 0.0f}, {0.08f, 0.08f, g.length * 0.3f}, dark);
    return root;
}

void build_shop(const Ui& ui, MainUI& m, Object& root, Object& models) {
    Object& panel = ui.card("GunSelection", body(root), "", Anchor::Left, 24, 0, 640, kBodyCardHeight);
    m.GunSelection = &panel;
    auto& shop = panel.add<GunSelectionFromMainMenu>();
    shop.weaponsInfo = WeaponsInfoForMenu::from_table(fw::WeaponTable::standard());
    for (auto& w : shop.weaponsInfo.weapons) shop.PrevSelectedGun.push_back(&w);
    auto& back = panel.add<ShopBackChooser>();

    // The six weapon buttons: each dispatches its preview to the menu and selects its entry.
    const std::array<const char*, fw::kShopWeaponCount> buttons = {"MP5", "AK47_1", "M16_1", "LMG_1", "SNIPER_1", "LMG_2"};
    const std::array<const char*, fw::kShopWeaponCount> lights = {"MP5_A", "AK47_1_A", "M16_1_A", "LMG_1_A", "SNIPER_1_A", "LMG_2_A"};
    const std::array<Ref<Object>*, fw::kShopWeaponCount> menuLights = {&m.MP5_A, &m.AK47_1_A, &m.M16_1_A, &m.LMG_1_A, &m.SNIPER_1_A, &m.LMG_2_A};
    const std::array<Ref<Object>*, fw::kShopWeaponCount> shopLights = {&shop.MP5_A, &shop.AK47_1_A, &shop.M16_1_A, &shop.LMG_1_A, &shop.SNIPER_1_A, &shop.LMG_2_A};
    for (int i = 0; i < fw::kShopWeaponCount; ++i) {
        float x = 24 + (i % 3) * 200.0f, y = 16 + (i / 3) * 108.0f;
        Image& hl = ui.fill(lights[i], panel, Anchor::TopLeft, x - 5, y - 5, 190, 108, kAmberColor, "", 14);
        hl.raycast_target = false;
        hl.object().set_active(i == 0);
        *menuLights[i] = &hl.object();
        *shopLights[i] = &hl.object();
        Button& b = ui.button(buttons[i], panel, Anchor::TopLeft, x, y, 180, 98, "");
        b.bind_by_name(m);
        auto& wb = b.object().add<WeaponButton>();
        wb.index = i;
        b.bind(wb, "OnClick");
        ui.fill(std::string(buttons[i]) + "Picture", b.object(), Anchor::Center, 0, -10, 150, 56, kTextColor,
                "Weapon" + std::to_string(i)).raycast_target = false;
        ui.text(std::string(buttons[i]) + "Name", b.object(), Anchor::Bottom, 0, 4, 170, 26,
                shop.weaponsInfo.weapons[i].displayName, 16);
        Image& lock = ui.fill("lockBtn" + std::to_string(i), b.object(), Anchor::TopRight, 6, 6, 36, 36, kTextColor, "Lock");
        lock.raycast_target = false;
        lock.object().set_active(i != 0);
        shop.lockBtn.push_back(&lock.object());
    }

    // The card of the weapon on display.
    Object& info = ui.box("WeaponInfo", panel, Anchor::TopLeft, 24, 228, 592, 140);
    shop._1 = &ui.text("_1", info, Anchor::TopLeft, 0, 0, 300, 36, "", 24, kAmberColor);
    shop._1->align = TextAlign::Left;
    shop._2 = &ui.text("_2", info, Anchor::TopLeft, 0, 34, 300, 26, "", 16);
    shop._2->align = TextAlign::Left;
    shop._3 = &ui.text("_3", info, Anchor::TopRight, 0, 0, 200, 40, "", 24);
    const char* stats[] = {"Damage", "Ammo", "Magazine", "Accuracy"};
    for (int i = 0; i < 4; ++i) {
        float y = 62 + i * 20.0f;
        ui.text(std::string("StatCaption") + std::to_string(i), info, Anchor::TopLeft, 0, y, 140, 26, stats[i], 16).align =
            TextAlign::Left;
        ui.fill("StatTrack" + std::to_string(i), info, Anchor::TopLeft, 150, y + 6, 430, 14, palette::SecondaryButton, "", 7);
        Image& bar = ui.fill("statBars" + std::to_string(i), info, Anchor::TopLeft, 150, y + 6, 430, 14, kGreenColor, "", 7);
        bar.filled = true;
        bar.fill_method = FillMethod::Horizontal;
        shop.statBars.push_back(&bar);
    }

    // Price and BUY (or EQUIP) on one row, BACK and PLAY on the last: all inside the card on
    // every screen, the top banner's included.
    Object& price = ui.box("weaponPrice", panel, Anchor::BottomLeft, 24, 92, 200, 48);
    ui.fill("weaponPriceCoin", price, Anchor::Left, 0, 0, 36, 36, kAmberColor, "Coin");
    ui.text("weaponPriceText", price, Anchor::Left, 44, 0, 150, 44, "0", 24, kAmberColor).align = TextAlign::Left;
    shop.weaponPrice = &price;
    price.set_active(false);
    Button& buy = ui.button("buyButton", panel, Anchor::BottomLeft, 236, 84, 180, 64, "BUY", true);
    buy.bind(shop, "BuyWeaponBtn_OnClick");
    shop.buyButton = &buy.object();
    buy.object().set_active(false);
    Button& equip = ui.button("equipBtn", panel, Anchor::BottomLeft, 236, 84, 180, 64, "EQUIP");
    equip.bind(shop, "EquipWeapon");
    shop.equipBtn = &equip.object();
    ui.menu_button(m, "PlayTheGame", panel, Anchor::BottomRight, 24, 12, 220, 64, "PLAY", true);
    Button& b1 = ui.menu_button(m, "BackFromGunBtn", panel, Anchor::BottomLeft, 24, 12, 180, 64, "BACK");
    Button& b2 = ui.menu_button(m, "BackFromLoadoutBtn", panel, Anchor::BottomLeft, 24, 12, 180, 64, "BACK");
    back.fromLevels = &b1.object();
    back.fromMain = &b2.object();
    shop.Totalgold = m.Totalgold;

    // The card the turning model stands in, right of the shop's own.
    Image& stage = ui.fill("WeaponStage", body(root), Anchor::Right, 24, 0, 520, 320, palette::with_alpha(palette::Card, 0.35f), "", 18);
    // From the shop card's right edge to the screen's, so a narrow screen narrows it.
    RectLayout& sl = *stage.object().get<RectLayout>();
    sl.anchor_min.x = 0.0f;
    sl.anchor_max.x = 1.0f;
    sl.offset_min.x = 24 + 640 + 16;
    sl.offset_max.x = -24;
    stage.raycast_target = false;
    stage.object().set_active(false);
    panel.add<ShownWith>().other = &stage.object();
    auto& holder = models.add<ModelStage>();
    holder.card = &stage.object();
    holder.camera = ui.w.find_component<Camera>(true);

    // A dialog over the shop: nothing behind it takes a tap until OK.
    Object& broke = modal(ui, "EnoughCashPanel", root, "NOT ENOUGH COINS", 620, 300);
    ui.text("EnoughCashText", card_of(broke), Anchor::Center, 0, 0, 560, 40, "Win missions or watch a video for coins.");
    ui.toggles(ui.button("EnoughCashCloseBtn", card_of(broke), Anchor::Bottom, 0, 24, 200, 80, "OK", true), broke, false);
    shop.EnoughCashPanel = &broke;

    // The turning models, in the right half of the view while the shop is open.
    const std::array<GunLook, fw::kShopWeaponCount> looks = {{{"MP5", 0.9f, 0.14f, palette::GunBody, false, false},
                                           {"AK47_1", 1.2f, 0.15f, palette::GunWood, false, false},
                                           {"M16_1", 1.3f, 0.14f, palette::GunRifle, true, false},
                                           {"LMG_1", 1.45f, 0.18f, palette::GunOlive, false, true},
                                           {"Sniper_1", 1.7f, 0.13f, palette::GunSniper, true, false},
                                           {"LMG_2", 1.6f, 0.2f, palette::GunGreen, true, true}}};
    const std::array<Ref<Object>*, fw::kShopWeaponCount> previews = {&m.MP5, &m.AK47_1, &m.M16_1, &m.LMG_1, &m.Sniper_1, &m.LMG_2};
    for (int i = 0; i < fw::kShopWeaponCount; ++i) {
        Object& gun = build_gun_model(ui.w, models, looks[i]);
        gun.set_euler({0.0f, 90.0f, 0.0f});  // side on to the camera
        gun.set_active(false);
        *previews[i] = &gun;
        shop.Guns.push_back(&gun);
    }
}

void build_settings(const Ui& ui, MainUI& m, Object& root) {
    // Narrow enough to step clear of the rectangle banner on a 4:3 screen too.
    Object& settings = modal(ui, "Settings", root, "SETTINGS", 620, kBodyCardHeight);
    Object& panel = card_of(settings);
    m.Settings = &settings;
    auto& s = panel.add<MenuSettings>();
    Store& store = ui.w.store();
    struct Row {
        const char* caption;
        const char* on;
        const char* off;
        Ref<Label>* state;
        std::function<bool()> read;
    };
    const Row rows[] = {
        {"Music", "MusicOn", "MusicOff", &s.musicState, [&store] { return keys::read(store, keys::isMusicOff) == 0; }},
        {"Sound", "SoundOn", "SoundOff", &s.soundState, [&store] { return keys::read(store, keys::isSoundOff) == 0; }},
        {"Vibration", "VibOn", "VibOff", &s.vibrationState,
         [&store] { return keys::read(store, keys::isVibrationOff) == 0; }},
        // Autofire is on unless the player switched it off (1); the mission's default agrees.
        {"Autofire", "AutoFireOn", "AutoFireOff", &s.autofireState, [&store] { return keys::read(store, keys::AutoFire) != 1; }}};
    for (int i = 0; i < 4; ++i) {
        float y = 84 + i * 74.0f;
        const Row& r = rows[i];
        ui.text(std::string(r.caption) + "Caption", panel, Anchor::TopLeft, 32, y + 12, 170, 40, r.caption).align =
            TextAlign::Left;
        Button& on = ui.button(std::string(r.on) + "Btn", panel, Anchor::TopLeft, 210, y, 130, 64, "ON");
        on.bind(s, r.on);
        Button& off = ui.button(std::string(r.off) + "Btn", panel, Anchor::TopLeft, 352, y, 130, 64, "OFF");
        off.bind(s, r.off);
        // The chosen button wears the primary colour, read from the store each time the panel opens.
        auto& pair = ui.w.create(std::string(r.caption) + "Choice", &panel).add<ChoicePair>();
        pair.chosen = kAmberColor;
        pair.chosen_text = palette::Card;
        pair.plain = kButtonColor;
        pair.plain_text = kTextColor;
        pair.read = r.read;
        pair.attach(on.object(), off.object(), r.read());
        *r.state = &ui.text(std::string(r.caption) + "State", panel, Anchor::TopLeft, 494, y + 12, 100, 40, "", 24, kAmberColor);
    }
    ui.text("SensitivityCaption", panel, Anchor::TopLeft, 32, 380, 170, 40, "Sensitivity").align = TextAlign::Left;
    Object& slider = ui.box("sensitivitySlider", panel, Anchor::TopLeft, 210, 380, 272, 44);
    auto& sl = slider.add<Slider>();
    sl.min_value = 1.0f;
    sl.max_value = 10.0f;
    sl.on_value_changed.push_back(UiBinding{Ref<Component>(&s), "ChangeSensitivity", false});
    s.sensitivitySlider = &sl;
    s.sensitivityValue = &ui.text("SensitivityValue", panel, Anchor::TopLeft, 494, 380, 100, 40, "", 24, kAmberColor);
    ui.menu_button(m, "BackFromSettingsBtn", panel, Anchor::BottomLeft, 32, 16, 180, 72, "BACK");

    Object& about = modal(ui, "AboutUs", root, "ABOUT", 620, 420);
    m.AboutUs = &about;
    Object& aboutCard = card_of(about);
    ui.text("AboutText", aboutCard, Anchor::Center, 0, -20, 560, 80,
            "Strikepoint: an 18-level campaign and team deathmatch.", 16);
    ui.menu_button(m, "BackFromAboutUsBtn", aboutCard, Anchor::Bottom, 0, 32, 200, 80, "BACK");
    ui.toggles(ui.button("AboutBtn", panel, Anchor::BottomRight, 32, 16, 180, 72, "ABOUT"), about, true);
}

void build_exit_and_loading(const Ui& ui, MainUI& m, Object& root) {
    Object& exit = modal(ui, "ExitPanel", root, "QUIT THE GAME?", 560, 300);
    m.ExitPanel = &exit;
    Object& exitCard = card_of(exit);
    if (m.ExitBtn) ui.toggles(*m.ExitBtn->get<Button>(), exit, true);
    Button& yes = ui.button("ExitYesBtn", exitCard, Anchor::BottomLeft, 40, 32, 220, 88, "QUIT");
    yes.bind(m, "IsApplicationExit");
    ui.toggles(yes, exit, false);
    Button& no = ui.button("ExitNoBtn", exitCard, Anchor::BottomRight, 40, 32, 220, 88, "STAY", true);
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

// Only stores build_menu under the scene's index and name; nothing is built until that scene is
// loaded, so this has to be called before the first load.
void register_menu_scene() { SceneRegistry::instance().add(scenes::Menu.index, scenes::Menu.name, build_menu); }

}  // namespace sp::content
