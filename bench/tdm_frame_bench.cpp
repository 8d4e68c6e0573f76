// One frame of a team deathmatch with both squads fighting, beside which the classic level
// frames are measured.

#include <benchmark/benchmark.h>

#include "app/host.h"
#include "app/options.h"
#include "combat/install.h"
#include "content/mission_scene.h"
#include "engine/core/statics.h"
#include "engine/core/world.h"
#include "engine/ui/widgets.h"
#include "mission/mission_start.h"

namespace {

void BM_TeamDeathmatchFrame(benchmark::State& state) {
    sp::Statics::instance().reset_all();
    sp::app::Options options;
    options.memory_store = true;
    auto world = sp::app::make_world(options);
    sp::game::install_combat();
    sp::content::register_mission_scene();
    sp::game::start_mission(*world, sp::game::MissionChoice::team_deathmatch(static_cast<int>(state.range(0))));
    world->step(1.0f / 60.0f);
    if (sp::Object* start = world->find_any("StartMatchBtn")) start->get<sp::Button>()->click();
    // Into the fight: the squads meet some 15 s after the spawn.
    for (int i = 0; i < 60 * 20; ++i) world->step(1.0f / 60.0f);
    for (auto _ : state) {
        world->input().begin_frame();
        world->step(1.0f / 60.0f);
    }
}
BENCHMARK(BM_TeamDeathmatchFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3000)->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
