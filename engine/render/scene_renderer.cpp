#include "engine/render/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/effects.h"
#include "engine/graphics/lighting.h"
#include "engine/graphics/mesh_renderer.h"

namespace sp {

namespace {

const char* kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec3 a_color;
layout(location = 3) in float a_slot;
uniform mat4 u_model;
uniform mat4 u_view_proj;
uniform mat3 u_normal_matrix;
uniform vec4 u_main;
uniform vec4 u_accent;
out vec3 v_normal;
out vec3 v_color;
out vec3 v_world;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_normal = u_normal_matrix * a_normal;
    vec3 tint = a_slot < 0.5 ? u_main.rgb : (a_slot < 1.5 ? u_accent.rgb : vec3(1.0));
    v_color = a_color * tint;
    gl_Position = u_view_proj * world;
}
)";

const char* kMeshFragment = R"(
in vec3 v_normal;
in vec3 v_color;
in vec3 v_world;
uniform vec3 u_light_dir;
uniform vec3 u_sun;
uniform vec3 u_ambient;
uniform vec3 u_camera;
uniform vec3 u_fog_color;
uniform vec2 u_fog;
uniform float u_alpha;
uniform float u_glow;
out vec4 frag_color;
void main() {
    vec3 n = normalize(v_normal);
    float diffuse = max(dot(n, -u_light_dir), 0.0);
    // Faces turned up catch a little more sky than faces turned down.
    float sky = 0.9 + 0.1 * n.y;
    vec3 lit = v_color * (u_ambient * sky + u_sun * diffuse);
    vec3 c = mix(lit, v_color, u_glow);
    float d = length(v_world - u_camera);
    float f = clamp((d - u_fog.x) / max(u_fog.y - u_fog.x, 1.0), 0.0, 1.0);
    frag_color = vec4(mix(c, u_fog_color, f), u_alpha);
}
)";

const char* kSkyVertex = R"(
uniform mat4 u_inv_view_proj;
out vec3 v_dir;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far_point = u_inv_view_proj * vec4(p, 1.0, 1.0);
    vec4 near_point = u_inv_view_proj * vec4(p, -1.0, 1.0);
    v_dir = far_point.xyz / far_point.w - near_point.xyz / near_point.w;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* kSkyFragment = R"(
in vec3 v_dir;
uniform vec3 u_top;
uniform vec3 u_horizon;
uniform vec3 u_to_sun;
out vec4 frag_color;
void main() {
    vec3 d = normalize(v_dir);
    vec3 c = mix(u_horizon, u_top, smoothstep(0.0, 0.55, d.y));
    float s = max(dot(d, u_to_sun), 0.0);
    c += vec3(1.0, 0.95, 0.85) * pow(s, 48.0) * 0.3;
    frag_color = vec4(c, 1.0);
}
)";

const char* kFxVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_shape;
uniform mat4 u_view_proj;
out vec2 v_uv;
out vec4 v_color;
out float v_shape;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_shape = a_shape;
    gl_Position = u_view_proj * vec4(a_position, 1.0);
}
)";

// Shapes: 0 a soft puff, 1 a flash with a bright cross, 2 a line soft at its sides.
const char* kFxFragment = R"(
in vec2 v_uv;
in vec4 v_color;
in float v_shape;
out vec4 frag_color;
void main() {
    vec2 q = v_uv * 2.0 - 1.0;
    float r = length(q);
    float a;
    if (v_shape < 0.5) {
        a = 1.0 - smoothstep(0.45, 1.0, r);
    } else if (v_shape < 1.5) {
        float core = 1.0 - smoothstep(0.15, 0.7, r);
        float cross_x = (1.0 - smoothstep(0.0, 0.18, abs(q.y))) * (1.0 - smoothstep(0.4, 1.0, abs(q.x)));
        float cross_y = (1.0 - smoothstep(0.0, 0.18, abs(q.x))) * (1.0 - smoothstep(0.4, 1.0, abs(q.y)));
        a = max(core, max(cross_x, cross_y));
    } else {
        a = 1.0 - smoothstep(0.2, 1.0, abs(q.y));
    }
    frag_color = vec4(v_color.rgb, v_color.a * a);
}
)";

struct FxVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
    float shape;
};

glm::vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }
glm::vec4 rgba(const Color& c) { return {c.r, c.g, c.b, c.a}; }

void quad(std::vector<FxVertex>& out, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 col, float shape) {
    FxVertex v[4] = {{a, {0, 0}, col, shape}, {b, {1, 0}, col, shape}, {c, {1, 1}, col, shape}, {d, {0, 1}, col, shape}};
    out.insert(out.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
}

}  // namespace

