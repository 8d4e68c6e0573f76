#pragma once
// Where the player's data lives: an explicit directory (--data-dir), else
// $XDG_DATA_HOME/strikepoint, else ~/.local/share/strikepoint.

#include <filesystem>
#include <string>

namespace sp {

inline constexpr const char* kStoreFileName = "prefs.db";

// The rule itself, with the environment passed in. Relative XDG paths are ignored, as the base
// directory convention asks. Empty when no directory can be worked out.
std::filesystem::path resolve_data_dir(const std::string& explicit_dir, const char* xdg_data_home, const char* home);
// The same rule read from this process's environment (the password database stands in for $HOME).
std::filesystem::path data_dir(const std::string& explicit_dir = "");
// Creates the directory and its parents when missing; false, having logged why, when it cannot.
bool ensure_data_dir(const std::filesystem::path& dir);

// One copy of the game per data directory: two would lose and revert each other's writes. The
// directory itself is locked (nothing is written, so a read-only folder can be held too) until
// the process ends; claiming one this process holds already succeeds.
enum class DataDirClaim { Held, InUse, Unlockable };
DataDirClaim claim_data_dir(const std::filesystem::path& dir, std::string& why);
// The message a second copy gives.
std::string data_dir_in_use_message(const std::filesystem::path& dir);

}  // namespace sp
