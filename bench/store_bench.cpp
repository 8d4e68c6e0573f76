// One store write on the player's file, as a kill makes it ("TotalKilledEnemy"): what the frame
// that makes it pays. The sync to disk happens on the store's own thread.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/store/sqlite_store.h"

namespace {

void StoreWriteOnTheFrame(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "sp-bench-XXXXXX").string();
    std::filesystem::path dir = mkdtemp(pattern.data());
    {
        auto store = sp::SqliteStore::open(dir / "prefs.db");
        int kills = 0;
        for (auto _ : state) store->set_int("TotalKilledEnemy", ++kills);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(StoreWriteOnTheFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
