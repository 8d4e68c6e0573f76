/*
 * Uploads a mesh to the GPU the first time it is asked for and hands back the same list of parts
 * afterwards. The kind and detail pick a slot shared by ready_ and uploaded_, and each part gets
 * its own vertex array and buffer. A GL context must be current for a first request and for
 * release(), after which the next request uploads again.
 */
#include "engine/render/mesh_cache.h"

#include <algorithm>
#include <cstddef>

namespace sp {

const std::vector<GpuPart>& MeshCache::parts(MeshKind kind, MeshDetail detail) {
    int k = slot(kind, detail);
    // A flag rather than an emptiness test, so a mesh without parts also counts as uploaded.
    if (ready_[k]) return uploaded_[k];
    float reach = 0.0f;
    for (const MeshPart& part : mesh_data(kind, detail).parts) {
        // A spinning vertex is bounded over a full turn by pivot distance plus arm: pivot (0,2,0)
        // and vertex (1,2,0) give 2 + 1 = 3, though the vertex rests only 2.24 from the origin.
        for (const MeshVertex& v : part.vertices)
            reach = std::max(reach, part.spin_degrees_per_second != 0.0f ? glm::length(part.pivot) + glm::length(v.position - part.pivot)
                                                                         : glm::length(v.position));
        GpuPart g;
        g.count = static_cast<GLsizei>(part.vertices.size());
        g.pivot = part.pivot;
        g.spin_axis = part.spin_axis;
        g.spin_degrees_per_second = part.spin_degrees_per_second;
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(part.vertices.size() * sizeof(MeshVertex)), part.vertices.data(), GL_STATIC_DRAW);
        GLsizei stride = sizeof(MeshVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, color)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, slot)));
        // Per-instance streams (matrix, colours, surface); the renderer points them at each batch.
        for (GLuint a = kFirstInstanceAttribute; a < kFirstInstanceAttribute + kInstanceAttributes; ++a) {
            glEnableVertexAttribArray(a);
            // Advances once per instance instead of once per vertex.
            glVertexAttribDivisor(a, 1);
        }
        uploaded_[k].push_back(g);
    }
    glBindVertexArray(0);
    // The full mesh's reach: the coarse one lies inside it.
    if (detail == MeshDetail::Full) radius_[static_cast<int>(kind)] = reach;
    ready_[k] = true;
    return uploaded_[k];
}

void MeshCache::release() {
    for (auto& list : uploaded_) {
        for (auto& g : list) {
            glDeleteBuffers(1, &g.vbo);
            glDeleteVertexArrays(1, &g.vao);
        }
        list.clear();
    }
    // Must go with the lists: a slot left ready would hand back an empty one.
    ready_.fill(false);
}

}  // namespace sp
