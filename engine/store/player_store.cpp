/*
 * Tries the SQLite file first and otherwise builds a memory store, so the caller never gets null.
 */
#include "engine/store/player_store.h"

#include "engine/core/log.h"
#include "engine/store/data_dir.h"
#include "engine/store/sqlite_store.h"

namespace sp {

std::unique_ptr<Store> open_player_store(const std::filesystem::path& dir) {
    if (ensure_data_dir(dir))
        if (auto store = SqliteStore::open(dir / kStoreFileName)) return store;
    // Reached when the directory fails or the open returns null.
    log::error("store: keeping preferences in memory for this run; nothing will be saved");
    return std::make_unique<MemoryStore>();
}

}  // namespace sp
