#pragma once
// Navigation meshes already built in this process, keyed by their input. Every level is played
// in the same arena, so a mission load after the first reuses the first load's build.

#include <string>

#include "engine/nav/nav_mesh_builder.h"

namespace sp {

// The mesh for this input: a copy of an earlier build of the same geometry and settings, else a
// fresh build (kept for next time). Null, with the reason in `error`, as build_nav_mesh.
NavMeshPtr cached_nav_mesh(const NavGeometry& geometry, const NavBuildSettings& settings, std::string& error);

// Forgets every kept build (benchmarks time a first load with it).
void clear_nav_mesh_cache();

}  // namespace sp
