#pragma once
// Builds a Detour navigation mesh from world-space triangles with Recast.

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

class dtNavMesh;

namespace sp {

struct NavBuildSettings {
    float cell_size = 0.25f;    // metres; raised on large levels to keep the grid bounded
    float cell_height = 0.1f;  // the mesh lies up to about this much above the real floor
    float agent_height = 1.8f;
    float agent_radius = 0.4f;
    float agent_climb = 0.5f;   // highest step an agent walks up
    float max_slope = 45.0f;    // degrees
    int max_grid = 1024;        // cells along the longer side
};

// Three corners per triangle; walkable triangles may be walked on (slope permitting), the others
// only block.
struct NavGeometry {
    std::vector<glm::vec3> corners;
    std::vector<bool> walkable;  // one per triangle
    bool any_walkable() const;
};

struct NavMeshDeleter {
    void operator()(dtNavMesh* m) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

// The packed mesh Detour loads; empty, with the reason in `error`, when there is nothing
// walkable or Recast fails.
std::vector<unsigned char> build_nav_mesh_data(const NavGeometry& geometry, const NavBuildSettings& settings,
                                               std::string& error);

// A mesh from packed data (copied).
NavMeshPtr load_nav_mesh(const std::vector<unsigned char>& data, std::string& error);

// Null, with the reason in `error`, when there is nothing walkable or Recast fails.
NavMeshPtr build_nav_mesh(const NavGeometry& geometry, const NavBuildSettings& settings, std::string& error);

}  // namespace sp
