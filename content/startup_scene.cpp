/*
 * Builds the launch scene: a privacy question, a profile form and a loading screen on one canvas,
 * plus the components behind them. The buttons are bound by operation name to GDPRScript,
 * PlayerProfileScript, LoginGame and FlagButton, and GDPRScript is handed all three panels.
 * GameStart is created disabled, and the loading panel switches it on when it is shown. Components
 * have to exist before the panel builders run, because the builders bind buttons to them and store
 * pointers to them. Registering the scene only hands its builder to the registry.
 */
#include "content/startup_scene.h"

#include "content/ad_links.h"
#include "content/profile_badge.h"
#include "content/sound_players.h"
#include "content/ui_builder.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/graphics/generated_sprites.h"
#include "engine/ui/sprites.h"
#include "frontend/GameStart.h"
#include "frontend/LoginGame.h"
#include "frontend/PlayerProfileScript.h"
#include "frontend/SoundController.h"
#include "frontend/loadmenu.h"
#include "names/palette.h"
#include "names/scenes.h"
#include "names/store_keys.h"
#include "services/ads/ad_manager.h"
#include "services/consent/GDPRScript.h"

namespace sp::content {

using namespace sp::game;

namespace {

// The launch step waits until the loading screen is up, so nothing leaves the start-up scene
// while the consent or profile question is open.
class EnableOnShow : public Component {
    SP_COMPONENT(EnableOnShow)
public:
    Ref<Component> target;
    void on_enable() override {
        // The target is looked up at each show, and one that no longer resolves is skipped.
        if (Component* c = target.get()) c->set_enabled(true);
    }
};

// Buttons of this scene click like the menu's, on whichever sound player is the live one.
class ClickSound : public Component {
    SP_COMPONENT(ClickSound)
public:
    void Click() { SoundController::ClickIfAny(); }
    // Buttons find this operation by name, so it has to stay the same as the "Click" string used
    // in Screen::button and for the flags.
    static void register_operations(OperationTable& t) { SP_OP(t, ClickSound, Click); }
};

// The screen's widget builder with its click.
struct Screen {
    Ui ui;
    // Held by reference, so the component has to outlive its use here; build_startup puts it on
    // the canvas that also holds the buttons.
    ClickSound& click;
    Button& button(const std::string& name, Object& parent, Anchor a, float x, float y, float w, float h,
                   const std::string& caption, bool primary = false) const {
        Button& b = ui.button(name, parent, a, x, y, w, h, caption, primary);
        // Bindings add up, so a caller binds only the button's own action and the click comes
        // along with it.
        b.bind(click, "Click");
        return b;
    }
};

// The last argument of card makes this panel start shown, while the profile panel takes the
// default and starts hidden. The three buttons call GDPRScript by operation name.
Object& build_privacy_panel(const Screen& sc, Object& root, GDPRScript& gdpr) {
    const Ui& ui = sc.ui;
    Object& panel = ui.card("PrivacyPanel", root, "YOUR PRIVACY", Anchor::Center, 0, 40, 920, 560, true);
    const char* lines[] = {"Strikepoint is free because it shows ads.",
                           "May our ad partners use data from this device",
                           "to show you ads that suit you? If not, you will",
                           "still see ads, only less personal ones."};
    // The bound is the number of strings above and has to change with them. Rows are 44 apart and
    // 40 high, so the offsets are 110, 154, 198 and 242.
    for (int i = 0; i < 4; ++i)
        ui.text("PrivacyText" + std::to_string(i), panel, Anchor::Top, 0, 110 + i * 44.0f, 820, 40, lines[i]);
    Button& accept = sc.button("AcceptBtn", panel, Anchor::BottomRight, 48, 48, 300, 96, "ACCEPT", true);
    accept.bind(gdpr, "AcceptGdprButton");
    Button& reject = sc.button("RejectBtn", panel, Anchor::BottomLeft, 48, 48, 300, 96, "NO, THANKS");
    reject.bind(gdpr, "RejectGdprButton");
    // The offset of 170 clears the two answer buttons, which reach 48 + 96 = 144.
    Button& policy = sc.button("PrivacyPolicyBtn", panel, Anchor::Bottom, 0, 170, 300, 72, "PRIVACY POLICY");
    policy.bind(gdpr, "PrivacyPolicyLink");
    return panel;
}

// Fills one panel from three kinds of component: PlayerProfileScript holds the choices, LoginGame
// handles the typed name, and each flag gets a FlagButton that reports to the profile. The
// pictures and flags are looped over in the order of the lists given to the profile, so an index
// means the same entry in both.
Object& build_profile_panel(const Screen& sc, Object& root, GDPRScript& gdpr) {
    const Ui& ui = sc.ui;
    Object& panel = ui.card("ProfilePanel", root, "CREATE YOUR PROFILE", Anchor::Center, 0, 40, 1180, 600);
    auto& profile = panel.add<PlayerProfileScript>();
    profile.ProfilePanel = &panel;
    profile.allPics = profile_pictures();
    profile.allFlags = profile_flags();

    // The picture row, stepped with the arrows; the first one shows.
    Object& pics = ui.box("Pictures", panel, Anchor::Left, 60, 0, 420, 300);
    ui.fill("PictureFrame", pics, Anchor::Center, 0, 0, 232, 232, palette::SecondaryButton, "", 20);
    for (std::size_t i = 0; i < profile_pictures().size(); ++i) {
        // All pictures are stacked in the same place, so just one may be active at a time; at the
        // start that is index 0.
        Image& img = ui.fill("imgs_profile" + std::to_string(i), pics, Anchor::Center, 0, 0, 220, 220, palette::Text,
                             profile_pictures()[i], 16);
        img.object().set_active(i == 0);
        profile.imgs_profile.push_back(&img.object());
    }
    Button& left = sc.button("LeftBtn", pics, Anchor::Left, 0, 0, 88, 88, "");
    // The icon lies over the button, so it is taken out of raycasting to let taps reach the button
    // beneath.
    ui.fill("LeftBtnIcon", left.object(), Anchor::Center, 0, 0, 48, 48, palette::Text, "ArrowLeft").raycast_target = false;
    left.bind(profile, "goLeft");
    Button& right = sc.button("RightBtn", pics, Anchor::Right, 0, 0, 88, 88, "");
    ui.fill("RightBtnIcon", right.object(), Anchor::Center, 0, 0, 48, 48, palette::Text, "ArrowRight").raycast_target = false;
    right.bind(profile, "goRight");

    // The name: typed, or generated on confirmation. The entry row stores a name of its own.
    ui.text("NameCaption", panel, Anchor::TopLeft, 540, 100, 300, 40, "Your name").align = TextAlign::Left;
    Object& login = ui.box("LoginGame", panel, Anchor::TopLeft, 540, 144, 580, 88);
    auto& entry = login.add<LoginGame>();
    Object& field = ui.box("nameField", login, Anchor::Left, 0, 0, 440, 72);
    field.add<Image>().color = palette::SecondaryButton;
    auto& input = field.add<InputField>();
    input.placeholder = "Tap to type a name";
    input.character_limit = 16;
    // The profile and the name entry share this one field, so both see the same typed text.
    profile.nameField = &input;
    entry.inputfield = &input;
    Button& ok = sc.button("LoginBtn", login, Anchor::Right, 0, 0, 120, 88, "OK");
    ok.bind(entry, "OnLoginClick");
    // This label lies over the entry row: it spans 160 to 216, the row 144 to 232. It starts
    // empty, so nothing covers the field until a name is put into it.
    Label& entered = ui.text("PlayerName", panel, Anchor::TopLeft, 540, 160, 580, 56, "", 40, palette::Amber);
    entered.align = TextAlign::Left;
    entry.PlayerName = &entered;

    // Flags, two rows of six; the chosen one is framed.
    ui.text("FlagCaption", panel, Anchor::TopLeft, 540, 256, 300, 40, "Your country").align = TextAlign::Left;
    std::vector<Ref<Object>> marks;
    std::vector<FlagButton*> buttons;
    for (std::size_t i = 0; i < profile_flags().size(); ++i) {
        const std::string n = std::to_string(i);
        // The remainder gives the column and the integer division the row. Flag 7 is in column 1,
        // row 1, so x = 540 + 96 = 636 and y = 300 + 76 = 376.
        float x = 540 + (i % 6) * 96.0f, y = 300 + (i / 6) * 76.0f;
        // The mark is 4 larger than the 88 by 64 flag on each side and is made before it, so the
        // flag covers its middle and the rim is left as a frame.
        Image& mark = ui.fill("FlagMark" + n, panel, Anchor::TopLeft, x - 4, y - 4, 96, 72, palette::Amber, "", 8);
        mark.raycast_target = false;
        mark.object().set_active(false);
        marks.push_back(&mark.object());
        Image& flag = ui.fill("FlagBtn" + n, panel, Anchor::TopLeft, x, y, 88, 64, palette::Text, profile_flags()[i], 6);
        Button& b = flag.object().add<Button>();
        // The flag is an image turned into a button here, not one made by Screen::button, so its
        // click has to be bound by hand.
        b.bind(sc.click, "Click");
        auto& fb = flag.object().add<FlagButton>();
        fb.profile = &profile;
        fb.flag = &flag;
        fb.mark = &mark.object();
        b.bind(fb, "Choose");
        buttons.push_back(&fb);
    }
    // This takes a second pass because the list of marks is complete only after the last flag is
    // built; inside the loop, earlier buttons would miss the later marks. The list also contains
    // each button's own mark.
    for (FlagButton* fb : buttons) fb->otherMarks = marks;

    Button& confirm = sc.button("ConfirmBtn", panel, Anchor::BottomRight, 48, 40, 300, 96, "CONFIRM", true);
    // With the click from Screen::button this makes three bindings on one button. Keep the
    // profile's confirmation ahead of Continue, which moves the scene on.
    confirm.bind(profile, "confirmProfile");
    confirm.bind(gdpr, "Continue");
    return panel;
}

// Takes the plain Ui instead of Screen, since this panel has no buttons that would need a click.
Object& build_loading_panel(const Ui& ui, Object& root, GameStart& start) {
    Image& bg = ui.fill("LoadingPanel", root, Anchor::Center, 0, 0, 1280, 720, palette::Card);
    bg.object().get<RectLayout>()->stretch();
    Object& panel = bg.object();
    // The panel has to start inactive, because becoming active later is the event that
    // EnableOnShow waits for.
    panel.set_active(false);
    ui.text("LoadingTitle", panel, Anchor::Center, 0, -120, 800, 80, "STRIKEPOINT", 40, palette::Amber);
    // Its picture, flag and name fill the left half of the badge; this centres them.
    build_profile_badge(ui, panel, Anchor::Center, 120, 0, keys::read(ui.w.store(), keys::PlayerName));
    auto& bar = panel.add<loadmenu>();
    ui.fill("loadingBarTrack", panel, Anchor::Bottom, 0, 150, 760, 24, palette::SecondaryButton, "", 12);
    Image& fill = ui.fill("loadingBar", panel, Anchor::Bottom, 0, 150, 760, 24, palette::Amber, "", 12);
    fill.filled = true;
    fill.fill_method = FillMethod::Horizontal;
    // Starts empty to agree with the 0% label. The track has the same rectangle and is made first,
    // so the bar grows over it.
    fill.fill_amount = 0.0f;
    bar.loadingBar = &fill;
    bar.Loadingpercent = &ui.text("Loadingpercent", panel, Anchor::Bottom, 0, 90, 760, 48,
                                  std::string(loadmenu::kLabelPrefix) + "0%");
    panel.add<EnableOnShow>().target = &start;
    return panel;
}

void build_startup(World& w) {
    // One sprite name stands for the whole generated set, so the set is not registered again if it
    // is already there.
    if (!Sprites::instance().has("Weapon0")) register_generated_sprites();
    // The ad manager and the players live for the whole run from this first scene on.
    link_ad_rewards(w.create("AdManager").add<AdManager>());
    build_sound_players(w);

    Object& canvas = w.create("StartupCanvas");
    canvas.add<Canvas>();
    canvas.add<RectLayout>().stretch();
    Ui ui{w};
    Screen sc{ui, canvas.add<ClickSound>()};
    Image& backdrop = ui.fill("Background", canvas, Anchor::Center, 0, 0, 1280, 720, palette::Backdrop);
    backdrop.object().get<RectLayout>()->stretch();
    ui.text("GameTitle", canvas, Anchor::Top, 0, 8, 800, 64, "STRIKEPOINT", 40, palette::Amber);

    // Reports the launch at once; its hand-over to the menu waits for the loading screen.
    auto& start = w.create("GameStart").add<GameStart>();
    // Stays off until the loading panel's EnableOnShow enables it.
    start.set_enabled(false);
    auto& gdpr = w.create("GDPRScript").add<GDPRScript>();
    // The script is created before its panels because their buttons bind to it, and it receives
    // each panel's address once that panel is built.
    gdpr.PrivacyPanel = &build_privacy_panel(sc, canvas, gdpr);
    gdpr.ProfilePanel = &build_profile_panel(sc, canvas, gdpr);
    Object& loading = build_loading_panel(ui, canvas, start);
    gdpr.LoadingPanel = &loading;
    start.loading = &loading;
}

}  // namespace

void register_startup_scene() { SceneRegistry::instance().add(scenes::Startup.index, scenes::Startup.name, build_startup); }

}  // namespace sp::content
