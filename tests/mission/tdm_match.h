#pragma once
// A headless team deathmatch, started as the menu hands it over, with helpers to spawn the
// player, add soldiers and shoot as the player.

#include <string>

#include "combat/install.h"
#include "combat/tdm/tdm_soldiers.h"
#include "content/mission_scene.h"
#include "engine/ui/widgets.h"
#include "framework/player_hit.h"
#include "mission/CountDownTimer.h"
#include "mission/GameController.h"
#include "mission/mission_start.h"
#include "tests/support/test_world.h"

namespace sp::game::testing {

struct TdmMatch : sp::testing::TestWorld {
    explicit TdmMatch(int env = 0, int autoFire = 1) {
        install_combat();
        content::register_mission_scene();
        world->store().set_int("AutoFire", autoFire);
        start_mission(*world, MissionChoice::team_deathmatch(env));
        step();
    }
    GameController& gc() { return *GameController::instance; }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            world->input().begin_frame();
            world->step(dt);
        }
    }
    void run_for(double s) {
        double until = world->time().time + s;
        while (world->time().time + 1e-6 < until) step();
    }
    // The start control, then the 3 s until the soldiers are in play.
    void spawn() {
        Object* start = world->find_any("StartMatchBtn");
        if (!start || !start->get<Button>()->click()) throw std::runtime_error("no start control");
        run_for(3.1);
    }
    int count_named(const std::string& name) { return static_cast<int>(world->find_all_named(name, false).size()); }
    // A soldier of one side added to the match's soldiers, far from the fight.
    Object& squad_soldier(bool enemy, int id = 0) {
        Object& s = build_squad_soldier(*world, enemy ? squad_enemy_template(id) : kSquadMateTemplate, enemy, id,
                                        gc().agents.get(), {80.0f + 3.0f * ++added, 0, 80.0f});
        step();
        return s;
    }
    // One of the player's hits on `part`, delivered as a weapon's would be.
    void shoot(Object& part, float damage) {
        fw::Hit h;
        h.damage = damage;
        h.isPlayer = true;
        h.object = &part;
        h.point = part.position();
        fw::dispatch_player_hit(gc().player.get(), h);
    }
    static bool logged_line(const std::string& fragment) {
        for (auto& l : log::peek_lines())
            if (l.find(fragment) != std::string::npos) return true;
        return false;
    }
    int events_named(const std::string& name) {
        int n = 0;
        for (auto& e : world->analytics().events()) n += e.name == name && e.service == "custom";
        return n;
    }
    int added = 0;
};

}  // namespace sp::game::testing
