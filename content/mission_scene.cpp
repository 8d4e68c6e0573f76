#include "content/mission_scene.h"

#include <algorithm>
#include <functional>

#include "aircraft/SmoothMouseLook.h"
#include "combat/soldier_body.h"
#include "engine/core/platform.h"
#include "content/ad_links.h"
#include "content/arena_furniture.h"
#include "content/level_aircraft.h"
#include "content/level_data.h"
#include "content/material_table.h"
#include "content/loading_views.h"
#include "content/mission_tdm.h"
#include "content/sound_players.h"
#include "content/ui_builder.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/clip_library.h"
#include "engine/core/platform.h"
#include "engine/core/routine.h"
#include "engine/core/world.h"
#include "engine/graphics/effects.h"
#include "engine/graphics/generated_sprites.h"
#include "engine/graphics/lighting.h"
#include "engine/nav/nav_world.h"
#include "engine/ui/choice_pair.h"
#include "engine/ui/slider_readout.h"
#include "engine/ui/sprites.h"
#include "engine/ui/touch_controls.h"
#include "engine/ui/widgets.h"
#include "engine/graphics/camera.h"
#include "framework/damage_indicator.h"
#include "framework/player_builder.h"
#include "framework/player_controller.h"
#include "framework/soldier_registry.h"
#include "framework/weapon_inventory.h"
#include "frontend/LevelSelection.h"
#include "frontend/LoadLevel.h"
#include "frontend/MainMenu.h"
#include "frontend/MainUI.h"
#include "frontend/MusicController.h"
#include "frontend/Prefs.h"
#include "names/store_keys.h"
#include "frontend/SoundController.h"
#include "mission/CountDownTimer.h"
#include "mission/CountDownTimerForMultiplayerStart.h"
#include "mission/GameController.h"
#include "mission/HudKeys.h"
#include "mission/ObjectivesChechker.h"
#include "mission/completion/LevelCompletion.h"
#include "mission/completion/ScoreCounterForCompleteLevel.h"
#include "mission/PlayHud.h"
#include "mission/PlayHudMarkers.h"
#include "mission/PlayerSteps.h"
#include "mission/TextBlinker.h"
#include "mission/level_table.h"
#include "mission/mission_session.h"
#include "services/ads/ad_manager.h"
#include "names/scenes.h"
#include "names/palette.h"
#include "names/tags.h"

