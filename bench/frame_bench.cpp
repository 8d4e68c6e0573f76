// What a player's device pays for a mission, headless on one core:
//   Frame/Level18Autopilot   a level 18 frame with the autopilot playing: median and p99 of each
//                            frame's time, heap allocations per frame, multiple of real time
//   Frame/TeamDeathmatch/E   a team deathmatch frame in environment E with both squads fighting
//                            and the autopilot playing: the same figures
//   Frame/Crowd              level 16's arena with 24, 48 and 96 soldiers hunting the player:
//                            the median frame of each and how it grows with the soldier count
//   Frame/WorstOfEachLevel   every level played by the autopilot to its end and 8 s beyond (the
//                            victory, the completion panel, the interstitial): each level's worst
//                            frame, and how many levels have one over 1 ms
//   Frame/KillVsOrdinary     level 18 on the on-disk store: a frame in which a soldier dies
//                            against an ordinary frame (medians and their ratio)
//   Load/MissionFirst        the mission scene load with no navigation mesh built yet (first_ms:
//                            the first of them, which also makes the sounds when run alone)
//   Load/MissionFromDiskCache the same load in a process whose mesh an earlier run left on disk
//   Load/MissionRepeated     the same load once the arena's mesh is built
//   Load/MissionRestart      reloading the mission while one is being played (teardown + build)
//   Process/HeadlessStart    starting the binary headless and quitting at once
//   Process/Level1TimeOver   the binary playing level 1 with no input until its clock runs out
//
//   build/bench/sp_bench --benchmark_filter='Frame|Load|Process'
//
// Targets: frame median 0.10 ms (team deathmatch 0.15 ms), p99 0.3 ms, no allocations, a kill frame at most
// 1.5 ordinary, no frame of a level's play over 1 ms; load 20 ms (first 100 ms), restart
// 25 ms; start 50 ms; level 1 to time-over at least 200 times real time.

#include <benchmark/benchmark.h>

#include "tests/support/headless_world.h"
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "app/autopilot/autopilot.h"
#include "app/autopilot/autopilot_run.h"
#include "app/autopilot/autopilot_tdm.h"
#include "app/host.h"
#include "combat/CharacterDamage.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/statics.h"
#include "engine/nav/nav_mesh_cache.h"
#include "framework/player_controller.h"
#include "framework/soldier_brain.h"
#include "mission/mission_start.h"
#include "tests/support/alloc_counter.h"

namespace sp {
namespace {

using Clock = std::chrono::steady_clock;
using testing::kFrame;

double ms_since(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5))];
}

using testing::fresh_world;
using testing::frame;

// Level 18 loaded, the briefing passed and a few seconds played, so buffers have their size.
std::unique_ptr<World> level_in_play(int level) {
    auto w = fresh_world();
    app::begin_level(*w, level);
    for (int i = 0; i < 600 && !app::Autopilot::of(*w)->started(); ++i) frame(*w);
    for (int i = 0; i < 180; ++i) frame(*w);
    return w;
}

void report_times(benchmark::State& state, const std::vector<double>& ms) {
    state.counters["median_ms"] = percentile(ms, 0.5);
    state.counters["p99_ms"] = percentile(ms, 0.99);
    state.counters["max_ms"] = percentile(ms, 1.0);
}

