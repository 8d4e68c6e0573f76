#include "content/mission_scene.h"

#include <algorithm>

#include "aircraft/SmoothMouseLook.h"
#include "combat/soldier_body.h"
#include "content/ad_links.h"
#include "content/level_data.h"
#include "engine/core/world.h"
#include "engine/graphics/generated_sprites.h"
#include "engine/graphics/lighting.h"
#include "engine/nav/nav_world.h"
#include "engine/ui/sprites.h"
#include "engine/ui/touch_controls.h"
#include "engine/ui/widgets.h"
#include "framework/player_builder.h"
#include "framework/player_controller.h"
#include "framework/soldier_registry.h"
#include "framework/weapon_inventory.h"
#include "frontend/LevelSelection.h"
#include "frontend/MusicController.h"
#include "frontend/Prefs.h"
#include "frontend/SoundController.h"
#include "mission/CountDownTimer.h"
#include "mission/CountDownTimerForMultiplayerStart.h"
#include "mission/GameController.h"
#include "mission/ObjectivesChechker.h"
#include "mission/completion/LevelCompletion.h"
#include "mission/PlayerSteps.h"
#include "mission/TextBlinker.h"
#include "mission/level_table.h"
#include "mission/mission_session.h"
#include "services/ads/ad_manager.h"
#include "names/scenes.h"
#include "names/palette.h"

