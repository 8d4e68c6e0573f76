#pragma once
// The generated meshes on the GPU, uploaded once per kind on first use.

#include <array>
#include <vector>

#include "engine/graphics/mesh_builder.h"
#include "engine/render/gl.h"

namespace sp {

// Attribute slots 4 to 10 carry each instance's matrix columns, colours and surface.
inline constexpr GLuint kFirstInstanceAttribute = 4;
inline constexpr GLuint kInstanceAttributes = 7;

struct GpuPart {
    GLuint vao = 0, vbo = 0;
    GLsizei count = 0;
    glm::vec3 pivot{0.0f};
    glm::vec3 spin_axis{0.0f, 1.0f, 0.0f};
    float spin_degrees_per_second = 0.0f;
};

class MeshCache {
public:
    ~MeshCache() { release(); }
    const std::vector<GpuPart>& parts(MeshKind kind, MeshDetail detail = MeshDetail::Full);
    // How far the kind reaches from its origin (spinning parts at any angle), for culling.
    float radius(MeshKind kind) {
        parts(kind);
        return radius_[static_cast<int>(kind)];
    }
    void release();

private:
    static constexpr int kDetails = 2;
    static int slot(MeshKind kind, MeshDetail detail) { return static_cast<int>(kind) * kDetails + static_cast<int>(detail); }
    std::array<std::vector<GpuPart>, kMeshKindCount * kDetails> uploaded_;
    std::array<bool, kMeshKindCount * kDetails> ready_{};
    std::array<float, kMeshKindCount> radius_{};
};

}  // namespace sp
