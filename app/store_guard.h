#pragma once
// What a run owes the player's store at its two ends: a claim on the data folder before the store
// opens, and the store's last word before the exit code is chosen.

#include <iosfwd>

#include "app/options.h"
#include "engine/core/world.h"

namespace sp::app {

// The exit code of a second copy of the game on one data folder.
inline constexpr int kExitDataFolderInUse = 5;
// The exit code of a run whose progress could not be saved.
inline constexpr int kExitProgressNotSaved = 3;

// Claims the data folder the options name for this process's life. 0 when it is ours (or the
// run keeps its store in memory); otherwise the message on standard error and, in a window,
// on screen until the player taps it or closes the window, and kExitDataFolderInUse.
int claim_data_folder(const Options& options, bool window, std::ostream& err);

// The run's exit code once the store has settled: a write that could not be saved, even one the
// store's own thread found last, fails a run that otherwise passed, and is said on `err` unless
// the run already ended on it (a scripted session names its line).
int with_store_verdict(World& world, int code, std::ostream& err);

}  // namespace sp::app
