#pragma once
// Draws the 3D world from the main camera: the sun's shadow map, the sky, every shown mesh
// renderer lit by the sun (shadowed), the sky's ambient light and the lamps, textured by its
// material and hazed with distance, then the short-lived effects. Meshes of one kind are drawn
// together, one instanced call per part, so the calls grow with the kinds on screen, not the
// objects. Without a camera it only clears.

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/graphics/lighting.h"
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
    // Draw calls the last draw issued: the view's, and the shadow map's.
    int draw_calls() const { return draw_calls_; }
    int shadow_draw_calls() const { return shadow_draw_calls_; }

    // The table's first materials the shaders can tell apart; later ones draw plain.
    static constexpr std::size_t kMaxMaterials = 16;
    // What one mesh part's instance carries to the shaders.
    struct Instance {
        glm::vec4 model[4];
        glm::vec4 main, accent;
        glm::vec4 extra;  // material layer (-1 none), glow, metres per tile, the lamps that reach it (bit mask)
    };
    struct FxVertex {
        glm::vec3 position;
        glm::vec2 uv;
        glm::vec4 color;
        float shape;
    };

private:
    struct MeshUniforms {
        GLint view_proj, light_view_proj, light_dir, sun, ambient, ground, camera, haze, haze_start, haze_density,
            shadow_map, shadow_texel, surface, accent, lamp_pos, lamp_color, lamp_dir;
    };
    struct Drawn {
        std::uint64_t key;   // kind, part, mirroring and lamps: equal keys draw in one call
        std::uint32_t index; // into instances_
        float distance;
    };
    void collect(const World& world, const glm::vec3& eye, const glm::mat4& view_proj, const glm::mat4& light_view_proj,
                 const LightingState& light);
    void upload_instances();
    // Draws `list`'s runs of equal keys, one call each; its instances start at `first`. `lit`:
    // the view's pass, each run with the program and lamps its key asks for.
    void draw_batches(const std::vector<Drawn>& list, std::size_t first, int& calls, bool lit);
    void draw_run(std::uint64_t key, std::size_t first, std::size_t count, bool lit);
    const GpuPart& part_of(std::uint64_t key);
    // Makes the program for `lamps` (bit i for the frame's lamp i) current, its uniforms set.
    void use_mesh_program(unsigned lamps);
    void draw_clear();
    void bind_instances(GLuint vao, std::size_t first);
    glm::mat4 shadow_matrix(const LightingState& light, const glm::vec3& eye, const glm::vec3& look) const;
    void render_shadow_map(const glm::mat4& light_view_proj);
    void ensure_materials(const World& world);
    // The sky behind what the solid meshes left: `view_rot_proj` is the view's rotation only.
    void draw_sky(const LightingState& light, const glm::mat4& view_rot_proj);
    void draw_effects(const World& world, const glm::mat4& view_proj, const glm::vec3& eye, const glm::vec3& right,
                      const glm::vec3& up);

    // Daylight with none to all of the flashes' lamps, night with none to all of its lamps.
    static constexpr int kMeshPrograms = kMaxFlashLamps + 1 + kMaxAllLamps + 1;
    struct SkyUniforms {
        GLint view_rot_proj, top, horizon, sun_frame, sun_color, stars;
    };
    GLuint mesh_programs_[kMeshPrograms] = {0, 0, 0}, depth_program_ = 0, sky_program_ = 0, fx_program_ = 0;
    GLuint fx_vao_ = 0, fx_vbo_ = 0, instance_vbo_ = 0, sky_vao_ = 0, sky_vbo_ = 0;
    int sky_dome_count_ = 0, sky_glow_count_ = 0, sky_star_count_ = 0;
    GLuint shadow_fbo_ = 0, shadow_tex_ = 0, surface_tex_ = 0;
    std::array<glm::vec3, 16> accents_{};
    int shadow_size_ = 0;
    std::uint64_t materials_version_ = ~std::uint64_t{0};
    MeshUniforms mu_[kMeshPrograms]{};
    GLint depth_view_proj_ = -1;
    SkyUniforms sky_u_{};
    GLint fx_view_proj_ = -1;
    MeshCache meshes_;
    std::array<bool, kMeshKindCount> has_coarse_{};
    // Kept between frames so drawing allocates nothing once the scene has been seen.
    std::vector<Instance> instances_;
    std::vector<Drawn> solid_, clear_, casters_;
    std::vector<FxVertex> fx_vertices_;
    std::size_t instance_capacity_ = 0;
    int draw_calls_ = 0, shadow_draw_calls_ = 0;
    // What the frame's programs are given, and which have been given it this frame.
    struct FrameLight {
        const LightingState* light = nullptr;
        glm::mat4 view_proj{1.0f}, light_view_proj{1.0f};
        glm::vec3 eye{0.0f};
    };
    FrameLight frame_;
    std::uint64_t frame_serial_ = 0;
    std::array<std::uint64_t, kMeshPrograms> program_frame_{};
    std::array<unsigned, kMeshPrograms> program_lamps_{};
    int current_program_ = -1;
};

}  // namespace sp
