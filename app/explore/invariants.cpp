#include "app/explore/invariants.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/session/registry.h"
#include "engine/store/store.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"
#include "combat/CharacterDamage.h"
#include "framework/weapon_stats.h"
#include "frontend/MainUI.h"
#include "mission/GameController.h"
#include "mission/level_table.h"
#include "names/scenes.h"
#include "names/store_keys.h"
#include "names/tags.h"
#include "services/adkit/ad_kits.h"
#include "services/adkit/ad_overlay.h"

namespace sp::explore {

namespace {

using game::GameController;

// A screen with no way on for this long (unscaled seconds, loading screens and the team
// deathmatch hand-over included) is a dead end.
constexpr double kStuckSeconds = 45.0;
// How opaque a layer must be to hide what lies behind it: a card (the game's are 85%), or a
// dimmed screen behind a dialog, which leaves what it covers visible but plainly out of reach.
constexpr float kCardOpaque = 0.8f;
constexpr float kDimOpaque = 0.3f;
// The sensitivity slider's range (0: never stored).
constexpr float kSensitivityMin = 1.0f, kSensitivityMax = 10.0f;

bool is_descendant(const Object* o, const Object* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

std::optional<Control::Kind> control_kind(const Object& o) {
    if (auto* b = o.get<Button>(); b && b->enabled() && b->interactable) return Control::Kind::Button;
    if (auto* s = o.get<Slider>(); s && s->enabled() && s->interactable) return Control::Kind::Slider;
    if (auto* f = o.get<InputField>(); f && f->enabled() && f->interactable) return Control::Kind::Field;
    if (auto* v = o.get<ScrollView>(); v && v->enabled() && v->interactable && v->content_width > rect_of(o).w + 1.0f)
        return Control::Kind::Scroll;
    return std::nullopt;
}

bool full_screen_ad(const World& world) {
    auto* system = world.system<game::adkit::AdKitSystem>();
    return system && !system->kits.screen().panels.empty();
}

// The ad overlay's own widgets: banners and the full-screen panel.
bool is_overlay(const Object& o) {
    for (const Object* p = &o; p; p = p->parent())
        if (p->get<game::adkit::AdOverlay>()) return true;
    return false;
}

std::string describe(const Object& o) {
    std::string s = "\"" + o.name() + "\"";
    if (const Object* p = o.parent()) s += " (in \"" + p->name() + "\")";
    return s;
}

// What is wrong when `top` takes the taps at the centre of `o`: nothing when `o` lies wholly behind
// an opaque panel (a dialog over a menu); a fault when a banner or another control takes them, or
// when the panel in front lets `o` show through.
// What is wrong when `top` takes the taps at the centre of `o`. Nothing when `o` lies wholly
// behind an opaque panel that holds `top` (a dialog over a menu); a fault when a banner takes
// them, when a control outside such a panel does, or when the panel in front lets `o` read through.
// What is wrong when `top` takes the taps at the centre of `o`. Nothing when `o` lies wholly
// behind an opaque panel that holds `top` (a dialog over a menu); a fault when a control outside
// such a panel takes them, or when the panel in front lets `o` read through.
std::optional<std::string> cover_fault(const Object& o, const Rect& r, const Object* top) {
    if (!top) return describe(o) + " cannot be tapped at its centre";
    for (const Object* p = top; p; p = p->parent()) {
        const Image* image = p->get<Image>();
        if (!image || !image->enabled() || !image->enabled_flag || !image->raycast_target) continue;
        Rect cover = rect_of(*p);
        if (!cover.contains({r.x, r.y}) || !cover.contains({r.x + r.w, r.y + r.h})) continue;
        // The screen a canvas lays out in: the whole of it less the banner strips.
        Rect screen = ui_safe_screen();
        bool dims_the_screen = cover.contains({screen.x, screen.y}) && cover.contains({screen.x + screen.w, screen.y + screen.h});
        if (image->color.a < (dims_the_screen ? kDimOpaque : kCardOpaque))
            return describe(o) + " reads through " + describe(*p);
        return std::nullopt;
    }
    // Partly hidden, it still looks live and takes taps around what covers it.
    return describe(o) + " is covered by " + describe(*top);
}

const Label* shown_label(const World& world, const std::string& name) {
    for (Object* o : world.find_all_named(name, false))
        if (o->shown())
            if (auto* l = o->get<Label>()) return l;
    return nullptr;
}

std::optional<std::string> label_is(const World& world, const std::string& name, const std::string& want,
                                    const char* what) {
    const Label* l = shown_label(world, name);
    if (!l || l->text == want) return std::nullopt;
    return "label \"" + name + "\" shows \"" + l->text + "\" but " + what + " is \"" + want + "\"";
}

std::optional<std::string> coin_labels(const World& world) {
    std::string coins = std::to_string(keys::read(world.store(), keys::TotalGoldValue));
    for (const char* name : {"Totalgold", "TotalgoldPause", "TotalgoldOver"})
        if (auto f = label_is(world, name, coins, "the stored balance")) return f;
    return std::nullopt;
}

std::optional<std::string> progress_labels(World& world) {
    if (world.scene_index() != scenes::Menu.index) return std::nullopt;
    game::ProgressRow row = game::progress_row(game::highest_playable_level(world));
    if (auto f = label_is(world, "LevelsProgressText", row.levels, "the campaign's progress")) return f;
    for (const char* name : {"PlayerProgressText", "LevelsPercentProgressText"})
        if (auto f = label_is(world, name, row.percent, "the campaign's progress")) return f;
    return std::nullopt;
}

const char* on_off(bool on) { return on ? "ON" : "OFF"; }

std::optional<std::string> settings_labels(const World& world) {
    Store& store = world.store();
    if (auto f = label_is(world, "MusicState", on_off(keys::read(store, keys::isMusicOff) == 0), "the stored music choice"))
        return f;
    if (auto f = label_is(world, "SoundState", on_off(keys::read(store, keys::isSoundOff) == 0), "the stored sound choice"))
        return f;
    if (auto f = label_is(world, "VibrationState", on_off(keys::read(store, keys::isVibrationOff) == 0),
                          "the stored vibration choice"))
        return f;
    // 1 is manual fire; anything else (never set included) is autofire.
    if (auto f = label_is(world, "AutofireState", on_off(keys::read(store, keys::AutoFire) != 1), "the stored autofire choice"))
        return f;
    float s = keys::read(store, keys::Sensitivity);
    if (s > 0.0f) {
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", s);
        if (auto f = label_is(world, "SensitivityValue", text, "the stored sensitivity")) return f;
    }
    return std::nullopt;
}

std::optional<std::string> store_ranges(const World& world) {
    Store& store = world.store();
    int coins = keys::read(store, keys::TotalGoldValue);
    if (coins < 0) return "the stored coin balance is " + std::to_string(coins);
    for (int n = 1; n <= game::kLevelCount; ++n) {
        int v = keys::read(store, keys::complete(n));
        if (v != 0 && v != 1) return "\"complete" + std::to_string(n) + "\" holds " + std::to_string(v);
    }
    int weapon = keys::read(store, keys::SelectedWeapon);
    if (weapon < 0 || weapon >= fw::kShopWeaponCount) return "the selected weapon is " + std::to_string(weapon);
    if (keys::read(store, keys::HasWeaponNumber(weapon)) != 1)
        return "the selected weapon " + std::to_string(weapon) + " is not owned";
    float s = keys::read(store, keys::Sensitivity);
    if (!(s == 0.0f || (s >= kSensitivityMin && s <= kSensitivityMax)))
        return "the stored sensitivity " + std::to_string(s) + " is outside the slider's range";
    return std::nullopt;
}

std::optional<std::string> time_scale(const World& world) {
    float scale = world.time().scale;
    if (scale == 1.0f) return std::nullopt;
    if (scale != 0.0f) return "the time scale is " + std::to_string(scale);
    // Time stands still only where play is paused: the pause panel, a lost or won mission.
    GameController* gc = GameController::instance.get();
    bool paused = gc && gc->active_and_enabled() &&
                  ((gc->GamePausePanel && gc->GamePausePanel->shown()) || GameController::isGameover ||
                   GameController::isLevelComplete);
    if (paused) return std::nullopt;
    return std::string("the time scale is 0 on a screen that does not pause (scene ") +
           std::to_string(world.scene_index()) + ")";
}

std::optional<std::string> log_errors(std::uint64_t& errors_seen, std::uint64_t& warnings, bool& known) {
    log::Tally t = log::tally();
    // Errors before the first check (a test's own setup) are not this walk's.
    if (!known) {
        errors_seen = t.errors;
        known = true;
    }
    warnings = t.warnings;
    if (t.errors == errors_seen) return std::nullopt;
    errors_seen = t.errors;
    return "an error was logged: " + t.last_error;
}

}  // namespace

ScreenControls screen_controls(const World& world) {
    ScreenControls out;
    const auto* ui = world.system<UiSystem>();
    if (!ui) return out;
    Rect screen = ui_screen();
    for (Object* o : ui_draw_order(world)) {
        auto kind = control_kind(*o);
        if (!kind) continue;
        Rect r = rect_of(*o);
        if (r.w < 1.0f || r.h < 1.0f) continue;
        glm::vec2 c = r.center();
        // Cards scrolled out of their list are hidden by the list, not lost.
        bool scrolled_out = false;
        for (const Object* p = o->parent(); p && !scrolled_out; p = p->parent())
            if (p->get<ScrollView>() && !rect_of(*p).contains(c)) scrolled_out = true;
        if (scrolled_out) continue;
        if (!screen.contains(c)) {
            out.off_screen.push_back(describe(*o));
            continue;
        }
        // What the game itself puts over the control, and what a banner puts over that.
        auto own = [&](const Object* hit) { return hit == o || (*kind == Control::Kind::Scroll && is_descendant(hit, o)); };
        bool overlay = is_overlay(*o);
        auto under_banners = [&](glm::vec2 p) { return overlay ? ui->hit(world, p) : ui->hit(world, p, is_overlay); };
        Object* top = under_banners(c);
        if (!own(top)) {
            // Behind a dialog it is out of play, whatever lies over the dialog.
            if (auto why = cover_fault(*o, r, top)) out.covered.push_back(*why);
            continue;
        }
        // A tap anywhere on the control must reach it: a banner or another control over part of it
        // takes the taps there.
        std::optional<std::string> covered;
        for (glm::vec2 f : {glm::vec2(0.5f, 0.5f), glm::vec2(0.2f, 0.2f), glm::vec2(0.8f, 0.2f), glm::vec2(0.2f, 0.8f),
                            glm::vec2(0.8f, 0.8f)}) {
            glm::vec2 p(r.x + r.w * f.x, r.y + r.h * f.y);
            Object* at = ui->hit(world, p);
            if (at && !overlay && is_overlay(*at) && own(under_banners(p))) {
                covered = describe(*o) + (f == glm::vec2(0.5f) ? " is covered by the banner " : " is partly covered by the banner ") +
                          describe(*at);
                break;
            }
            if (at && !own(at) && control_kind(*at) && !is_descendant(o, at)) {
                covered = describe(*o) + " is partly covered by " + describe(*at);
                break;
            }
        }
        if (covered) out.covered.push_back(*covered);
        else out.pressable.push_back({o, r, *kind});
    }
    return out;
}

const Object& panel_of(const Object& o) {
    const Object* p = &o;
    while (p->parent() && p->parent()->parent() && !p->parent()->get<Canvas>()) p = p->parent();
    return *p;
}

std::string control_key(const Object& o) {
    const Object& panel = panel_of(o);
    return &panel == &o ? o.name() : panel.name() + "/" + o.name();
}

std::string screen_name(const World& world, const ScreenControls& controls) {
    std::set<std::string> panels;
    for (const Control& c : controls.pressable) panels.insert(panel_of(*c.object).name());
    std::string name = "scene " + std::to_string(world.scene_index());
    for (const std::string& p : panels) name += (p == *panels.begin() ? ": " : " + ") + p;
    return name;
}

std::optional<std::string> Invariants::mission_start(World& world) {
    GameController* gc = GameController::instance.get();
    if (!gc || !gc->active_and_enabled() || mission_.get() == gc) return std::nullopt;
    mission_.reset(gc);
    ++missions_;
    if (gc->isTDM) {
        if (gc->envSelectedIndex != 0 && gc->envSelectedIndex != 1)
            return "a team deathmatch started in environment " + std::to_string(gc->envSelectedIndex);
        return std::nullopt;
    }
    int soldiers = 0;
    world.for_each_component<game::CharacterDamage>([&](game::CharacterDamage&) { ++soldiers; });
    bool practice = keys::read(world.store(), keys::LastLevel) == game::kPracticeMission;
    std::string what = practice ? "a practice" : "level " + std::to_string(gc->level);
    if (!practice && (gc->level < 1 || gc->level > game::kLevelCount))
        return "a classic mission started as level " + std::to_string(gc->level);
    if (soldiers == 0) return what + " started with no soldiers";
    if (!practice && gc->Objective.empty()) return what + " started with no objective";
    return std::nullopt;
}

std::optional<std::string> Invariants::way_on(World& world, const ScreenControls& controls) {
    bool in_play = GameController::instance.get() && !GameController::isGameover && !GameController::isLevelComplete;
    bool way = !controls.pressable.empty() || in_play || full_screen_ad(world);
    double now = world.time().unscaled_time;
    if (way) {
        stuck_since_ = -1.0;
        return std::nullopt;
    }
    if (stuck_since_ < 0.0) stuck_since_ = now;
    if (now - stuck_since_ < kStuckSeconds) return std::nullopt;
    return "no way on: nothing to press in scene " + std::to_string(world.scene_index()) + " for " +
           std::to_string(static_cast<int>(now - stuck_since_)) + " s";
}

const std::vector<std::string>& Invariants::rule_names() {
    static const std::vector<std::string> names = {"log", "mission", "store", "time", "labels", "cover", "way"};
    return names;
}

std::optional<std::string> Invariants::check(World& world) {
    auto broken = [](const char* rule, std::optional<std::string> f) {
        if (f) f = std::string(rule) + ": " + *f;
        return f;
    };
    auto on = [&](const char* rule) { return !skipped.count(rule); };
    if (auto f = log_errors(errors_seen_, warnings_, errors_known_); f && on("log")) return broken("log", f);
    if (!world.has_store()) return std::nullopt;
    // A scene that has just loaded shows its first frame only after its set-up runs.
    if (world.scene_unstarted()) return std::nullopt;
    if (auto f = mission_start(world); f && on("mission")) return broken("mission", f);
    if (auto f = store_ranges(world); f && on("store")) return broken("store", f);
    if (auto f = time_scale(world); f && on("time")) return broken("time", f);
    if (on("labels")) {
        if (auto f = coin_labels(world)) return broken("labels", f);
        if (auto f = progress_labels(world)) return broken("labels", f);
        if (auto f = settings_labels(world)) return broken("labels", f);
    }
    ScreenControls controls = screen_controls(world);
    // A full-screen ad covers everything by design; its close button, or its end, is the way on.
    if (!full_screen_ad(world) && on("cover")) {
        if (!controls.covered.empty()) return broken("cover", controls.covered.front());
        if (!controls.off_screen.empty()) return broken("cover", controls.off_screen.front() + " lies outside the screen");
    }
    if (auto f = way_on(world, controls); f && on("way")) return broken("way", f);
    return std::nullopt;
}

void install_check_command() {
    // "skip": rule names left out from here on, as the walk that saved the script left them out.
    session::Registry::instance().add_command("check", {{"skip"}, [](session::CommandContext& c) {
        auto& rules = c.world.cache<Invariants>();
        if (c.command.contains("skip")) {
            const auto& skip = c.command["skip"];
            if (!skip.is_array()) throw session::ScriptError("\"skip\" must be a list of rule names");
            std::set<std::string> names;
            for (const auto& n : skip) {
                const auto& known = Invariants::rule_names();
                if (!n.is_string() || std::find(known.begin(), known.end(), n.get<std::string>()) == known.end())
                    throw session::ScriptError("\"skip\" names a rule that does not exist");
                names.insert(n.get<std::string>());
            }
            rules.skipped = names;
        }
        if (auto f = rules.check(c.world)) throw session::InvariantBroken(*f);
    }});
}

}  // namespace sp::explore
