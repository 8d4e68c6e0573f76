#pragma once
// The store a run of the game uses: the player's SQLite file in the data directory, or memory
// when that directory cannot be used, so play goes on.

#include <filesystem>
#include <memory>

#include "engine/store/store.h"

namespace sp {

// Creates `dir` when missing and opens its store file; falls back to memory (logged) when either fails.
std::unique_ptr<Store> open_player_store(const std::filesystem::path& dir);

}  // namespace sp