// Times frames of `w` until the benchmark has its iterations; `refresh` replaces a world whose
// play has ended (outside the timing).
template <class Over, class Fresh>
void time_frames(benchmark::State& state, std::unique_ptr<World>& w, Over over, Fresh fresh) {
    std::vector<double> ms;
    ms.reserve(1 << 16);
    std::uint64_t allocations = 0, frames = 0, allocating_frames = 0, ending_allocations = 0, bullet = 0;
    for (auto _ : state) {
        if (over()) {
            state.PauseTiming();
            w = fresh();
            state.ResumeTiming();
        }
        const std::uint64_t before = testing::allocations(), bullet_before = testing::bullet_allocations();
        const auto t0 = Clock::now();
        frame(*w);
        ms.push_back(ms_since(t0));
        const std::uint64_t made = testing::allocations() - before;
        const std::uint64_t bullet_made = testing::bullet_allocations() - bullet_before;
        // The frame that ends play (a death, a result) is a hand-over to the end screens, not
        // steady play: its allocations are reported on their own.
        if (over()) {
            ending_allocations += made;
            continue;
        }
        allocations += made;
        bullet += bullet_made;
        allocating_frames += made > 0;
        ++frames;
    }
    report_times(state, ms);
    state.counters["ending_frame_allocs"] = static_cast<double>(ending_allocations);
    state.counters["x_realtime"] = kFrame * 1000.0 / percentile(ms, 0.5);
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / frames : 0.0;
    state.counters["allocating_frames"] = static_cast<double>(allocating_frames);
    // Bullet's own allocator, apart (its blocks bypass operator new).
    state.counters["bullet_allocs_per_frame"] = frames ? static_cast<double>(bullet) / frames : 0.0;
}

void Frame_Level18Autopilot(benchmark::State& state) {
    auto w = level_in_play(18);
    time_frames(state, w, [] { return app::level_over(); }, [] { return level_in_play(18); });
}
BENCHMARK(Frame_Level18Autopilot)->Iterations(3000)->Unit(benchmark::kMicrosecond);

// A team deathmatch started from its panel, the autopilot playing, and some 20 s gone so both
// squads have met and are fighting.
std::unique_ptr<World> match_in_play(int env) {
    auto w = fresh_world();
    app::Autopilot::ensure(*w).on = true;
    game::start_mission(*w, game::MissionChoice::team_deathmatch(env));
    for (int i = 0; i < 60 * 20; ++i) frame(*w);
    return w;
}

void Frame_TeamDeathmatch(benchmark::State& state) {
    const int env = static_cast<int>(state.range(0));
    auto w = match_in_play(env);
    time_frames(state, w, app::match_over, [env] { return match_in_play(env); });
}
BENCHMARK(Frame_TeamDeathmatch)->Arg(0)->Arg(1)->Iterations(3000)->Unit(benchmark::kMicrosecond);

// A content folder whose level 16 has `n` soldiers: its own ten again and again, each copy on a
// widening ring around the post it copies. The rest of the content is the game's own.
std::filesystem::path crowd_content(const std::filesystem::path& shipped, int n) {
    const auto dir = std::filesystem::temp_directory_path() / ("sp_bench_crowd_" + std::to_string(getpid()) + "_" + std::to_string(n));
    std::filesystem::create_directories(dir);
    for (const auto& f : std::filesystem::directory_iterator(shipped))
        if (f.is_regular_file()) std::filesystem::copy_file(f.path(), dir / f.path().filename(), std::filesystem::copy_options::overwrite_existing);
    nlohmann::json levels = nlohmann::json::parse(std::ifstream(shipped / "levels.json"));
    nlohmann::json& level16 = levels["levels"][15];
    const nlohmann::json posts = level16["enemies"];
    nlohmann::json crowd = nlohmann::json::array();
    for (int i = 0; i < n; ++i) {
        nlohmann::json s = posts[i % posts.size()];
        const int ring = i / static_cast<int>(posts.size());
        const float angle = 2.4f * static_cast<float>(ring), radius = 1.5f * static_cast<float>(ring);
        s["position"][0] = s["position"][0].get<float>() + radius * std::cos(angle);
        s["position"][2] = s["position"][2].get<float>() + radius * std::sin(angle);
        crowd.push_back(s);
    }
    level16["enemies"] = crowd;
    std::ofstream(dir / "levels.json") << levels.dump();
    return dir;
}

