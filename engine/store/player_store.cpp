/*
 * Tries the SQLite store first and otherwise builds a memory store from what a read-only load
 * yields, so the caller gets a store either way.
 */
#include "engine/store/player_store.h"

#include "engine/core/log.h"
#include "engine/store/data_dir.h"
#include "engine/store/sqlite_file.h"
#include "engine/store/sqlite_store.h"
#include "engine/store/value_table.h"

namespace sp {

std::unique_ptr<Store> open_player_store(const std::filesystem::path& dir) {
    // A null store falls through to the fallback just as a failed directory does.
    if (ensure_data_dir(dir))
        if (auto store = SqliteStore::open(dir / kStoreFileName)) return store;
    const std::filesystem::path file = dir / kStoreFileName;
    auto values = std::make_unique<ValueTable>(" in '" + file.string() + "'");
    // With an empty dir, `file` is a bare relative name, so loading it would search the working
    // directory.
    const bool read = !dir.empty() && store_file::read_only_load(file, *values);
    // Each text completes "could not ..." below, so it starts with a verb.
    const std::string failure = dir.empty() ? "find a data directory (neither $XDG_DATA_HOME nor $HOME is set)"
                                            : "open '" + file.string() + "' for writing";
    log::error("store: {}preferences are kept in memory for this run; progress will not be saved",
               read ? "showing what '" + file.string() + "' holds, but " : "");
    return std::make_unique<UnsavedStore>(std::move(values), "could not " + failure);
}

}  // namespace sp
