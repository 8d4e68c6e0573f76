#pragma once
// The store a run of the game uses: the player's SQLite file in the data directory; when that
// cannot keep writes, whatever of it can still be read, in memory, counted as failed so the
// player is told and the run ends with the failure, and play goes on.

#include <filesystem>
#include <memory>

#include "engine/store/store.h"

namespace sp {

// Creates `dir` when missing and opens its store file; falls back to memory (logged, and failed)
// when either fails.
std::unique_ptr<Store> open_player_store(const std::filesystem::path& dir);

}  // namespace sp
