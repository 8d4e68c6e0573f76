#pragma once
// Navigation meshes already built, keyed by their input: kept in the process (every level is
// played in the same arena, so a mission load after the first reuses the first load's build) and,
// once a folder is given, on disk, so a process's first load reads the mesh an earlier run built.
// A mesh on disk is a file named after its input's key, written whole under a temporary name and
// renamed into place, so runs side by side never read half a file; a changed input has another
// key (a rebuild), and a file that does not read back whole is ignored with a warning.
// The build bakes every shipped scene's mesh into folders read before the cache folder (and never
// written), so even a first run on a fresh data folder builds none.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/nav/nav_mesh_builder.h"

namespace sp {

// The mesh for this input: a copy of an earlier build of the same geometry and settings, else a
// fresh build (kept for next time). Null, with the reason in `error`, as build_nav_mesh.
NavMeshPtr cached_nav_mesh(const NavGeometry& geometry, const NavBuildSettings& settings, std::string& error);

// Where built meshes are kept on disk (created on the first write); empty keeps them in the
// process only.
void set_nav_mesh_cache_dir(const std::filesystem::path& dir);
std::filesystem::path nav_mesh_cache_dir();
// Folders of meshes baked with the build, looked in (in order) before the cache folder.
void set_baked_nav_mesh_dirs(std::vector<std::filesystem::path> dirs);
const std::vector<std::filesystem::path>& baked_nav_mesh_dirs();
// Baking: every mesh asked for is built afresh (nothing read from disk) and written into `dir`;
// the keys asked for are collected. An empty `dir` ends baking.
void bake_nav_meshes_into(const std::filesystem::path& dir);
const std::vector<std::uint64_t>& nav_mesh_keys_baked();
// The key an input is filed under: the same for the same geometry and settings, run after run.
std::uint64_t nav_mesh_key(const NavGeometry& geometry, const NavBuildSettings& settings);
// The file that holds the mesh of this key in `dir`.
std::filesystem::path nav_mesh_cache_file(const std::filesystem::path& dir, std::uint64_t key);

// Forgets every build kept in the process (benchmarks time a first load with it); files stay.
void clear_nav_mesh_cache();
// Meshes this process has built rather than found (tests see a cache hit by it).
int nav_mesh_builds();

}  // namespace sp
