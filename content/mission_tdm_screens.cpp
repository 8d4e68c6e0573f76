// The screens of team deathmatch: the start panel, the top bar with both team scores, the
// player's kills and streak, the kill badges, the result banners and the completion card.

#include <string>

#include "content/mission_tdm.h"
#include "content/mission_tdm_parts.h"
#include "content/ui_builder.h"
#include "engine/core/world.h"
#include "names/battlefields.h"
#include "names/palette.h"
#include "engine/ui/layout.h"
#include "engine/ui/widgets.h"
#include "mission/GameController.h"
#include "mission/tdm/Badges.h"
#include "mission/tdm/MatchStartPanel.h"

namespace sp::content {

using namespace sp::game;

namespace {
const Color kCard = palette::CardTranslucent;
const Color kText = palette::Text;
const Color kAmber = palette::Amber;
const Color kGreen = palette::Green;
const Color kRed = palette::Red;
const Color kBlue = palette::TeamBlueText;
// The opaque counterpart of kCard, used for the result card so that the match behind it cannot
// show through its figures.
const Color kInk = palette::Card;

// The shared widget builder with this screen's rows and bound buttons.
struct TdmUi {
    // Public to this file's builders on purpose of access: build_results goes through it (ui.ui.w)
    // to create a canvas that has no parent.
    Ui ui;
    // Makes a bare box with nothing drawn in it; callers that want a background follow it with
    // fill().
    Object& at(const std::string& name, Object& parent, Anchor a, float x, float y, float width, float height) {
        return ui.box(name, parent, a, x, y, width, height);
    }
    Label& text(const std::string& name, Object& parent, Anchor a, float x, float y, float width, float height,
                const std::string& words, float size, Color color = kText) {
        return ui.text(name, parent, a, x, y, width, height, words, size, color);
    }
    // Adds the picture to an object that already exists, where the shared builder's fill makes a
    // new one. That lets build_start_panel dress a panel the HUD created earlier. An empty sprite
    // name is the default, for plain coloured boxes.
    Image& fill(Object& o, Color color, float radius = 0.0f, const std::string& sprite = "") {
        Image& img = o.add<Image>();
        img.color = color;
        img.corner_radius = radius;
        img.sprite = sprite;
        return img;
    }
    // A row of the result card: caption on the left, number on the right.
    Label& row(const std::string& name, Object& card, float y, const std::string& caption, Color color) {
        // Both halves are inset 80 from their own edge. On the 680 wide result card the caption
        // covers 80 to 440 and the number 440 to 600, so they meet without overlapping; a wider
        // caption would run into the number.
        Label& c = text(name + "Caption", card, Anchor::TopLeft, 80, y, 360, 40, caption, kLabel);
        c.align = TextAlign::Left;
        Label& n = text(name, card, Anchor::TopRight, 80, y, 160, 40, "0", kLabel, color);
        n.align = TextAlign::Right;
        return n;
    }
    // The height is fixed at 88, so callers give only a width. The op is a method name passed as
    // text, so renaming the method on the target means changing the string here too.
    Button& button(const std::string& name, Object& parent, Anchor a, float x, float y, float width,
                   const std::string& caption, Component& target, const std::string& op, bool primary) {
        Button& b = ui.button(name, parent, a, x, y, width, 88, caption, primary);
        b.bind(target, op);
        return b;
    }
};

// The position in this list is the badge's number: build_badges pairs entry i with sprite "Badge"
// + i and with badges[i]. Reorder or add entries only together with the sprites and the loop count
// of 13 there.
const char* const kBadgeCaptions[] = {"KILL STREAK", "NICE SHOT",    "GREAT KILL", "UNSTOPPABLE", "RAMPAGE",
                                      "DOMINATING",  "MERCILESS",    "SHARPSHOOTER", "FEARLESS",  "SURVIVOR",
                                      "AVENGER",     "HEAD SHOT",    "FIRST BLOOD"};

// Fills the placeholder that build_hud made as a 400 by 60 strip, first resizing and centring it.
// The panel is left hidden here, as build_hud set it.
void build_start_panel(TdmUi& ui, GameController& gc, int env) {
    Object& panel = *gc.MultiplayerModePanel;
    panel.get<RectLayout>()->place(Anchor::Center, 0, 0, 720, 460);
    ui.fill(panel, kCard, 18.0f);
    ui.text("MultiplayerModePanelTitle", panel, Anchor::Top, 0, 28, 560, 56, "TEAM DEATHMATCH", kTitle);
    ui.text("EnvironmentName", panel, Anchor::Top, 0, 96, 560, 40, battlefields::name(env), kLabel, kAmber);
    // The 40 points and 30 kills are plain text, not read from the match rules. The 40 appears
    // again in Multi_TextLabel, so the wording has to be kept in step by hand.
    ui.text("RuleScore", panel, Anchor::Top, 0, 160, 600, 36, "First team to 40 points wins", kLabel);
    ui.text("RuleKills", panel, Anchor::Top, 0, 204, 600, 36, "or reach 30 kills before the clock runs out", kLabel);
    ui.text("RuleRespawn", panel, Anchor::Top, 0, 248, 600, 32, "Everyone respawns 3 s after falling", kSmall);
    Button& start = ui.button("StartMatchBtn", panel, Anchor::Bottom, 0, 32, 260, "START", gc, "InitPlayerfromMulti", true);
    // The panel goes once the player is in; respawns never bring it back.
    start.bind(panel.add<MatchStartPanel>(), "Close");
}

// Fills the empty bar from build_hud. The score columns are 140 wide and centred 230 either side
// of the middle, so their inner edges lie 160 out, clear of the 200 wide clock that reaches 100
// out.
void build_top_bar(TdmUi& ui, GameController& gc) {
    Object& bar = *gc.TDM_Bar;
    ui.text("BlueCaption", bar, Anchor::Top, -230, 16, 140, 24, "BLUE", kSmall, kBlue);
    gc.playerScoreText = &ui.text("playerScoreText", bar, Anchor::Top, -230, 40, 140, 48, "0", kTitle, kBlue);
    ui.text("RedCaption", bar, Anchor::Top, 230, 16, 140, 24, "RED", kSmall, kRed);
    gc.enemyScoreText = &ui.text("enemyScoreText", bar, Anchor::Top, 230, 40, 140, 48, "0", kTitle, kRed);
    // Starts at 136 to clear the pause button, which ends at 24 + 88 = 112.
    Label& kills = ui.text("KillsCaption", bar, Anchor::TopLeft, 136, 20, 110, 32, "YOUR KILLS", kSmall);
    kills.align = TextAlign::Left;
    gc.playerKillsText = &ui.text("playerKillsText", bar, Anchor::TopLeft, 252, 16, 80, 36, "0", kLabel, kAmber);
    gc.playerKillsText->align = TextAlign::Left;
    Label& streak = ui.text("StreakCaption", bar, Anchor::TopLeft, 136, 60, 110, 32, "STREAK", kSmall);
    streak.align = TextAlign::Left;
    gc.playerKillStreakText = &ui.text("playerKillStreakText", bar, Anchor::TopLeft, 252, 56, 80, 36, "0", kLabel, kAmber);
    gc.playerKillStreakText->align = TextAlign::Left;

    Object& multi = *gc.Multi_Text;
    ui.text("Multi_TextLabel", multi, Anchor::Center, 0, 0, 400, 32, "FIRST TEAM TO 40", kSmall).object()
        .get<RectLayout>()->stretch();
}

// The Badges component sits on the controller's object, while the pictures are children of the HUD
// and so disappear whenever the HUD is hidden. Each badge starts inactive.
void build_badges(TdmUi& ui, GameController& gc, Object& hud) {
    auto& badges = gc.object().add<Badges>();
    badges.intervalDelay = 1.0f;
    for (int i = 0; i < 13; ++i) {
        std::string n = "badges" + std::to_string(i);
        Object& b = ui.at(n, hud, Anchor::Center, 0, -150, 150, 150);
        // Badges appear near the middle of the screen, so the picture must not take touches meant
        // for the controls.
        ui.fill(b, kText, 0.0f, "Badge" + std::to_string(i)).raycast_target = false;
        // The negative offset hangs the caption below the picture: its bottom edge is 40 under the
        // badge and it is 36 high, which leaves a gap of 4.
        ui.text(n + "Caption", b, Anchor::Bottom, 0, -40, 320, 36, kBadgeCaptions[i], kLabel, kAmber);
        b.set_active(false);
        badges.badges.emplace_back(&b);
    }
}

// Uses a canvas of its own, not a child of the HUD, so hiding the HUD leaves the results visible.
// Order 10 puts it above the HUD canvas (0) and the briefing canvas (5).
void build_results(TdmUi& ui, GameController& gc) {
    Object& canvas = ui.ui.w.create("TDMResultCanvas");
    canvas.add<Canvas>().order = 10;
    canvas.add<RectLayout>().stretch();
    // An opaque card on a dimmed screen, so the match behind it (badges, crosshair, labels) does
    // not read through; the banners are drawn after the dim, above it.
    Object& dim = ui.at("CompletionUI", canvas, Anchor::Center, 0, 0, 1280, 720);
    dim.get<RectLayout>()->stretch();
    ui.fill(dim, palette::PanelDim, 0.0f);
    // The banners are siblings of the dim, not its children, so either can be shown while the
    // completion card is still hidden.
    for (auto [name, field, words, colour] :
         {std::tuple{"victoryGO", &gc.victoryGO, "VICTORY", kGreen}, std::tuple{"defeatGO", &gc.defeatGO, "DEFEAT", kRed}}) {
        // The banner ends at 120 + 80 = 200. On a canvas 720 high the card below begins at 360 +
        // 42 - 198 = 204, so moving or enlarging either one closes that gap of 4.
        Object& banner = ui.at(name, canvas, Anchor::Top, 0, 120, 640, 80);
        ui.fill(banner, kCard, 14.0f);
        ui.text(std::string(name) + "Text", banner, Anchor::Center, 0, 0, 640, 80, words, kTitle, colour);
        banner.set_active(false);
        *field = &banner;
    }

    // Between the banner above, the joystick and health bar on the left, the jump controls on the
    // right and the weapon switch below, so the card covers none of them.
    Object& card = ui.at("CompletionUICard", dim, Anchor::Center, 0, 42, 680, 396);
    ui.fill(card, kInk, 18.0f);
    ui.text("CompletionUITitle", card, Anchor::Top, 0, 14, 560, 48, "MATCH OVER", kTitle);
    // Shares its place with cmpltDefeat, so at most one of the two may be active at a time; both
    // start hidden.
    gc.cmpltVictory = &ui.text("cmpltVictory", card, Anchor::Top, 0, 62, 560, 36, "YOUR TEAM WINS", kLabel, kGreen).object();
    gc.cmpltDefeat = &ui.text("cmpltDefeat", card, Anchor::Top, 0, 62, 560, 36, "YOUR TEAM LOST", kLabel, kRed).object();
    gc.cmpltVictory->set_active(false);
    gc.cmpltDefeat->set_active(false);
    // Rows step by 36 from 104. The last one, at 248 and 40 high, ends at 288, just above the
    // buttons, whose top is at 396 - 16 - 88 = 292. Another row needs a taller card.
    gc.blueScoreText = &ui.row("blueScoreText", card, 104, "Blue team", kBlue);
    gc.redScoreText = &ui.row("redScoreText", card, 140, "Red team", kRed);
    gc.yourScoreText = &ui.row("yourScoreText", card, 176, "Your kills", kAmber);
    gc.headShotsText = &ui.row("headShotsText", card, 212, "Head shots", kAmber);
    gc.highestKillStreakText = &ui.row("highestKillStreakText", card, 248, "Best kill streak", kAmber);
    ui.button("RestartBtn", card, Anchor::BottomRight, 60, 16, 240, "PLAY AGAIN", gc, "Restart", true);
    ui.button("HomeBtn", card, Anchor::BottomLeft, 60, 16, 200, "HOME", gc, "Menu", false);
    // Hiding the dim hides the card inside it, so CompletionUI is the one object to switch for the
    // whole result screen, apart from the banners.
    dim.set_active(false);
    gc.CompletionUI = &dim;
}
}  // namespace

// Call it after build_hud: the builders dereference HUD, TDM_Bar, Multi_Text and
// MultiplayerModePanel without a check, and build_hud is what sets them. Only the start panel uses
// env, to look up the battlefield's name.
void build_team_screens(World& world, GameController& gc, int env) {
    TdmUi ui{Ui{world}};
    build_start_panel(ui, gc, env);
    build_top_bar(ui, gc);
    build_badges(ui, gc, *gc.HUD);
    build_results(ui, gc);
}

}  // namespace sp::content