namespace sp::content {

using namespace sp::game;

namespace {

constexpr float kTitle = 40, kLabel = 24, kSmall = 16;

void register_sprites() {
    if (!Sprites::instance().has("Weapon0")) register_generated_sprites();
}

// ------------------------------------------------------------------ widget helpers

Object& node(World& w, const std::string& name, Object& parent, Anchor a, float x, float y, float width, float height) {
    Object& o = w.create(name, &parent);
    o.add<RectLayout>().place(a, x, y, width, height);
    return o;
}

Label& label(World& w, const std::string& name, Object& parent, Anchor a, float x, float y, float width,
             float height, const std::string& text, float size = kLabel, Color color = palette::Text) {
    Object& o = node(w, name, parent, a, x, y, width, height);
    Label& l = o.add<Label>();
    l.text = text;
    l.font_size = size;
    l.color = color;
    return l;
}

Image& image(World& w, const std::string& name, Object& parent, Anchor a, float x, float y, float width,
             float height, Color color, const std::string& sprite = "") {
    Object& o = node(w, name, parent, a, x, y, width, height);
    Image& img = o.add<Image>();
    img.color = color;
    img.sprite = sprite;
    return img;
}

// A rounded button with a caption; primary buttons are amber.
Button& button(World& w, const std::string& name, Object& parent, Anchor a, float x, float y, float width,
               float height, const std::string& caption, Component& target, const std::string& op,
               bool primary = false) {
    Image& bg = image(w, name, parent, a, x, y, width, height, primary ? palette::Amber : palette::with_alpha(palette::SecondaryButton, 0.95f));
    bg.corner_radius = 12;
    Button& b = bg.object().add<Button>();
    b.bind(target, op);
    Label& text = label(w, name + "Text", bg.object(), Anchor::Center, 0, 0, width, height, caption, kLabel,
                        primary ? palette::Card : palette::Text);
    text.object().get<RectLayout>()->stretch();
    return b;
}

// A dark card with a title; hidden until its moment comes.
Object& panel(World& w, const std::string& name, Object& parent, const std::string& title, float width = 640,
              float height = 420) {
    Image& card = image(w, name, parent, Anchor::Center, 0, 0, width, height, palette::CardTranslucent);
    card.corner_radius = 18;
    label(w, name + "Title", card.object(), Anchor::Top, 0, 28, width - 160, 56, title, kTitle);
    card.object().set_active(false);
    return card.object();
}

// Coin balance at the card's top right.
Label& coins(World& w, const std::string& name, Object& card) {
    image(w, name + "Coin", card, Anchor::TopRight, 132, 24, 32, 32, palette::Amber, "Coin");
    return label(w, name, card, Anchor::TopRight, 24, 22, 100, 36, "0", kLabel, palette::Amber);
}

Object& canvas(World& w, const std::string& name, int order) {
    Object& o = w.create(name);
    o.add<Canvas>().order = order;
    o.add<RectLayout>().stretch();
    return o;
}

// ------------------------------------------------------------------ the scene

void build_players(World& w) {
    Object& sound = w.create("SoundController");
    auto& sfx = sound.add<AudioSource>();
    auto& sc = sound.add<SoundController>();
    sc.SoundClips = {"click", "victory", "purchase_failure", "purchase_success", "counter_tick", "victory_great_job"};
    sc.audiosource = &sfx;

    Object& music = w.create("MusicController");
    auto& src = music.add<AudioSource>();
    src.set_clip("menu_music");
    src.loop = true;
    src.play_on_enable = true;
    src.volume = 0.4f;
    auto& mc = music.add<MusicController>();
    mc.MusicClips = {"menu_music"};
    mc.audiosource = &src;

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
    Object& counters = node(w, "obj0", hud, Anchor::TopRight, 24, 24, 260, 80);
    gc.TotalEnemies = &label(w, "TotalEnemies", counters, Anchor::TopRight, 0, 0, 120, 40, "0", kLabel);
    label(w, "TotalEnemiesCaption", counters, Anchor::TopRight, 120, 0, 140, 40, "Enemies", kSmall);
    gc.EnemiesLeft = &label(w, "EnemiesLeft", counters, Anchor::TopRight, 0, 40, 120, 40, "0", kLabel, palette::Red);
    label(w, "EnemiesLeftCaption", counters, Anchor::TopRight, 120, 40, 140, 40, "Kills", kSmall);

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

    Object& weapon_group = node(w, "obj3", hud, Anchor::Bottom, 0, 24, 300, 110);
    gc.ShowSelectedGun = &image(w, "ShowSelectedGun", weapon_group, Anchor::Center, 0, 0, 220, 90, palette::Text, "Weapon0");
    gc.Gun = {"Weapon0", "Weapon1", "Weapon2", "Weapon3", "Weapon4"};

    Object& tail = w.create("obj4", &hud);
    tail.add<RectLayout>().stretch();
    Label& fps = label(w, "fps", tail, Anchor::TopLeft, 24, 120, 180, 24, "FPS : 0", kSmall);
    fps.align = TextAlign::Left;
    gc.fps = &fps;
    Object& run_hint = node(w, "TapToRunFast", tail, Anchor::Bottom, 0, 170, 420, 40);
    run_hint.add<Label>().font_size = kLabel;
    run_hint.add<TextBlinker>();

    for (Object* entry : {&counters, &pause_group, &fire_group, &weapon_group, &tail}) {
        entry->set_active(false);  // shown by the start control
        gc.obj.push_back(entry);
    }

    // Pick-up hint: the image is switched on by pick-ups and off again 3 s later.
    Image& pick = image(w, "PickUpText", hud, Anchor::Bottom, 0, 230, 360, 48, palette::CardTranslucent);
    pick.corner_radius = 10;
    pick.enabled_flag = false;
    Label& pick_text = label(w, "PickUpTextLabel", pick.object(), Anchor::Center, 0, 0, 360, 48, "Tap to pick up");
    pick_text.enabled_flag = false;
    gc.PickUpText = &pick.object();

    Image& cross = image(w, "Crosshair", hud, Anchor::Center, 0, 0, 48, 48, palette::Text, "Crosshair");
    cross.raycast_target = false;
    p.controller->crosshairObj = &cross.object();
    Image& vic_img = image(w, "VictoryEffectImage", hud_canvas, Anchor::Center, 0, -40, 520, 120, palette::with_alpha(palette::Green, 0.5f));
    vic_img.object().set_active(false);
    p.controller->victoryEffectImage = &vic_img.object();
    Label& vic_text = label(w, "VictoryEffectLabel", hud_canvas, Anchor::Center, 0, -40, 520, 120, "MISSION COMPLETE", kTitle);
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
    Label& start_count = label(w, "CountDownTimerForMultiplayerStart", *gc.MultiplayerModePanel, Anchor::Center, 0, 160,
                               200, 80, "", kTitle, palette::Amber);
    start_count.object().add<CountDownTimerForMultiplayerStart>().timer = &start_count;
}

// The briefing: the objectives panel with its labels, the per-level panel objects and the start
// control.
void build_briefing(World& w, GameController& gc) {
    Object& main = canvas(w, "MainCanvas", 5);
    gc.MainCanvas = &main;
    Object& card = panel(w, "ObjectivesPanel", main, "OBJECTIVES", 720, 460);
    card.set_active(true);
    auto& checker = card.add<ObjectivesChechker>();
    const char* names[] = {"Obj0", "Obj1", "Obj2"};
    for (int i = 0; i < 3; ++i)
        checker.Obj.push_back(&label(w, names[i], card, Anchor::Top, 0, 110 + i * 52.0f, 600, 44, "", kLabel));
    for (int i = 0; i < kLevelCount; ++i) {
        Label& l = label(w, "_Obj" + std::to_string(i), card, Anchor::Top, 0, 270, 600, 40,
                         "Mission " + std::to_string(i + 1), kSmall, palette::Amber);
        l.object().set_active(false);
        checker._Obj.push_back(&l.object());
    }
    button(w, "StartMissionBtn", card, Anchor::Bottom, 0, 32, 260, 88, "START", gc, "InitPlayerfromObj", true);
}

// Pause, game over, completion, loading and victory screens, and the death overlay.
void build_panels(World& w, GameController& gc) {
    Object& ui = canvas(w, "PanelsCanvas", 10);
    Image& death = image(w, "gameOverEffect", ui, Anchor::Center, 0, 0, 1280, 720, palette::with_alpha(palette::Red, 0.35f));
    death.object().get<RectLayout>()->stretch();
    death.raycast_target = false;
    death.object().set_active(false);
    gc.gameOverEffect = &death.object();

    Object& pause = panel(w, "GamePausePanel", ui, "PAUSED", 760, 560);
    gc.GamePausePanel = &pause;
    gc.TotalgoldPause = &coins(w, "TotalgoldPause", pause);
    button(w, "ResumeBtn", pause, Anchor::Bottom, 0, 32, 220, 88, "RESUME", gc, "resumeGame", true);
    button(w, "HomeBtn", pause, Anchor::BottomLeft, 40, 32, 180, 88, "HOME", gc, "Menu");
    button(w, "RestartBtn", pause, Anchor::BottomRight, 40, 32, 180, 88, "RESTART", gc, "Restart");
    label(w, "SensitivityCaption", pause, Anchor::TopLeft, 40, 110, 200, 40, "Sensitivity", kLabel);
    Object& slider = node(w, "sensitivitySlider", pause, Anchor::Top, 40, 110, 300, 44);
    auto& s = slider.add<Slider>();
    s.min_value = 1.0f;
    s.max_value = 10.0f;
    s.set_value_silently(4.0f);
    s.bind(gc, "ChangeSensitivity");
    gc.sensitivitySlider = &s;
    button(w, "ResetSensitivityBtn", pause, Anchor::TopRight, 40, 100, 130, 64, "RESET", gc, "ResetSensitivity");
    label(w, "MusicCaption", pause, Anchor::TopLeft, 40, 200, 200, 40, "Music", kLabel);
    button(w, "MusicOnBtn", pause, Anchor::Top, -40, 188, 130, 64, "ON", gc, "MusicOn");
    button(w, "MusicOffBtn", pause, Anchor::Top, 110, 188, 130, 64, "OFF", gc, "MusicOff");
    label(w, "VibrationCaption", pause, Anchor::TopLeft, 40, 290, 200, 40, "Vibration", kLabel);
    button(w, "VibOnBtn", pause, Anchor::Top, -40, 278, 130, 64, "ON", gc, "VibOn");
    button(w, "VibOffBtn", pause, Anchor::Top, 110, 278, 130, 64, "OFF", gc, "VibOff");
    button(w, "QuitBtn", pause, Anchor::TopRight, 40, 278, 130, 64, "QUIT", gc, "Quit");

    Object& over = panel(w, "GameOverPanel", ui, "");
    gc.GameOverPanel = &over;
    gc.gameOverText = over.find_child("GameOverPanelTitle")->get<Label>();
    gc.gameOverText->color = palette::Red;
    gc.TotalgoldOver = &coins(w, "TotalgoldOver", over);
    button(w, "RestartBtn", over, Anchor::Bottom, 0, 40, 240, 88, "RESTART", gc, "Restart", true);
    button(w, "HomeBtn", over, Anchor::BottomLeft, 40, 40, 160, 88, "HOME", gc, "Menu");

    Object& complete = panel(w, "LevelCompletePanel", ui, "LEVEL COMPLETE", 720, 460);
    gc.LevelCompletePanel = &complete;
    gc.Totalgold = &coins(w, "Totalgold", complete);
    label(w, "HeadShotsCaption", complete, Anchor::Top, -80, 130, 260, 40, "Head shot bonus", kLabel);
    gc.Head_Shots = &label(w, "Head_Shots", complete, Anchor::Top, 140, 130, 160, 40, "0", kLabel, palette::Amber);
    Button& next = button(w, "nextbtn", complete, Anchor::Bottom, 0, 40, 220, 88, "NEXT", gc, "Next", true);
    gc.nextbtn = &next.object();
    // The doubled-reward offer; the completion screen's code binds it to its request.
    Image& x2 = image(w, "x2Btn", complete, Anchor::Top, 0, 200, 260, 72, palette::Green);
    x2.corner_radius = 12;
    x2.object().add<Button>();
    label(w, "x2BtnText", x2.object(), Anchor::Center, 0, 0, 260, 72, "x2 REWARD", kLabel, palette::Card);
    gc.x2Btn = &x2.object();
    button(w, "HomeBtn", complete, Anchor::BottomLeft, 40, 40, 160, 88, "HOME", gc, "Menu");
    button(w, "RestartBtn", complete, Anchor::BottomRight, 40, 40, 160, 88, "RESTART", gc, "Restart");

    Object& last = panel(w, "classicCompletionPanel", ui, "CAMPAIGN COMPLETE");
    button(w, "HomeBtn", last, Anchor::Bottom, 0, 40, 220, 88, "HOME", gc, "Menu", true);
    gc.classicCompletionPanel = &last;

    Object& victory = panel(w, "VictoryPanel", ui, "VICTORY");
    button(w, "HomeBtn", victory, Anchor::Bottom, 0, 40, 220, 88, "HOME", gc, "Menu", true);
    gc.VictoryPanel = &victory;

    Object& loading = panel(w, "LoadingPanel", ui, "LOADING...", 1280, 720);
    loading.get<RectLayout>()->stretch();
    gc.LoadingPanel = &loading;
}

void build_mission(World& w) {
    // Open ground and cover need no finer navigation grid than this, and it builds quickly.
    if (NavWorld* nav = NavWorld::of(w)) {
        NavBuildSettings settings = nav->settings();
        settings.cell_size = std::max(settings.cell_size, 0.5f);
        nav->set_settings(settings);
    }
    register_sprites();
    const CampaignData& data = shipped_campaign();
    build_players(w);

    Object& sun = w.create("Sun");
    sun.set_euler({50.0f, 30.0f, 0.0f});
    sun.add<DirectionalLight>();
    Object& arena = w.create("Arena");
    build_arena(w, data.arena, arena);
    Player player = build_player(w);
    Object& levels = w.create("Levels");
    LevelObjects objects = build_level_objects(w, data, levels);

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
    Object& death_sound = w.create("dieEnemySound");
    death_sound.add<AudioSource>().set_clip("enemy_death");
}

}  // namespace

void register_mission_scene() {
    // Read now, so bad level data stops start-up with its message rather than a later load.
    shipped_campaign();
    SceneRegistry::instance().add(scenes::Mission.index, scenes::Mission.name, build_mission);
    // Scripted sessions start this scene the way the menu does.
    install_mission_session_commands();
}

}  // namespace sp::content
