#pragma once
// Generated meshes, built on the CPU once per kind. No GL here: the window back end uploads them,
// and tests check their shape headless.

#include <glm/glm.hpp>
#include <vector>

#include "engine/graphics/mesh_renderer.h"

namespace sp {

// Where a vertex takes its colour from: the renderer's colour, its accent, or the vertex alone.
enum class ColorSlot : int { Main = 0, Accent = 1, Fixed = 2 };

struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec3 color{1.0f};  // multiplies the slot's colour (a shade of it), or is the colour when fixed
    float slot = 0.0f;      // a ColorSlot, as a float for the vertex stream
};

// A rigid piece of a mesh; spinning pieces (rotors) turn about `pivot` along `spin_axis`.
struct MeshPart {
    std::vector<MeshVertex> vertices;  // triangles, counter-clockwise seen from outside
    glm::vec3 pivot{0.0f};
    glm::vec3 spin_axis{0.0f, 1.0f, 0.0f};
    float spin_degrees_per_second = 0.0f;
};

struct MeshData {
    std::vector<MeshPart> parts;
    std::size_t vertex_count() const;
};

// Full for what is seen near; coarse (round shapes with half the slices and stacks, a quarter of
// their vertices) for what is far or only casts a shadow.
enum class MeshDetail { Full, Coarse };

const MeshData& mesh_data(MeshKind kind, MeshDetail detail = MeshDetail::Full);
MeshData build_mesh(MeshKind kind, MeshDetail detail = MeshDetail::Full);

}  // namespace sp
