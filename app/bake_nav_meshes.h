#pragma once
// The build step that bakes the navigation mesh of every mission the game ships (each campaign
// level, the practice mission, both team deathmatch environments) into a folder the game reads
// before its cache, so no process, not even the first on a fresh data folder, builds one.

#include <filesystem>
#include <ostream>
#include <vector>

namespace sp::app {

struct Options;

// Loads each mission headless with the options' content and writes its mesh into `dir` under its
// content key; files of meshes no mission asked for are removed. 0 on success, else 1 with the
// reason on `err`.
int bake_nav_meshes(const std::filesystem::path& dir, const Options& options, std::ostream& out, std::ostream& err);

// Where a run looks for baked meshes, in order: the content folder (an installed game and the web
// page keep them beside the tables), then the folder this build baked into.
std::vector<std::filesystem::path> baked_nav_mesh_folders();

}  // namespace sp::app