// Level 16 started with `n` soldiers, the autopilot off once past the briefing, the player
// unhurt by anything, every soldier hunting him, and a few seconds played.
std::unique_ptr<World> crowd_in_play(int n) {
    const std::filesystem::path shipped = content_dir();
    const auto dir = crowd_content(shipped, n);
    set_content_dir(dir);
    auto w = fresh_world();
    app::begin_level(*w, 16);
    set_content_dir(shipped);
    std::filesystem::remove_all(dir);
    for (int i = 0; i < 600 && !app::Autopilot::of(*w)->started(); ++i) frame(*w);
    app::Autopilot::of(*w)->on = false;
    if (auto* player = w->find_component<fw::PlayerController>(true)) player->maximumHitPoints = player->hitPoints = 1.0e9f;
    w->for_each_component<fw::SoldierBrain>([](fw::SoldierBrain& b) { b.huntPlayer = true; });
    for (int i = 0; i < 180; ++i) frame(*w);
    return w;
}

// The crowd at three sizes: each one's median frame, and the growth from 48 to 96 soldiers over
// twice that from 24 to 48 (1 when the cost grows linearly with the soldiers).
void Frame_Crowd(benchmark::State& state) {
    std::map<int, double> median;
    for (auto _ : state) {
        for (int n : {24, 48, 96}) {
            state.PauseTiming();
            auto w = crowd_in_play(n);
            state.ResumeTiming();
            std::vector<double> ms;
            ms.reserve(1200);
            for (int i = 0; i < 1200 && !app::level_over(); ++i) {
                const auto t0 = Clock::now();
                frame(*w);
                ms.push_back(ms_since(t0));
            }
            median[n] = percentile(ms, 0.5);
            if (ms.size() < 1200) state.SkipWithError("play ended while the crowd was timed");
            state.PauseTiming();
            w.reset();
            state.ResumeTiming();
        }
    }
    for (auto [n, ms] : median) state.counters["median_ms_" + std::to_string(n)] = ms;
    const double early = median[48] - median[24];
    state.counters["growth_96_over_48"] = early > 0.0 ? (median[96] - median[48]) / (2.0 * early) : 0.0;
}
BENCHMARK(Frame_Crowd)->Iterations(1)->Unit(benchmark::kMillisecond);

// This thread's processor time: on a shared machine a frame's wall time also holds the slices
// other processes took (4 and 8 ms steps), which a worst frame would report instead of the game.
double thread_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1.0e6;
}

// Each level in a fresh process-like world, played by the autopilot from its load to its end and
// on for 8 s (the victory, the completion or game-over panel, the interstitial ad), each frame
// timed in processor time. The first frame after a load starts the scene's components, part of
// the load, and is reported apart.
void Frame_WorstOfEachLevel(benchmark::State& state) {
    std::map<int, double> worst, first;
    for (auto _ : state) {
        for (int level = 1; level <= 18; ++level) {
            state.PauseTiming();
            auto w = fresh_world();
            app::begin_level(*w, level);
            state.ResumeTiming();
            double most = 0.0;
            int after = -1;
            for (int i = 0; i < 60 * 600 && after < 60 * 8; ++i) {
                const double t0 = thread_cpu_ms();
                frame(*w);
                const double ms = thread_cpu_ms() - t0;
                if (i == 0) first[level] = std::max(first[level], ms);
                else most = std::max(most, ms);
                if (after >= 0 || app::level_over()) ++after;
            }
            worst[level] = std::max(worst[level], most);
            state.PauseTiming();
            w.reset();
            state.ResumeTiming();
        }
    }
    int over = 0;
    double all = 0.0, first_all = 0.0;
    for (auto [level, ms] : worst) {
        state.counters[(level < 10 ? "worst_ms_0" : "worst_ms_") + std::to_string(level)] = ms;
        over += ms > 1.0;
        all = std::max(all, ms);
        first_all = std::max(first_all, first[level]);
    }
    state.counters["worst_ms"] = all;
    state.counters["levels_over_1ms"] = over;
    state.counters["first_frame_max_ms"] = first_all;
}
BENCHMARK(Frame_WorstOfEachLevel)->Iterations(1)->Unit(benchmark::kMillisecond);