namespace sp::content {

using namespace sp::game;

namespace {


void register_sprites() {
    if (!Sprites::instance().has("Weapon0")) register_generated_sprites();
}

// ------------------------------------------------------------------ widget helpers

Object& node(World& w, const std::string& name, Object& parent, Anchor a, float x, float y, float width, float height) {
    return Ui{w}.box(name, parent, a, x, y, width, height);
}

Label& label(World& w, const std::string& name, Object& parent, Anchor a, float x, float y, float width,
             float height, const std::string& text, float size = kLabel, Color color = palette::Text) {
    return Ui{w}.text(name, parent, a, x, y, width, height, text, size, color);
}

Image& image(World& w, const std::string& name, Object& parent, Anchor a, float x, float y, float width,
             float height, Color color, const std::string& sprite = "") {
    return Ui{w}.fill(name, parent, a, x, y, width, height, color, sprite);
}

Button& button(World& w, const std::string& name, Object& parent, Anchor a, float x, float y, float width,
               float height, const std::string& caption, Component& target, const std::string& op,
               bool primary = false) {
    Button& b = Ui{w}.button(name, parent, a, x, y, width, height, caption, primary);
    b.bind(target, op);
    return b;
}

// A dark card with a title over a dimmed screen; hidden until its moment comes. The returned
// object is the whole panel (what is shown and hidden); its card is the child named name + "Card".
// Cards step aside from a large banner, so their buttons stay clear of it.
Object& panel(World& w, const std::string& name, Object& parent, const std::string& title, float width = 600,
              float height = 420) {
    Image& dim = image(w, name, parent, Anchor::Center, 0, 0, 1280, 720, palette::PanelDim);
    dim.object().get<RectLayout>()->stretch();
    Image& card = image(w, name + "Card", dim.object(), Anchor::Center, 0, 0, width, height, palette::CardTranslucent);
    card.corner_radius = 18;
    card.object().get<RectLayout>()->keep_clear = true;
    // Below the coin row, so a long title never meets the coin icon.
    label(w, name + "Title", card.object(), Anchor::Top, 0, 60, width - 48, 56, title, kTitle);
    dim.object().set_active(false);
    return dim.object();
}

Object& card_of(Object& panel) { return *panel.find_child(panel.name() + "Card"); }

// Coin balance at the card's top right.
Label& coins(World& w, const std::string& name, Object& card) {
    image(w, name + "Coin", card, Anchor::TopRight, 132, 20, 32, 32, palette::Amber, "Coin");
    Label& l = label(w, name, card, Anchor::TopRight, 24, 18, 100, 36, "0", kLabel, palette::Amber);
    l.align = TextAlign::Left;
    return l;
}

// Buttons side by side, centred at the card's bottom; the primary one is amber.
struct RowButton {
    const char* name;
    const char* caption;
    const char* op;
    bool primary = false;
    float width = 170;
};
std::vector<Object*> button_row(World& w, Object& card, GameController& gc, std::initializer_list<RowButton> row,
                                float bottom = 28) {
    constexpr float kGap = 20;
    float total = -kGap;
    for (const RowButton& b : row) total += b.width + kGap;
    float x = -total / 2;
    std::vector<Object*> out;
    for (const RowButton& b : row) {
        Button& made = button(w, b.name, card, Anchor::Bottom, x + b.width / 2, bottom, b.width, 88, b.caption, gc, b.op,
                              b.primary);
        out.push_back(&made.object());
        x += b.width + kGap;
    }
    return out;
}

// A row of the settings card: a caption at the left, then its controls from x = 210.
Label& row_caption(World& w, const std::string& name, Object& card, float y, const std::string& text) {
    Label& l = label(w, name, card, Anchor::TopLeft, 32, y, 170, 56, text, kLabel);
    l.align = TextAlign::Left;
    return l;
}

void choice_row(World& w, Object& card, GameController& gc, const std::string& what, const std::string& caption,
                float y, const char* on_op, const char* off_op, std::function<bool()> read) {
    row_caption(w, caption + "Caption", card, y, caption);
    Button& on = button(w, what + "OnBtn", card, Anchor::TopLeft, 210, y - 4, 120, 64, "ON", gc, on_op);
    Button& off = button(w, what + "OffBtn", card, Anchor::TopLeft, 342, y - 4, 120, 64, "OFF", gc, off_op);
    auto& pair = w.create(what + "Choice", &card).add<ChoicePair>();
    pair.chosen = palette::Amber;
    pair.chosen_text = palette::Card;
    pair.plain = palette::with_alpha(palette::SecondaryButton, 0.95f);
    pair.plain_text = palette::Text;
    pair.read = std::move(read);
    pair.attach(on.object(), off.object(), true);
}

Object& canvas(World& w, const std::string& name, int order) {
    Object& o = w.create(name);
    o.add<Canvas>().order = order;
    o.add<RectLayout>().stretch();
    return o;
}

// ------------------------------------------------------------------ the scene

void build_players(World& w) {
    build_sound_players(w);

    w.create("Prefs").add<Prefs>();

    // The run's ad service, for missions started without the earlier scenes; where one already
    // lives, this copy removes itself.
    link_ad_rewards(w.create("AdManager").add<AdManager>());
}

struct Player {
    Object* root;
    fw::PlayerController* controller;
    fw::WeaponInventory* weapons;
    SmoothMouseLook* look;
};

// The framework's player, with this game's look control on its camera and its own steps in the
// controller's hooks. The mission HUD brings its own crosshair.
Player build_player(World& w) {
    fw::PlayerSetup setup;
    setup.hud = false;
    fw::PlayerController& pc = fw::build_player(w, setup);
    install_player_steps(pc);
    Object& root = pc.object();
    auto& look = root.find_child("MainCamera")->add<SmoothMouseLook>();
    w.create("NPC Manager").add<fw::SoldierRegistry>();
    return {&root, &pc, root.get_in_children<fw::WeaponInventory>(true), &look};
}

// The HUD: top bars, clock, objective line, counters, the group `obj`, hints and the player's
// crosshair and victory effects.
void build_hud(World& w, GameController& gc, Player& p) {
    Object& hud_canvas = canvas(w, "HUDCanvas", 0);
    Object& hud = w.create("HUD", &hud_canvas);
    hud.add<RectLayout>().stretch();
    gc.HUD = &hud;

    Image& classic_bar = image(w, "Classic_Bar", hud, Anchor::Top, 0, 0, 1280, 120, palette::with_alpha(palette::Card, 0.45f));
    classic_bar.object().get<RectLayout>()->span_width();
    gc.Classic_Bar = &classic_bar.object();
    Image& tdm_bar = image(w, "TDM_Bar", hud, Anchor::Top, 0, 0, 1280, 120, palette::with_alpha(palette::Card, 0.45f));
    tdm_bar.object().get<RectLayout>()->span_width();
    gc.TDM_Bar = &tdm_bar.object();

    // The clock sits under HUD, which victory hides, so a late time-over cannot follow a win.
    Object& clock = node(w, "CountDownTimer", hud, Anchor::Top, 0, 24, 200, 56);
    auto& timer = clock.add<CountDownTimer>();
    timer.totalTime = 120.0f;  // the practice mission's limit
    timer.timer = &label(w, "timer", clock, Anchor::Center, 0, 0, 200, 56, "02:00", kTitle);
    gc.ObjText = &label(w, "ObjText", hud, Anchor::Top, 0, 80, 700, 32, "", kLabel, palette::Amber);

    Label& lvl = label(w, "_Level", hud, Anchor::TopLeft, 136, 36, 180, 32,
                       "LEVEL " + std::to_string(std::max(1, LevelSelection::selectedLvlIdx)), kLabel);
    lvl.align = TextAlign::Left;
    gc._Level = &lvl.object();

    // The HUD group: its first entry (counters) stays through game over, its last (frame rate
    // and the run hint) through pause.
    // In team deathmatch the first figure is the kill target and the second the team's kills
    // towards it (the player's own kills sit in that mode's top bar).
    const bool tdm = MainUI::MultiplayerChosen();
    // Read as one figure, kills of total ("3 / 12"), each number still in its own label.
    Object& counters = node(w, "obj0", hud, Anchor::TopRight, 24, 24, 260, 80);
    Label& kills = label(w, "EnemiesLeft", counters, Anchor::TopLeft, 0, 0, 112, 44, "0", kTitle, palette::Red);
    kills.align = TextAlign::Right;
    gc.EnemiesLeft = &kills;
    label(w, "KillsOfTotal", counters, Anchor::TopLeft, 112, 0, 36, 44, "/", kTitle);
    Label& total = label(w, "TotalEnemies", counters, Anchor::TopLeft, 148, 0, 112, 44, "0", kTitle);
    total.align = TextAlign::Left;
    gc.TotalEnemies = &total;
    Label& kills_caption = label(w, "EnemiesLeftCaption", counters, Anchor::TopLeft, 0, 46, 126, 30,
                                 tdm ? "Team kills" : "Kills", kSmall);
    kills_caption.align = TextAlign::Right;
    Label& total_caption = label(w, "TotalEnemiesCaption", counters, Anchor::TopLeft, 134, 46, 126, 30,
                                 tdm ? "Kill target" : "Enemies", kSmall);
    total_caption.align = TextAlign::Left;

    Object& pause_group = node(w, "obj1", hud, Anchor::TopLeft, 24, 24, 88, 88);
    Button& pause_btn = button(w, "PauseBtn", pause_group, Anchor::TopLeft, 0, 0, 88, 88, "", gc, "pauseGame");
    image(w, "PauseIcon", pause_btn.object(), Anchor::Center, 0, 0, 56, 56, palette::Text, "IconPause").raycast_target = false;

    // The play controls: joystick, look pad and the fire, reload, jump, crouch and switch buttons.
    Object& fire_group = w.create("obj2", &hud);
    fire_group.add<RectLayout>().stretch();
    auto& controls = fire_group.add<TouchControls>();
    controls.build_widgets();
    for (int i = 0; i < 2; ++i) {
        Object& fire = controls.fire_buttons[i]->object();
        fire.set_name("FireBtn" + std::to_string(i));
        gc.FireBtn.push_back(&fire);
    }
    Image& autofire = image(w, "AutoFire", fire_group, Anchor::BottomRight, 80, 390, 96, 96, palette::Text, "AutoOn");
    autofire.object().add<Button>().bind(gc, "AutoFireBtn_Click");
    gc.AutoFire = &autofire;
    gc.AutoFireChild = &image(w, "AutoFireChild", autofire.object(), Anchor::Center, 0, 0, 48, 48, palette::Text,
                              "ClickedOn");
    gc.Auto_On = "AutoOn";
    gc.Auto_Off = "AutoOff";
    gc.Clicked_On = "ClickedOn";
    gc.Clicked_Off = "ClickedOff";

    // The player's own state: the weapon picture with its rounds bottom-centre, the health bar
    // above the joystick.
    Object& weapon_group = w.create("obj3", &hud);
    weapon_group.add<RectLayout>().stretch();
    gc.ShowSelectedGun = &image(w, "ShowSelectedGun", weapon_group, Anchor::Bottom, 0, 56, 220, 90, palette::Text, "Weapon0");
    gc.ShowSelectedGun->raycast_target = false;
    gc.Gun = {"Weapon0", "Weapon1", "Weapon2", "Weapon3", "Weapon4"};
    Label& ammo = label(w, "ammoText", weapon_group, Anchor::Bottom, 0, 20, 220, 36, "", kLabel);
    Image& health_back = image(w, "healthBarBG", weapon_group, Anchor::BottomLeft, 70, 306, 220, 26,
                               palette::with_alpha(palette::Card, 0.7f));
    health_back.corner_radius = 6;
    health_back.raycast_target = false;
    Image& health = image(w, "healthBar", health_back.object(), Anchor::Center, 0, 0, 220, 26, palette::Green);
    health.object().get<RectLayout>()->stretch(3);
    health.corner_radius = 5;
    health.filled = true;
    health.raycast_target = false;
    Label& health_text = label(w, "healthText", health_back.object(), Anchor::Center, 0, 0, 220, 26, "100", kSmall);
    health_text.object().get<RectLayout>()->stretch();

    Object& tail = w.create("obj4", &hud);
    tail.add<RectLayout>().stretch();
    // A debug readout: small and faint, under the pause button.
    Label& fps = label(w, "fps", tail, Anchor::TopLeft, 24, 118, 120, 18, "FPS : 0", 13, palette::DebugText);
    fps.align = TextAlign::Left;
    gc.fps = &fps;
    Object& run_hint = node(w, "TapToRunFast", tail, Anchor::Bottom, 0, 170, 420, 40);
    run_hint.get<RectLayout>()->keep_clear = true;  // it stays up under the pause panel's banner
    run_hint.add<Label>().font_size = kLabel;
    run_hint.add<TextBlinker>();

    for (Object* entry : {&counters, &pause_group, &fire_group, &weapon_group, &tail}) {
        entry->set_active(false);  // shown by the start control
        gc.obj.push_back(entry);
    }

    // No pick-ups lie in this arena, so there is no pick-up hint to show.

    // Under the crosshair: the far soldiers' markers, and the arcs that show where hits came from.
    build_enemy_markers(w, hud, fw::SoldierRegistry::of(w), p.look->object().get<Camera>());
    p.controller->damageIndicator = &fw::build_damage_indicator(w, hud, p.look->object());
    Image& cross = image(w, "crosshairObj", hud, Anchor::Center, 0, 0, 48, 48, palette::Text, "Crosshair");
    cross.raycast_target = false;
    p.controller->crosshairObj = &cross.object();
    Image& marker = image(w, "hitMarker", hud, Anchor::Center, 0, 0, 56, 56, palette::Red, "HitMarker");
    marker.raycast_target = false;
    marker.object().set_active(false);
    Label& kill = label(w, "killText", hud, Anchor::Center, 0, 76, 360, 44, "", kLabel, palette::Amber);
    kill.object().set_active(false);

    auto& play_hud = hud.add<PlayHud>();
    play_hud.player = p.controller;
    play_hud.healthBar = &health;
    play_hud.healthText = &health_text;
    play_hud.ammoText = &ammo;
    play_hud.weaponPicture = gc.ShowSelectedGun;
    play_hud.weaponSprites = {"Weapon0", "Weapon1", "Weapon2", "Weapon3", "Weapon4", "Weapon5", "WeaponPistol",
                              "WeaponGrenade"};
    play_hud.hitMarker = &marker.object();
    play_hud.crosshair = &cross;
    play_hud.killText = &kill;
    Image& vic_img = image(w, "victoryEffectImage", hud_canvas, Anchor::Center, 0, -40, 520, 120, palette::with_alpha(palette::Green, 0.5f));
    vic_img.object().set_active(false);
    p.controller->victoryEffectImage = &vic_img.object();
    Label& vic_text = label(w, "victoryEffectText", hud_canvas, Anchor::Center, 0, -40, 520, 120, "MISSION COMPLETE", kTitle);
    vic_text.object().set_active(false);
    p.controller->victoryEffectText = &vic_text.object();

    // Team deathmatch pieces the mode switch toggles; their content comes with that mode.
    for (auto [name, field] : {std::pair{"MultiplayerModePanel", &gc.MultiplayerModePanel},
                               std::pair{"Multi_Text", &gc.Multi_Text}, std::pair{"TDM", &gc.TDM},
                               std::pair{"Fraction", &gc.Fraction}, std::pair{"Wave", &gc.Wave}}) {
        Object& o = node(w, name, hud, Anchor::Top, 0, 140, 400, 60);
        o.set_active(false);
        *field = &o;
    }
    // The start countdown runs as the player spawns, while the soldiers are on their way.
    Label& start_count = label(w, "CountDownTimerForMultiplayerStart", *gc.TDM, Anchor::Center, 0, 160,
                               200, 80, "", kTitle, palette::Amber);
    start_count.object().add<CountDownTimerForMultiplayerStart>().timer = &start_count;
}

// The briefing: the objectives panel with its labels, the per-level panel objects and the start
// control.
void build_briefing(World& w, GameController& gc) {
    Object& main = canvas(w, "MainCanvas", 5);
    gc.MainCanvas = &main;
    Object& briefing = panel(w, "ObjectivesPanel", main, "OBJECTIVES", 720, 500);
    briefing.set_active(true);
    Object& card = card_of(briefing);
    auto& checker = briefing.add<ObjectivesChechker>();
    const char* names[] = {"Obj0", "Obj1", "Obj2"};
    for (int i = 0; i < 3; ++i)
        checker.Obj.push_back(&label(w, names[i], card, Anchor::Top, 0, 128 + i * 48.0f, 600, 44, "", kLabel));
    for (int i = 0; i < kLevelCount; ++i) {
        Label& l = label(w, "_Obj" + std::to_string(i), card, Anchor::Top, 0, 272, 600, 36,
                         "Mission " + std::to_string(i + 1), kSmall, palette::Amber);
        l.object().set_active(false);
        checker._Obj.push_back(&l.object());
    }
    button(w, "StartMissionBtn", card, Anchor::Bottom, 0, 32, 260, 88, "START", gc, "InitPlayerfromObj", true);
    // The back key stays a pause key in play, so the briefing offers its own way home.
    button(w, "HomeBtn", card, Anchor::BottomLeft, 40, 32, 160, 88, "HOME", gc, "Menu");
    // Keyboard and mouse play: the briefing names the keys. A touch device shows its own controls.
    if (!platform::touch_first())
        label(w, "ControlsHint", card, Anchor::Bottom, 0, 136, 680, 24, desktop_controls_hint(), kSmall,
              palette::with_alpha(palette::Text, 0.8f));
    gc.object().add<HudKeys>();
}

// Pause, game over, completion, loading and victory screens, and the death overlay.
void build_panels(World& w, GameController& gc) {
    Object& ui = canvas(w, "PanelsCanvas", 10);
    Image& death = image(w, "gameOverEffect", ui, Anchor::Center, 0, 0, 1280, 720, palette::with_alpha(palette::Red, 0.35f));
    death.object().get<RectLayout>()->stretch();
    death.raycast_target = false;
    death.object().set_active(false);
    gc.gameOverEffect = &death.object();

    Object& pause_panel = panel(w, "GamePausePanel", ui, "PAUSED", 600, 580);
    Object& pause = card_of(pause_panel);
    gc.GamePausePanel = &pause_panel;
    gc.TotalgoldPause = &coins(w, "TotalgoldPause", pause);
    row_caption(w, "SensitivityCaption", pause, 128, "Sensitivity");
    Object& slider = node(w, "sensitivitySlider", pause, Anchor::TopLeft, 210, 134, 190, 44);
    auto& s = slider.add<Slider>();
    s.min_value = 1.0f;
    s.max_value = 10.0f;
    s.set_value_silently(4.0f);
    s.bind(gc, "ChangeSensitivity");
    gc.sensitivitySlider = &s;
    auto& readout = slider.add<SliderReadout>();
    readout.slider = &s;
    readout.label = &label(w, "sensitivityValue", pause, Anchor::TopLeft, 404, 128, 50, 56, "4.0", kLabel, palette::Amber);
    button(w, "ResetSensitivityBtn", pause, Anchor::TopRight, 24, 124, 110, 64, "RESET", gc, "ResetSensitivity");
    choice_row(w, pause, gc, "Music", "Music", 208, "MusicOn", "MusicOff",
               [&w] { return keys::read(w.store(), keys::isMusicOff) == 0; });
    choice_row(w, pause, gc, "Vib", "Vibration", 288, "VibOn", "VibOff",
               [&w] { return keys::read(w.store(), keys::isVibrationOff) == 0; });
    button_row(w, pause, gc, {{"HomeBtn", "HOME", "Menu"}, {"ResumeBtn", "RESUME", "resumeGame", true, 200},
                              {"RestartBtn", "RESTART", "Restart"}});

    // QUIT GAME sits just above RESUME, so a slip of the thumb asks before the game closes. A
    // page in a browser has no quit: its tab closes instead.
    if (!platform::in_browser()) {
        Button& quit = Ui{w}.button("QuitBtn", pause, Anchor::TopLeft, 210, 364, 252, 64, "QUIT GAME");
        Object& question = panel(w, "QuitQuestion", ui, "QUIT THE GAME?", 600, 300);
        Object& ask = card_of(question);
        ask.get<Image>()->color = palette::Card;  // opaque: the pause panel's rows must not read through
        Ui{w}.toggles(quit, question, true);
        button(w, "QuitYesBtn", ask, Anchor::BottomLeft, 48, 32, 220, 88, "QUIT", gc, "Quit");
        Button& stay = Ui{w}.button("QuitNoBtn", ask, Anchor::BottomRight, 48, 32, 220, 88, "STAY", true);
        Ui{w}.toggles(stay, question, false);
        gc.quitQuestion = &question;
    }

    Object& over_panel = panel(w, "GameOverPanel", ui, "", 600, 340);
    Object& over = card_of(over_panel);
    gc.GameOverPanel = &over_panel;
    Object& over_title = *over.find_child("GameOverPanelTitle");
    over_title.set_name("gameOverText");
    gc.gameOverText = over_title.get<Label>();
    gc.gameOverText->color = palette::Red;
    gc.TotalgoldOver = &coins(w, "TotalgoldOver", over);
    label(w, "GameOverHint", over, Anchor::Top, 0, 132, 520, 40, "Try the mission again, or go back home.", kSmall);
    button_row(w, over, gc, {{"HomeBtn", "HOME", "Menu"}, {"RestartBtn", "RESTART", "Restart", true, 220}});

    Object& complete_panel = panel(w, "LevelCompletePanel", ui, "LEVEL COMPLETE", 600, 560);
    Object& complete = card_of(complete_panel);
    gc.LevelCompletePanel = &complete_panel;
    gc.Totalgold = &coins(w, "Totalgold", complete);
    label(w, "HeadShotsCaption", complete, Anchor::Top, -80, 130, 260, 40, "Head shot bonus", kLabel);
    gc.Head_Shots = &label(w, "Head_Shots", complete, Anchor::Top, 140, 130, 160, 40, "0", kLabel, palette::Amber);
    // The reward count-up: its running figure and the final one, under their caption.
    label(w, "RewardCaption", complete, Anchor::Top, 0, 196, 320, 32, "Reward", kSmall);
    auto& counter = w.create("ScoreCounterForCompleteLevel").add<ScoreCounterForCompleteLevel>();
    counter.txt = &label(w, "txt", complete, Anchor::Top, 0, 228, 320, 56, "", kTitle, palette::Amber);
    counter.ScoreText = &label(w, "ScoreText", complete, Anchor::Top, 0, 228, 320, 56, "", kTitle, palette::Amber);
    // The doubled-reward offer; the completion screen's code binds it to its request.
    Image& x2 = image(w, "x2Btn", complete, Anchor::Top, 0, 340, 260, 72, palette::Green);
    x2.corner_radius = 12;
    x2.object().add<Button>();
    x2.object().set_tag(tags::DoubleReward);  // how the rewarded video finds the offer to limit it
    label(w, "x2BtnText", x2.object(), Anchor::Center, 0, 0, 260, 72, "x2 REWARD", kLabel, palette::Card);
    gc.x2Btn = &x2.object();
    std::vector<Object*> complete_row = button_row(
        w, complete, gc, {{"HomeBtn", "HOME", "Menu"}, {"nextbtn", "NEXT", "Next", true, 200}, {"RestartBtn", "RESTART", "Restart"}});
    gc.nextbtn = complete_row[1];

    Object& last_panel = panel(w, "classicCompletionPanel", ui, "CAMPAIGN COMPLETE", 600, 340);
    Object& last = card_of(last_panel);
    label(w, "classicCompletionText", last, Anchor::Top, 0, 132, 520, 40, "Every level is won. Well fought, soldier.", kSmall);
    button_row(w, last, gc, {{"HomeBtn", "HOME", "Menu", true, 220}});
    gc.classicCompletionPanel = &last_panel;

    Object& victory_panel = panel(w, "VictoryPanel", ui, "VICTORY", 600, 340);
    button_row(w, card_of(victory_panel), gc, {{"HomeBtn", "HOME", "Menu", true, 220}});
    gc.VictoryPanel = &victory_panel;

    Object& loading = panel(w, "LoadingPanel", ui, "LOADING...", 1280, 720);
    card_of(loading).get<RectLayout>()->stretch();
    gc.LoadingPanel = &loading;
    // Shown while the mission reloads; if it ever stays up, it brings the mission in itself.
    auto& loader = loading.add<LoadLevel>();
    loader.LevelName = {scenes::Menu.name, scenes::Mission.name};
    build_timed_bar(Ui{w}, loading, loader);
}

// The level about to be played decides the look; team deathmatch keeps the plain noon.
LevelLook mission_look(const CampaignData& data) {
    if (MainUI::MultiplayerChosen()) return {};
    int level = LevelSelection::selectedLvlIdx;
    if (level < 1 || level > static_cast<int>(data.levels.size())) level = kPracticeLevel;
    return data.levels[static_cast<std::size_t>(level - 1)].look;
}

// At night a lamp burns over every door.
void light_doors(World& w, const ArenaSpec& arena, Object& parent) {
    for (std::size_t i = 0; i < arena.buildings.size(); ++i) {
        const Box& b = arena.buildings[i];
        Object& lamp = w.create("DoorLamp" + std::to_string(i), &parent);
        lamp.set_position(b.center + glm::vec3(0.0f, 2.6f, -b.size.z / 2 - 0.6f));
        auto& l = lamp.add<PointLight>();
        l.color = Color::hex(0xffc07a);
        l.intensity = 1.4f;
        l.range = 14.0f;
    }
}

// The player's weapon light at night: a cone along the view, so what he aims at is lit.
void add_weapon_light(World& w, Object& camera) {
    Object& torch = w.create("WeaponLight", &camera);
    torch.set_local_position({0.25f, -0.2f, 0.3f});
    auto& l = torch.add<PointLight>();
    l.color = Color::hex(0xe8eeff);
    l.intensity = 1.8f;
    l.range = 45.0f;
    l.cone_degrees = 18.0f;
}

void build_mission(World& w) {
    // Open ground and cover need no finer navigation grid than this, and it builds quickly.
    if (NavWorld* nav = NavWorld::of(w)) {
        NavBuildSettings settings = nav->settings();
        settings.cell_size = std::max(settings.cell_size, 0.5f);
        nav->set_settings(settings);
    }
    register_sprites();
    // Made with the mission, not by the first shot or blast in the middle of play.
    Effects::of(w);
    // A mission can play every sound there is (the fight's, the end screens' fanfares, the
    // music): each one not made yet is made during the load, on worker threads while the scene
    // and its navigation are built.
    if (AudioSystem* audio = w.system<AudioSystem>()) audio->prepare_clips(ClipLibrary::standard().unmade());
    // Reloads, deaths and launches start routines in play; their frames are ready beforehand.
    // Two full squads with their guns run more at once than a campaign level: 64 of each size.
    routine_frames::reserve(64, 512);
    register_materials();
    const CampaignData& data = shipped_campaign();
    build_players(w);

    const LevelLook look = mission_look(data);
    Object& sun = w.create("Sun");
    auto& light = sun.add<DirectionalLight>();
    light_for_look(light, look);
    Object& arena = w.create("Arena");
    build_arena(w, data.arena, arena);
    const bool night = look.time == TimeOfDay::Night;
    if (!look.props.empty()) build_props(w, arena, data.arena.prop_layouts.at(look.props), night);
    if (night) light_doors(w, data.arena, arena);
    Player player = build_player(w);
    if (night) add_weapon_light(w, player.look->object());
    Object& levels = w.create("Levels");
    LevelObjects objects = build_level_objects(w, data, levels);
    build_level_aircraft(w, data, objects, player.root);

    Object& controller = w.create("GameController");
    auto& gc = controller.add<GameController>();
    gc.MainPlayer = player.root;
    gc.player = player.controller;
    gc.weapons = player.weapons;
    gc.mouseLookComponent = player.look;
    for (Object* g : objects.groups) gc.Enemy.push_back(g);
    for (Object* s : objects.starts) gc.Position.push_back(s);

    // Built in this order so the clock registers before the objectives panel fills itself.
    build_hud(w, gc, player);
    build_briefing(w, gc);
    build_panels(w, gc);
    attach_level_completion(w, gc);
    build_head_shot_panel(w, *gc.HUD);
    build_team_deathmatch(w, gc, arena);
    build_arena_furniture(w, arena, {player.root, &player.look->object(), gc.HUD.get(), gc.MainCanvas.get()});
    // The start report; the level's own group is the controller's, so it names no groups.
    w.create("MainMenu").add<MainMenu>();
    Object& death_sound = w.create("dieEnemySound");
    death_sound.add<AudioSource>().set_clip("enemy_death");
}

}  // namespace

void register_mission_scene() {
    // Read now, so bad level data stops start-up with its message rather than a later load.
    register_materials();
    shipped_campaign();
    register_aircraft_templates();
    SceneRegistry::instance().add(scenes::Mission.index, scenes::Mission.name, build_mission);
    // Scripted sessions start this scene the way the menu does.
    install_mission_session_commands();
}

}  // namespace sp::content
