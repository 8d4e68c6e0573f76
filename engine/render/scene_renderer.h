#pragma once
// Draws the 3D world from the main camera: the sky gradient, every shown mesh renderer lit by the
// scene's sun and ambient light, then the short-lived effects. Without a camera it only clears.

#include <glm/glm.hpp>

#include "engine/render/gl.h"
#include "engine/render/mesh_cache.h"

namespace sp {

class World;

class SceneRenderer {
public:
    ~SceneRenderer() { release(); }
    bool init();
    void release();
    // Draws into the bound target of `size` pixels.
    void draw(const World& world, glm::ivec2 size);

private:
    struct MeshUniforms {
        GLint model, view_proj, normal_matrix, main, accent, light_dir, sun, ambient, camera, fog_color, fog, alpha, glow;
    };
    void draw_meshes(const World& world, const glm::vec3& eye);
    void draw_effects(const World& world, const glm::mat4& view_proj, const glm::vec3& eye, const glm::vec3& right,
                      const glm::vec3& up);

    GLuint mesh_program_ = 0, sky_program_ = 0, fx_program_ = 0;
    GLuint empty_vao_ = 0, fx_vao_ = 0, fx_vbo_ = 0;
    MeshUniforms mu_{};
    GLint sky_inv_ = -1, sky_top_ = -1, sky_horizon_ = -1, sky_sun_ = -1, fx_view_proj_ = -1;
    MeshCache meshes_;
};

}  // namespace sp