bool SceneRenderer::init() {
    mesh_program_ = gl::build_program("mesh", kMeshVertex, kMeshFragment);
    sky_program_ = gl::build_program("sky", kSkyVertex, kSkyFragment);
    fx_program_ = gl::build_program("effects", kFxVertex, kFxFragment);
    if (!mesh_program_ || !sky_program_ || !fx_program_) return false;
    auto u = [this](const char* n) { return glGetUniformLocation(mesh_program_, n); };
    mu_ = {u("u_model"), u("u_view_proj"), u("u_normal_matrix"), u("u_main"), u("u_accent"), u("u_light_dir"), u("u_sun"),
           u("u_ambient"), u("u_camera"), u("u_fog_color"), u("u_fog"), u("u_alpha"), u("u_glow")};
    sky_inv_ = glGetUniformLocation(sky_program_, "u_inv_view_proj");
    sky_top_ = glGetUniformLocation(sky_program_, "u_top");
    sky_horizon_ = glGetUniformLocation(sky_program_, "u_horizon");
    sky_sun_ = glGetUniformLocation(sky_program_, "u_to_sun");
    fx_view_proj_ = glGetUniformLocation(fx_program_, "u_view_proj");
    glGenVertexArrays(1, &empty_vao_);
    glGenVertexArrays(1, &fx_vao_);
    glGenBuffers(1, &fx_vbo_);
    glBindVertexArray(fx_vao_);
    glBindBuffer(GL_ARRAY_BUFFER, fx_vbo_);
    GLsizei stride = sizeof(FxVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(FxVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(FxVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(FxVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(FxVertex, shape)));
    glBindVertexArray(0);
    return true;
}

void SceneRenderer::release() {
    meshes_.release();
    for (GLuint* p : {&mesh_program_, &sky_program_, &fx_program_})
        if (*p) glDeleteProgram(*p), *p = 0;
    if (fx_vbo_) glDeleteBuffers(1, &fx_vbo_), fx_vbo_ = 0;
    for (GLuint* v : {&empty_vao_, &fx_vao_})
        if (*v) glDeleteVertexArrays(1, v), *v = 0;
}

void SceneRenderer::draw(const World& world, glm::ivec2 size) {
    Camera* cam = main_camera(world);
    if (!cam) {
        glClearColor(0.063f, 0.075f, 0.09f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    // The view fills the screen less the banner strips; the strips behind the banners stay dark.
    glm::ivec2 view_at, view_size;
    {
        Rect v = scene_view_rect();
        glm::vec2 k = glm::vec2(size) / glm::max(ui_window_size(), glm::vec2(1.0f));
        int left = static_cast<int>(std::lround(v.x * k.x)), top = static_cast<int>(std::lround(v.y * k.y));
        view_size = glm::max(glm::ivec2(static_cast<int>(std::lround(v.w * k.x)), static_cast<int>(std::lround(v.h * k.y))),
                             glm::ivec2(1));
        view_at = {left, size.y - top - view_size.y};  // GL counts rows from the bottom
    }
    bool full = view_at == glm::ivec2(0) && view_size == size;
    if (!full) {
        glClearColor(0.063f, 0.075f, 0.09f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        glScissor(view_at.x, view_at.y, view_size.x, view_size.y);
        glViewport(view_at.x, view_at.y, view_size.x, view_size.y);
    }
    glClearColor(cam->sky_horizon.r, cam->sky_horizon.g, cam->sky_horizon.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    float aspect = static_cast<float>(view_size.x) / static_cast<float>(view_size.y);
    glm::mat4 view_proj = cam->projection(aspect) * cam->view();
    glm::vec3 eye = cam->object().position();
    LightingState light = scene_lighting(world);

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(sky_program_);
    glm::mat4 inv = glm::inverse(view_proj);
    glUniformMatrix4fv(sky_inv_, 1, GL_FALSE, glm::value_ptr(inv));
    glUniform3fv(sky_top_, 1, glm::value_ptr(rgb(cam->sky_top)));
    glUniform3fv(sky_horizon_, 1, glm::value_ptr(rgb(cam->sky_horizon)));
    glm::vec3 to_sun = -light.direction;
    glUniform3fv(sky_sun_, 1, glm::value_ptr(to_sun));
    glBindVertexArray(empty_vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);

    glUseProgram(mesh_program_);
    glUniformMatrix4fv(mu_.view_proj, 1, GL_FALSE, glm::value_ptr(view_proj));
    glUniform3fv(mu_.light_dir, 1, glm::value_ptr(light.direction));
    glUniform3fv(mu_.sun, 1, glm::value_ptr(light.sun));
    glUniform3fv(mu_.ambient, 1, glm::value_ptr(light.ambient));
    glUniform3fv(mu_.camera, 1, glm::value_ptr(eye));
    glUniform3fv(mu_.fog_color, 1, glm::value_ptr(rgb(cam->sky_horizon)));
    glUniform2f(mu_.fog, cam->fog_start, cam->fog_end);
    draw_meshes(world, eye);
    draw_effects(world, view_proj, eye, cam->object().right(), cam->object().up());
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    if (!full) {
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, size.x, size.y);
    }
}

void SceneRenderer::draw_meshes(const World& world, const glm::vec3& eye) {
    struct Item {
        glm::mat4 model;
        MeshKind kind;
        Color color, accent;
        float glow;
        float distance;
    };
    std::vector<Item> solid, clear;
    for (MeshRenderer* r : world.find_components<MeshRenderer>()) {
        if (!r->enabled() || !r->visible || r->color.a <= 0.0f) continue;
        Item it{r->object().world_matrix(), r->mesh, r->color, r->accent, 0.0f, glm::length(r->object().position() - eye)};
        (r->color.a < 0.999f ? clear : solid).push_back(it);
    }
    if (const Effects* fx = world.system<Effects>()) {
        double now = world.time().time;
        for (const Effect& e : fx->active()) {
            if (e.kind != EffectKind::Explosion) continue;
            EffectLook look = Effects::look(e, now);
            glm::mat4 m = glm::scale(glm::translate(glm::mat4(1.0f), e.position), glm::vec3(look.size * 2.0f));
            clear.push_back({m, MeshKind::Sphere, look.color, look.color, 0.8f, glm::length(e.position - eye)});
        }
    }
    std::sort(clear.begin(), clear.end(), [](const Item& a, const Item& b) { return a.distance > b.distance; });

    float spin_time = static_cast<float>(world.time().time);
    auto draw_item = [&](const Item& it) {
        glUniform4f(mu_.main, it.color.r, it.color.g, it.color.b, it.color.a);
        glUniform4f(mu_.accent, it.accent.r, it.accent.g, it.accent.b, it.accent.a);
        glUniform1f(mu_.alpha, it.color.a);
        glUniform1f(mu_.glow, it.glow);
        for (const GpuPart& part : meshes_.parts(it.kind)) {
            glm::mat4 m = it.model;
            if (part.spin_degrees_per_second != 0.0f) {
                float angle = glm::radians(std::fmod(part.spin_degrees_per_second * spin_time, 360.0f));
                m = m * glm::translate(glm::mat4(1.0f), part.pivot) * glm::rotate(glm::mat4(1.0f), angle, part.spin_axis) *
                    glm::translate(glm::mat4(1.0f), -part.pivot);
            }
            glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(m)));
            // The view mirrors Z, so outward faces wind clockwise on screen; a mirrored object flips that again.
            glFrontFace(glm::determinant(glm::mat3(m)) < 0.0f ? GL_CCW : GL_CW);
            glUniformMatrix4fv(mu_.model, 1, GL_FALSE, glm::value_ptr(m));
            glUniformMatrix3fv(mu_.normal_matrix, 1, GL_FALSE, glm::value_ptr(normal));
            glBindVertexArray(part.vao);
            glDrawArrays(GL_TRIANGLES, 0, part.count);
        }
    };

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    for (const Item& it : solid) draw_item(it);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const Item& it : clear) draw_item(it);
    glFrontFace(GL_CCW);
}

void SceneRenderer::draw_effects(const World& world, const glm::mat4& view_proj, const glm::vec3& eye, const glm::vec3& right,
                                 const glm::vec3& up) {
    const Effects* fx = world.system<Effects>();
    if (!fx || fx->active().empty()) return;
    double now = world.time().time;
    std::vector<FxVertex> verts;
    for (const Effect& e : fx->active()) {
        EffectLook look = Effects::look(e, now);
        glm::vec4 col = rgba(look.color);
        float h = look.size * 0.5f;
        switch (e.kind) {
            case EffectKind::MuzzleFlash:
            case EffectKind::ImpactPuff: {
                glm::vec3 r = right * h, u = up * h, c = e.position;
                quad(verts, c - r - u, c + r - u, c + r + u, c - r + u, col, e.kind == EffectKind::MuzzleFlash ? 1.0f : 0.0f);
                break;
            }
            case EffectKind::Tracer: {
                glm::vec3 along = e.end - e.position;
                glm::vec3 side = glm::cross(along, eye - e.position);
                if (glm::length(side) < 1e-6f) break;
                side = glm::normalize(side) * h;
                quad(verts, e.position - side, e.end - side, e.end + side, e.position + side, col, 2.0f);
                break;
            }
            case EffectKind::Explosion:  // drawn as a sphere with the meshes
            case EffectKind::HitFlash:   // drawn by the UI over the screen's edges
                break;
        }
    }
    if (verts.empty()) return;
    glUseProgram(fx_program_);
    glUniformMatrix4fv(fx_view_proj_, 1, GL_FALSE, glm::value_ptr(view_proj));
    glBindVertexArray(fx_vao_);
    glBindBuffer(GL_ARRAY_BUFFER, fx_vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(FxVertex)), verts.data(), GL_STREAM_DRAW);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
    glUseProgram(mesh_program_);
}

}  // namespace sp
