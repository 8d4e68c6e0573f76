// One store write on the player's file, as a kill makes it ("TotalKilledEnemy"): what the frame
// that makes it pays. The sync to disk happens on the store's own thread.
//   StoreWriteOnTheFrame      writes back to back (the background sync lags behind)
//   StoreWriteBetweenSyncs    writes far enough apart that the background sync has caught up
//                             before each one, as kills come in play

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/store/sqlite_store.h"

namespace {

std::filesystem::path scratch_dir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sp-bench-XXXXXX").string();
    return mkdtemp(pattern.data());
}

void StoreWriteOnTheFrame(benchmark::State& state) {
    std::filesystem::path dir = scratch_dir();
    {
        auto store = sp::SqliteStore::open(dir / "prefs.db");
        int kills = 0;
        for (auto _ : state) store->set_int("TotalKilledEnemy", ++kills);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(StoreWriteOnTheFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void StoreWriteBetweenSyncs(benchmark::State& state) {
    std::filesystem::path dir = scratch_dir();
    {
        auto store = sp::SqliteStore::open(dir / "prefs.db");
        store->set_int("TotalGoldValue", 5000);
        int kills = 0;
        for (auto _ : state) {
            state.PauseTiming();
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            state.ResumeTiming();
            store->set_int("TotalKilledEnemy", ++kills);
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(StoreWriteBetweenSyncs)->Unit(benchmark::kMicrosecond)->Iterations(24);

}  // namespace