// Level 18 played to its end with the player's own on-disk store (in a scratch folder), as a
// phone keeps it (/1), or with the store in memory (/0, what the rest of a kill frame costs):
// frames in which a soldier died (the kill tally is written) against the others. The same play
// (the same seed) runs three times, so each of its few kill frames is timed three times.
void Frame_KillVsOrdinary(benchmark::State& state) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("sp_bench_kills_" + std::to_string(getpid()));
    std::vector<double> kill_ms, other_ms;
    other_ms.reserve(1 << 16);
    for (auto _ : state) {
        std::filesystem::remove_all(dir);
        Statics::instance().reset_all();
        log::set_console(false);
        app::Options o;
        o.headless = true;
        o.data_dir = dir.string();
        o.memory_store = state.range(0) == 0;
        auto w = app::make_world(o);
        app::begin_level(*w, 18);
        for (int i = 0; i < 600 && !app::Autopilot::of(*w)->started(); ++i) frame(*w);
        for (int i = 0; i < 180; ++i) frame(*w);
        for (int i = 0; i < 60 * 60 * 6 && !app::level_over(); ++i) {
            const int kills = game::CharacterDamage::EnemyCountForKills;
            const auto t0 = Clock::now();
            frame(*w);
            const double ms = ms_since(t0);
            (game::CharacterDamage::EnemyCountForKills != kills ? kill_ms : other_ms).push_back(ms);
        }
    }
    std::filesystem::remove_all(dir);
    const double kill = percentile(kill_ms, 0.5), other = percentile(other_ms, 0.5);
    state.counters["kill_frames"] = static_cast<double>(kill_ms.size());
    state.counters["kill_median_ms"] = kill;
    state.counters["kill_max_ms"] = percentile(kill_ms, 1.0);
    state.counters["ordinary_median_ms"] = other;
    state.counters["kill_x_ordinary"] = other > 0.0 ? kill / other : 0.0;
}
BENCHMARK(Frame_KillVsOrdinary)->Arg(1)->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond);

// Times one mission load of level 18 into `w` (between frames it happens at once).
double load_ms(World& w) {
    const auto t0 = Clock::now();
    app::begin_level(w, 18);
    return ms_since(t0);
}

