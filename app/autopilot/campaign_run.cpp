#include "app/autopilot/campaign_run.h"

#include <array>
#include <ostream>

#include "app/autopilot/autopilot.h"
#include "app/options.h"
#include "combat/CharacterDamage.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "framework/weapon_stats.h"
#include "engine/core/world.h"
#include "names/scenes.h"
#include "engine/store/store.h"
#include "engine/ui/widgets.h"
#include "frontend/GunSelectionFromMainMenu.h"
#include "frontend/MainUI.h"
#include "names/store_keys.h"
#include "mission/CountDownTimer.h"
#include "mission/GameController.h"
#include "mission/clock_format.h"

namespace sp::app {

namespace {

constexpr int kLevels = 18;
constexpr int kMenuScene = scenes::Menu.index;
constexpr int kMissionScene = scenes::Mission.index;
constexpr double kMissionLimit = 900.0;  // game seconds; every level's clock is shorter
const std::array<const char*, fw::kShopWeaponCount> kWeaponButtons = {"MP5", "AK47_1", "M16_1", "LMG_1", "SNIPER_1", "LMG_2"};

struct Driver {
    World& world;
    float dt;

    void frame() {
        world.input().begin_frame();
        world.step(dt);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Frames until `done` holds or `seconds` of unscaled time pass; whether it held.
    template <class Done>
    bool until(Done done, double seconds) {
        const double end = world.time().unscaled_time + seconds;
        while (!done()) {
            if (world.time().unscaled_time > end) return false;
            frame();
        }
        return true;
    }
    // A tap on the shown button of that name, as the player's finger would land it.
    bool press(const std::string& name) {
        for (Object* o : world.find_all_named(name, true))
            if (auto* b = o->get<Button>(); b && o->shown() && b->interactable && b->click()) {
                frame();
                return true;
            }
        log::error("campaign: no button \"{}\" to press", name);
        return false;
    }
};

// The shop as a thrifty player uses it: buy the dearest weapon the coins cover, if it beats what
// is owned, then carry the best owned one.
int shop(Driver& d) {
    auto* gs = game::GunSelectionFromMainMenu::instance.get();
    if (!gs) return 0;
    Store& store = d.world.store();
    const auto& weapons = gs->weaponsInfo.weapons;
    auto owned = [&](int i) { return keys::read(store, keys::HasWeaponNumber(i)) == 1; };
    int best = 0;
    for (int i = 0; i < static_cast<int>(weapons.size()); ++i)
        if (owned(i)) best = i;
    for (int i = static_cast<int>(weapons.size()) - 1; i > best; --i) {
        if (weapons[i].price > keys::read(store, keys::TotalGoldValue)) continue;
        if (d.press(kWeaponButtons[i]) && d.press("buyButton") && owned(i)) best = i;
        break;
    }
    d.press(kWeaponButtons[best]);
    return keys::read(store, keys::SelectedWeapon);
}

// Menu to mission: mode, level card, continue, shop, play, and the loading screen.
bool enter_level(Driver& d, int level, int& weapon) {
    if (!d.until([&] { return d.world.scene_index() == kMenuScene && game::MainUI::Instance; }, 30.0)) return false;
    d.frames(2);
    if (!d.press("PlayBtn") || !d.press("ModeBtn")) return false;
    if (!d.press("Levels" + std::to_string(level - 1)) || !d.press("LevelBtn")) return false;
    weapon = shop(d);
    if (!d.press("PlayTheGame")) return false;
    if (!d.until([&] { return d.world.scene_index() == kMissionScene && game::GameController::instance; }, 30.0))
        return false;
    // The mission clears the last one's end flags before its first frame.
    d.frames(2);
    return true;
}

}  // namespace

std::vector<CampaignLevel> play_campaign(World& world, float dt, int max_tries) {
    std::vector<CampaignLevel> results;
    if (!SceneRegistry::instance().by_index(kMenuScene) || !SceneRegistry::instance().by_index(kMissionScene)) {
        log::error("campaign: this build lacks the menu or the mission scene");
        return results;
    }
    Driver d{world, dt};
    Autopilot::ensure(world).on = true;
    world.load_scene(kMenuScene);
    for (int level = 1; level <= kLevels; ++level) {
        CampaignLevel r;
        r.level = level;
        for (int attempt = 0; attempt < max_tries && !r.won; ++attempt) {
            r.retries = attempt;
            if (!enter_level(d, level, r.weapon)) break;
            d.until([] { return game::GameController::isLevelComplete || game::GameController::isGameover; },
                    kMissionLimit);
            r.won = game::GameController::isLevelComplete;
            if (auto* clock = game::CountDownTimer::instance.get()) r.timeLeft = clock->totalTime;
            r.kills = game::CharacterDamage::EnemyCountForKills;
            // Let the reward count up and pay, then go home to the menu.
            d.until([&] { return false; }, 4.0);
            d.press("HomeBtn");
        }
        r.coins = keys::read(world.store(), keys::TotalGoldValue);
        results.push_back(r);
        if (!r.won) break;
    }
    return results;
}

int run_campaign(World& world, const Options& options, std::ostream& out) {
    const auto results = play_campaign(world, options.dt);
    int won = 0, retries = 0;
    for (const auto& r : results) {
        out << "level " << r.level << ": " << (r.won ? "won" : "lost") << ", time left "
            << game::clock_text(r.timeLeft) << ", kills " << r.kills << ", coins " << r.coins << ", weapon "
            << r.weapon << ", retries " << r.retries << "\n";
        won += r.won ? 1 : 0;
        retries += r.retries;
    }
    out << "campaign: " << won << " of " << kLevels << " levels won, " << retries << " retries\n";
    return won == kLevels ? 0 : 1;
}

}  // namespace sp::app
