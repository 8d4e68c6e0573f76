// One store write on the player's file, as a kill makes it ("TotalKilledEnemy"): what the frame
// that makes it pays. The write updates the values in memory and copies one record into the
// journal mapped beside the file; the store's background writer syncs the journal, commits the
// records to SQLite and folds the log, on its own thread.
//   StoreWriteOnTheFrame      writes back to back: the journal fills faster than the background
//                             writer empties it, so the figure includes the writes that wait for room
//                             (a storm far beyond play; pinned to one core, it also holds the writer's work)
//   StoreWriteBetweenSyncs    writes a quarter second apart, the background writer done with each
//                             before the next, as kills come in play (wall time of the write alone);
//                             each starts with cold caches, which alone cost microseconds here
//   MemoryStoreWriteBetweenSyncs  the same writes on the in-memory store: the floor for the one above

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
        const std::string key = "TotalKilledEnemy";
        int kills = 0;
        for (auto _ : state) store->set_int(key, ++kills);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(StoreWriteOnTheFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Writes `store` a quarter second apart; each write is timed on its own (the pause around it
// would cost more than the write).
void write_between_pauses(benchmark::State& state, sp::Store& store) {
    store.set_int("TotalGoldValue", 5000);
    const std::string key = "TotalKilledEnemy";
    int kills = 0;
    for (auto _ : state) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        const auto t0 = std::chrono::steady_clock::now();
        store.set_int(key, ++kills);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
}

void StoreWriteBetweenSyncs(benchmark::State& state) {
    std::filesystem::path dir = scratch_dir();
    {
        auto store = sp::SqliteStore::open(dir / "prefs.db");
        write_between_pauses(state, *store);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(StoreWriteBetweenSyncs)->Unit(benchmark::kMicrosecond)->Iterations(24)->UseManualTime();

void MemoryStoreWriteBetweenSyncs(benchmark::State& state) {
    sp::MemoryStore store;
    write_between_pauses(state, store);
}
BENCHMARK(MemoryStoreWriteBetweenSyncs)->Unit(benchmark::kMicrosecond)->Iterations(24)->UseManualTime();

}  // namespace