// Times mission loads, each into a fresh world (built and torn down outside the timing);
// `without_mesh` empties the navigation mesh cache before each, so every load builds its mesh.
// Times one mission load in each of a fresh world made by `make` per iteration.
void time_fresh_loads(benchmark::State& state, const std::function<std::unique_ptr<World>()>& make) {
    std::vector<double> ms;
    for (auto _ : state) {
        state.PauseTiming();
        auto w = make();
        state.ResumeTiming();
        ms.push_back(load_ms(*w));
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
    report_times(state, ms);
    // Run alone, the first load is the process's first: it also makes the fight's sounds (on
    // worker threads, so given one core it pays for them in full).
    if (!ms.empty()) state.counters["first_ms"] = ms.front();
}

// A process's true first load: the meshes the build baked are there, nothing is kept in the
// process and the cache folder is empty. `mesh_builds` counts the meshes the loads built (none).
void Load_MissionFirst(benchmark::State& state) {
    const int builds = nav_mesh_builds();
    time_fresh_loads(state, [] {
        auto w = fresh_world();
        clear_nav_mesh_cache();
        return w;
    });
    state.counters["mesh_builds"] = nav_mesh_builds() - builds;
}
BENCHMARK(Load_MissionFirst)->Iterations(5)->Unit(benchmark::kMillisecond);

// The same load with no baked mesh and nothing cached: the mesh is built from the scene.
void Load_MissionBuildingMesh(benchmark::State& state) {
    const int builds = nav_mesh_builds();
    time_fresh_loads(state, [] {
        auto w = fresh_world();
        set_baked_nav_mesh_dirs({});
        clear_nav_mesh_cache();
        return w;
    });
    state.counters["mesh_builds"] = nav_mesh_builds() - builds;
}
BENCHMARK(Load_MissionBuildingMesh)->Iterations(5)->Unit(benchmark::kMillisecond);

// A load whose mesh an earlier run left in the cache folder: read from disk, not built.
void Load_MissionFromDiskCache(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / ("sp_bench_navcache_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    auto fresh_with_disk = [&] {
        auto w = fresh_world();
        set_baked_nav_mesh_dirs({});
        set_nav_mesh_cache_dir(dir);
        clear_nav_mesh_cache();
        return w;
    };
    { auto warm = fresh_with_disk(); load_ms(*warm); }
    time_fresh_loads(state, fresh_with_disk);
    set_nav_mesh_cache_dir({});
    std::filesystem::remove_all(dir);
}
BENCHMARK(Load_MissionFromDiskCache)->Iterations(10)->Unit(benchmark::kMillisecond);

void Load_MissionRepeated(benchmark::State& state) {
    { auto warm = fresh_world(); load_ms(*warm); }
    time_fresh_loads(state, fresh_world);
}
BENCHMARK(Load_MissionRepeated)->Iterations(10)->Unit(benchmark::kMillisecond);

void Load_MissionRestart(benchmark::State& state) {
    auto w = level_in_play(18);
    std::vector<double> ms;
    for (auto _ : state) {
        ms.push_back(load_ms(*w));
        state.PauseTiming();
        for (int i = 0; i < 30; ++i) frame(*w);
        state.ResumeTiming();
    }
    report_times(state, ms);
}
BENCHMARK(Load_MissionRestart)->Iterations(10)->Unit(benchmark::kMillisecond);

// Runs the game binary with these arguments (standard output discarded); wall milliseconds.
double run_binary(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::string bin = SP_STRIKEPOINT_BINARY;
    argv.push_back(bin.data());
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto t0 = Clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        if (FILE* null = std::freopen("/dev/null", "w", stdout)) (void)null;
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    double ms = ms_since(t0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1.0;
}

std::string scratch_dir() {
    auto dir = std::filesystem::temp_directory_path() / ("sp_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return dir.string();
}

void Process_HeadlessStart(benchmark::State& state) {
    std::string dir = scratch_dir();
    std::vector<double> ms;
    for (auto _ : state) {
        double t = run_binary({"--headless", "--frames", "0", "--data-dir", dir});
        if (t < 0) state.SkipWithError("the binary failed");
        ms.push_back(t);
    }
    report_times(state, ms);
    std::filesystem::remove_all(dir);
}
BENCHMARK(Process_HeadlessStart)->Iterations(10)->Unit(benchmark::kMillisecond);

void Process_Level1TimeOver(benchmark::State& state) {
    // The briefing's START is the only press; then nobody plays until the clock runs out.
    std::string dir = scratch_dir();
    std::string script = dir + "/level1.jsonl";
    std::ofstream(script) << "{\"do\":\"mission\",\"level\":1}\n{\"do\":\"frames\",\"n\":2}\n"
                             "{\"do\":\"press\",\"name\":\"StartMissionBtn\"}\n{\"do\":\"seconds\",\"s\":120.1}\n"
                             "{\"do\":\"quit\"}\n";
    // A player's very first run: each starts on a fresh data folder (the meshes come baked).
    auto fresh_store = [&] { std::filesystem::remove_all(dir + "/data"); };
    run_binary({"--headless", "--data-dir", dir + "/data", "--script", script});
    std::vector<double> ms;
    for (auto _ : state) {
        fresh_store();
        double t = run_binary({"--headless", "--data-dir", dir + "/data", "--script", script});
        if (t < 0) state.SkipWithError("the binary failed");
        ms.push_back(t);
    }
    report_times(state, ms);
    state.counters["x_realtime"] = 120.1 * 1000.0 / percentile(ms, 0.5);
    std::filesystem::remove_all(dir);
}
BENCHMARK(Process_Level1TimeOver)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sp
