/*
 * Draws one frame of a world: it gathers visible meshes into per-instance records, uploads them in
 * one buffer and issues instanced draws from runs of that buffer. A sortable 64-bit key carries
 * each record's mesh part, winding, coarseness and lamps, and the same key later picks the vertex
 * array and the shader program. By day the shadow casters are drawn first into a depth map seen
 * from the sun; the view then gets solid meshes, sky, see-through meshes and effect quads in that
 * order. The shader strings, the instance layout and the uniform tables have to agree with one
 * another. init must succeed before draw, and init, draw and release need a current GL context.
 */
#include "engine/render/scene_renderer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/effects.h"
#include "engine/graphics/lighting.h"
#include "engine/graphics/materials.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/sky_dome.h"

namespace sp {

namespace {

// Instance streams: the model matrix's columns, the two colours, the surface.
const char* kInstanceInputs = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec3 a_color;
layout(location = 3) in float a_slot;
layout(location = 4) in vec4 i_m0;
layout(location = 5) in vec4 i_m1;
layout(location = 6) in vec4 i_m2;
layout(location = 7) in vec4 i_m3;
layout(location = 8) in vec4 i_main;
layout(location = 9) in vec4 i_accent;
layout(location = 10) in vec4 i_extra;
)";

// Dividing each matrix column by its squared length gives the normal's scale: a column (2,0,0)
// becomes (0.5,0,0), the inverse of 2, with the rotation kept. A zero-length column would divide
// by zero. a_slot picks the tint: 0 the main colour, 1 the accent, higher values none. i_extra
// holds layer, glow, tile size and lamps; a layer of -1 clamps to entry 0 of u_accent, which the
// fragment shader then leaves unused. A 10 m wide face with 2 m tiles spans five repeats.
const char* kMeshVertex = R"(
uniform mat4 u_view_proj;
uniform mat4 u_light_view_proj;
uniform vec3 u_light_dir;
out vec3 v_normal;
out vec3 v_color;
out vec3 v_world;
out vec4 v_shadow;
out vec2 v_uv;
// One frame per triangle is enough for a bump: flat saves interpolating it per pixel.
flat out vec3 v_tangent;
flat out vec3 v_bitangent;
flat out vec4 v_extra;
flat out float v_alpha;
flat out vec3 v_stain;
#ifdef VERTEX_HAZE
uniform vec3 u_camera;
uniform float u_haze_start;
uniform float u_haze_density;
out float v_haze;
#endif
uniform vec3 u_accent[16];
void main() {
    mat4 m = mat4(i_m0, i_m1, i_m2, i_m3);
    vec4 world = m * vec4(a_position, 1.0);
    // The inverse transpose of a rotation times a scale, without a matrix inverse per vertex.
    mat3 nm = mat3(i_m0.xyz / dot(i_m0.xyz, i_m0.xyz), i_m1.xyz / dot(i_m1.xyz, i_m1.xyz), i_m2.xyz / dot(i_m2.xyz, i_m2.xyz));
    vec3 n = normalize(nm * a_normal);
    v_world = world.xyz;
    v_normal = n;
    vec3 tint = a_slot < 0.5 ? i_main.rgb : (a_slot < 1.5 ? i_accent.rgb : vec3(1.0));
    v_color = a_color * tint;
    v_alpha = i_main.a;
    v_extra = i_extra;
    v_stain = u_accent[int(clamp(i_extra.x, 0.0, 15.0) + 0.5)];
    // The surface is laid on the face's own plane in metres, so it sticks to a moving object and
    // keeps its size on a stretched one; where the object stands shifts it, so copies differ.
    vec3 scale = vec3(length(i_m0.xyz), length(i_m1.xyz), length(i_m2.xyz));
    vec3 p = a_position * scale;
    vec3 an = abs(a_normal);
    vec2 uv;
    vec3 t, b;
    if (an.y >= an.x && an.y >= an.z) { uv = p.xz + i_m3.xz; t = vec3(1, 0, 0); b = vec3(0, 0, 1); }
    else if (an.x >= an.z) { uv = vec2(p.z + i_m3.z, -p.y); t = vec3(0, 0, 1); b = vec3(0, -1, 0); }
    else { uv = vec2(p.x + i_m3.x, -p.y); t = vec3(1, 0, 0); b = vec3(0, -1, 0); }
    v_uv = uv / max(i_extra.z, 0.01);
    v_tangent = normalize(mat3(m) * t);
    v_bitangent = normalize(mat3(m) * b);
    // Pushed out along the normal so a face never shadows itself.
    v_shadow = u_light_view_proj * vec4(world.xyz + n * 0.08, 1.0);
#ifdef VERTEX_HAZE
    float x = max(length(world.xyz - u_camera) - u_haze_start, 0.0) * u_haze_density;
    v_haze = x / (1.0 + x);
#endif
    gl_Position = u_view_proj * world;
}
)";

// The surface texture packs the bump in red and green, brightness in blue (0.5 leaves the colour
// as it is) and the stain's share in alpha. The geometric normal decides whether the sun can reach
// a face, so a bump cannot light one turned away. Shadows fade over the outer twelfth of the map,
// about 10.7 m of a 128 m square. A lamp at half its range gives 1 - 0.25 = 0.75, squared to 0.56.
// Haze with x = 1 covers half the colour.
const char* kMeshFragment = R"(
#ifdef GL_ES
precision highp sampler2DArray;
precision highp sampler2DShadow;
#endif
in vec3 v_normal;
in vec3 v_color;
in vec3 v_world;
in vec4 v_shadow;
in vec2 v_uv;
flat in vec3 v_tangent;
flat in vec3 v_bitangent;
flat in vec4 v_extra;
flat in float v_alpha;
flat in vec3 v_stain;
#ifdef VERTEX_HAZE
in float v_haze;
#endif
uniform vec3 u_light_dir;
uniform vec3 u_sun;
uniform vec3 u_ambient;
uniform vec3 u_ground;
uniform vec3 u_camera;
uniform vec3 u_haze;
uniform float u_haze_start;
uniform float u_haze_density;
uniform sampler2DShadow u_shadow_map;
uniform vec2 u_shadow_texel;
uniform sampler2DArray u_surface;
#if LAMP_COUNT > 0
uniform vec4 u_lamp_pos[LAMP_COUNT];
uniform vec4 u_lamp_color[LAMP_COUNT];
uniform vec3 u_lamp_dir[LAMP_COUNT];
#endif
out vec4 frag_color;

float sunlit(vec4 sc) {
#ifndef SUN_SHADOW
    // By night the moon casts no shadow map: the lamps are the light that matters.
    return 1.0;
#endif
    // The sun's projection is orthographic: no divide by w.
    vec3 p = sc.xyz * 0.5 + 0.5;
    // Fades out toward the edge of the map, so the end of the shadows is never a line.
    vec2 edge = min(p.xy, 1.0 - p.xy);
    float fade = clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0);
    if (fade <= 0.0 || p.z >= 1.0) return 1.0;
    // One filtered tap: the comparison is blended across the four nearest texels, so the edge
    // is a texel soft (about 12 cm) at the cost of a single lookup.
    float s = texture(u_shadow_map, vec3(p.xy, p.z - 0.0004));
    return mix(1.0, s, fade);
}

vec3 lamp(vec4 pos, vec4 color, vec3 dir, vec3 n) {
    vec3 to = pos.xyz - v_world;
    float d2 = max(dot(to, to), 1e-6);
    float inv = inversesqrt(d2);
    float fall = clamp(1.0 - d2 * pos.w, 0.0, 1.0);
    float cone = clamp((dot(-to, dir) * inv - color.w) * 16.0, 0.0, 1.0);
    return color.rgb * (max(dot(n, to), 0.0) * inv * fall * fall * cone);
}

void main() {
    vec3 geometric = normalize(v_normal);
    vec3 n = geometric;
    vec3 albedo = v_color;
    if (v_extra.x > -0.5) {
        vec4 surface = texture(u_surface, vec3(v_uv, v_extra.x));
        albedo = mix(v_color, v_stain, surface.a) * (surface.b * 2.0);
        vec2 bump = surface.rg * 2.0 - 1.0;
        float up = sqrt(max(1.0 - dot(bump, bump), 0.04));
        n = normalize(bump.x * v_tangent + bump.y * v_bitangent + up * geometric);
    }
    float facing = dot(geometric, -u_light_dir);
    float direct = facing > 0.0 ? max(dot(n, -u_light_dir), 0.0) : 0.0;
    float shade = direct > 0.0 ? sunlit(v_shadow) : 0.0;
    vec3 light = mix(u_ground, u_ambient, 0.5 + 0.5 * n.y) + u_sun * direct * shade;
    // The lamps that reach this batch, as many as its program was built for: a software
    // rasteriser runs both sides of every branch, so a lamp a surface does not need must not be
    // in its shader at all. Written out lamp by lamp with fixed indices: such rasterisers run a
    // loop over uniform arrays far slower. One inverse square root a lamp, no divides: pos.w is
    // 1 / range squared, color.w the cone's cosine (-2 all round).
#if LAMP_COUNT > 0
    light += lamp(u_lamp_pos[0], u_lamp_color[0], u_lamp_dir[0], n);
#endif
#if LAMP_COUNT > 1
    light += lamp(u_lamp_pos[1], u_lamp_color[1], u_lamp_dir[1], n);
#endif
#if LAMP_COUNT > 2
    light += lamp(u_lamp_pos[2], u_lamp_color[2], u_lamp_dir[2], n);
#endif
#if LAMP_COUNT > 3
    light += lamp(u_lamp_pos[3], u_lamp_color[3], u_lamp_dir[3], n);
#endif
#if LAMP_COUNT > 4
    light += lamp(u_lamp_pos[4], u_lamp_color[4], u_lamp_dir[4], n);
#endif
#if LAMP_COUNT > 5
    light += lamp(u_lamp_pos[5], u_lamp_color[5], u_lamp_dir[5], n);
#endif
    vec3 c = mix(albedo * light, v_color, v_extra.y);
#ifdef VERTEX_HAZE
    float f = v_haze;
#else
    float d = length(v_world - u_camera);
    // x / (1 + x): haze that thickens with distance like an exponential, for one divide.
    float x = max(d - u_haze_start, 0.0) * u_haze_density;
    float f = x / (1.0 + x);
#endif
    frag_color = vec4(mix(c, u_haze, f), v_alpha);
}
)";

// Uses the same instance matrix as the mesh shader, spin included, so a shadow lines up with the
// object that casts it. The mesh shader alone adds the 0.08 push along the normal, when it looks
// the map up.
const char* kDepthVertex = R"(
uniform mat4 u_light_view_proj;
void main() {
    mat4 m = mat4(i_m0, i_m1, i_m2, i_m3);
    gl_Position = u_light_view_proj * (m * vec4(a_position, 1.0));
}
)";

// Depth only: no colour is written, so the rasteriser has nothing to shade.
const char* kDepthFragment = R"(
void main() {}
)";

// The sky's colours are made per vertex of its mesh (the dome's gradient, the glow's rings
// packed toward the sun, the stars), so each sky pixel costs only an interpolated colour.
const char* kSkyVertex = R"(
layout(location = 0) in vec3 a_dir;
layout(location = 1) in float a_part;
uniform mat4 u_view_rot_proj;
uniform mat3 u_sun_frame;
uniform vec3 u_top;
uniform vec3 u_horizon;
uniform vec3 u_sun_color;
uniform float u_stars;
out vec3 v_color;
void main() {
    vec3 d = a_dir;
    vec3 c;
    if (a_part < 0.5) {
        c = mix(u_horizon, u_top, smoothstep(0.0, SKY_TOP, d.y));
    } else if (a_part < 1.5) {
        // The glow and the disc, s^48 and s^900 of the sun's cosine s: near the sun s^k is close
        // to e^(-k(1 - s)); a glow vertex's z is that cosine.
        float t = 1.0 - d.z;
        c = u_sun_color * (exp2(t * -69.25) * 0.3 + exp2(t * -1298.4) * 1.5);
        d = u_sun_frame * d;
    } else {
        c = vec3(u_stars * smoothstep(0.05, 0.4, d.y));
    }
    v_color = c;
    // At the far plane: drawn after the solid meshes, it shades only the pixels they left.
    gl_Position = (u_view_rot_proj * vec4(d, 1.0)).xyww;
}
)";

// Alpha is 1 and plays no part in the additive glow and star pass: their strength is already in
// the colour, and black adds nothing.
const char* kSkyFragment = R"(
in vec3 v_color;
out vec4 frag_color;
void main() { frag_color = vec4(v_color, 1.0); }
)";

// Corners arrive in world space, already turned to the camera by draw_effects, so no model matrix
// is needed. All six vertices of a quad carry the same shape number, so it comes through
// interpolation unchanged, and the fragment shader compares it with 0.5 and 1.5 instead of testing
// for equality.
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

using FxVertex = SceneRenderer::FxVertex;

glm::vec4 rgba(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// Two triangles, a-b-c and a-c-d, so the corners have to be given in order around the quad. The
// second texture coordinate runs from edge a-b to edge d-c; the line shape fades along it, so a
// tracer must pass its long sides as a-b and d-c.
void quad(std::vector<FxVertex>& out, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 col, float shape) {
    out.push_back({a, {0, 0}, col, shape});
    out.push_back({b, {1, 0}, col, shape});
    out.push_back({c, {1, 1}, col, shape});
    out.push_back({a, {0, 0}, col, shape});
    out.push_back({c, {1, 1}, col, shape});
    out.push_back({d, {0, 1}, col, shape});
}

// The shared inputs must come before the body that reads them. Any defines are put in front of the
// result, so they reach both.
std::string with_inputs(const char* body) { return std::string(kInstanceInputs) + body; }

// Texels along one side of the map. With the following square's 64 m radius, one texel is 128 /
// 1024 = 0.125 m; ensure_materials halves the size, and so doubles the texel, on a device that
// reports a texture limit.
constexpr int kShadowMapSize = 1024;
// A drawn part's key: late (ground and water) above everything, then kind, part and mirroring,
// then the lamps that reach it in the low byte; equal keys draw in one call.
constexpr std::uint64_t kLateKey = std::uint64_t{1} << 40;
// Eight bits hold lamps 0 to 7. A ninth lamp's bit would land on bit 8, the mirroring flag, so the
// lamp limit cannot grow past eight without moving the other fields.
constexpr std::uint64_t kLampBits = 0xff;
// Bit 16 lies between the part (bits 9 to 15) and the kind (from bit 17). A kind's coarse and full
// meshes therefore never share a batch, and a part index has to stay below 128.
constexpr std::uint64_t kCoarseKey = std::uint64_t{1} << 16;
// Beyond this angle across (radians, about 20 pixels of a 720-pixel view) a round shape's coarse
// facets are not seen: a soldier's torso past 14 m, a sandbag past 12 m.
constexpr float kCoarseAngle = 0.025f;
// A box this far across is cut into tiles while lamps are lit, so each tile pays only for the
// lamps that reach it (the sand under one lamp need not be lit by all the others).
constexpr float kTileMetres = 25.0f;
// A limit for each side, so at most 144 tiles a box. Past 300 m the tiles grow instead of
// multiplying: a 600 m side gets 12 tiles of 50 m.
constexpr int kMaxTiles = 12;
// The programs: daylight with up to the flashes' lamps, then night with up to every lamp.
constexpr int kDayPrograms = kMaxFlashLamps + 1;
// Maps a lamp count to an index in mesh_programs_, in the order init builds them: 2 lamps give
// index 2 by day and kDayPrograms + 2 by night. By day the count must not exceed kMaxFlashLamps,
// or the index would fall among the night programs.
int program_for(bool sun_shadows, int lamps) { return sun_shadows ? lamps : kDayPrograms + lamps; }
// The mesh vertex shader writes this limit out as an array of 16 and a clamp to 15, so a change
// here has to be made there too.
constexpr std::size_t kMaxMaterials = SceneRenderer::kMaxMaterials;
// Half the side of the square, in metres, used when the light brings no shadow radius of its own.
constexpr float kFollowShadowRadius = 64.0f;

}  // namespace

bool SceneRenderer::init() {
    std::string mesh_vs = with_inputs(kMeshVertex), depth_vs = with_inputs(kDepthVertex);
    // By night the haze is thin and the ground is cut into tiles, so working it out per vertex
    // looks the same and spares every pixel a root and a divide; by day it stays per pixel.
    std::string night_vs = "#define VERTEX_HAZE\n" + mesh_vs;
    // One program per light a batch can have: sunlit and shadowed by day, lit by its lamps by
    // night, and as many lamps (the shots' flashes, the night's lamps) as reach it.
    static_assert(kMeshPrograms == kDayPrograms + kMaxAllLamps + 1);
    // Day programs come first: k = 0 is sunlit with no lamps, k = kDayPrograms is night with no
    // lamps. program_for relies on this order.
    for (int k = 0; k < kMeshPrograms; ++k) {
        bool day = k < kDayPrograms;
        int lamps = day ? k : k - kDayPrograms;
        // VERTEX_HAZE has to be set in both stages or in neither: the vertex shader writes v_haze
        // and the fragment shader reads it, and a mismatch would fail to link. Day programs get
        // SUN_SHADOW instead, and LAMP_COUNT sizes the lamp arrays.
        std::string fs = std::string(day ? "#define SUN_SHADOW\n" : "#define VERTEX_HAZE\n") + "#define LAMP_COUNT " +
                         std::to_string(lamps) + "\n" + kMeshFragment;
        std::string name = std::string(day ? "sunlit" : "night") + " mesh, " + std::to_string(lamps) + " lamps";
        mesh_programs_[k] = gl::build_program(name.c_str(), (day ? mesh_vs : night_vs).c_str(), fs.c_str());
        if (!mesh_programs_[k]) return false;
    }
    depth_program_ = gl::build_program("shadow", depth_vs.c_str(), kDepthFragment);
    // Spliced in as text, so the shader's gradient follows the C++ constant and needs no second
    // copy of the number.
    std::string sky_vs = "#define SKY_TOP " + std::to_string(kSkyGradientTop) + "\n" + kSkyVertex;
    sky_program_ = gl::build_program("sky", sky_vs.c_str(), kSkyFragment);
    fx_program_ = gl::build_program("effects", kFxVertex, kFxFragment);
    if (!depth_program_ || !sky_program_ || !fx_program_) return false;
    for (int k = 0; k < kMeshPrograms; ++k) {
    GLuint prog = mesh_programs_[k];
    auto u = [prog](const char* n) { return glGetUniformLocation(prog, n); };
    // The order here must match the order of the fields in MeshUniforms, as the values are
    // assigned by position. A uniform that a program does not use, such as the lamps of a program
    // with none, gives -1, and GL ignores writes to location -1, so use_mesh_program can set the
    // shared ones without asking.
    mu_[k] = {u("u_view_proj"),    u("u_light_view_proj"), u("u_light_dir"), u("u_sun"),           u("u_ambient"),
           u("u_ground"),       u("u_camera"),          u("u_haze"),      u("u_haze_start"),    u("u_haze_density"),
           u("u_shadow_map"),   u("u_shadow_texel"),    u("u_surface"),   u("u_accent"),       u("u_lamp_pos"),
           u("u_lamp_color"),   u("u_lamp_dir")};
    }
    depth_view_proj_ = glGetUniformLocation(depth_program_, "u_light_view_proj");
    {
        GLuint prog = sky_program_;
        auto u = [prog](const char* n) { return glGetUniformLocation(prog, n); };
        sky_u_ = {u("u_view_rot_proj"), u("u_top"), u("u_horizon"), u("u_sun_frame"), u("u_sun_color"), u("u_stars")};
    }
    {
        // One buffer holds the three pieces one after another: dome, glow, stars. draw_sky draws
        // them by these counts alone, so the order matters.
        SkyDome dome = build_sky_dome();
        sky_dome_count_ = dome.dome_count, sky_glow_count_ = dome.glow_count, sky_star_count_ = dome.star_count;
        glGenVertexArrays(1, &sky_vao_);
        glGenBuffers(1, &sky_vbo_);
        glBindVertexArray(sky_vao_);
        glBindBuffer(GL_ARRAY_BUFFER, sky_vbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dome.vertices.size() * sizeof(SkyVertex)), dome.vertices.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SkyVertex), reinterpret_cast<void*>(offsetof(SkyVertex, direction)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 1, GL_FLOAT, GL_FALSE, sizeof(SkyVertex), reinterpret_cast<void*>(offsetof(SkyVertex, part)));
        glBindVertexArray(0);
    }
    fx_view_proj_ = glGetUniformLocation(fx_program_, "u_view_proj");
    glGenVertexArrays(1, &fx_vao_);
    glGenBuffers(1, &fx_vbo_);
    glGenBuffers(1, &instance_vbo_);
    glBindVertexArray(fx_vao_);
    // A vertex array remembers the buffer bound at the time of each glVertexAttribPointer call, so
    // the effects buffer has to be bound before the pointers are set. draw_effects later refills
    // the same buffer object, which leaves these pointers valid.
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
    // Every kind on the GPU now, not when a rocket or a gun first shows in the middle of play.
    for (int k = 0; k < kMeshKindCount; ++k) {
        auto kind = static_cast<MeshKind>(k);
        for (MeshDetail d : {MeshDetail::Full, MeshDetail::Coarse}) meshes_.parts(kind, d);
        // Only a kind whose coarse mesh is lighter is worth a batch of its own.
        has_coarse_[static_cast<std::size_t>(k)] =
            mesh_data(kind, MeshDetail::Coarse).vertex_count() < mesh_data(kind, MeshDetail::Full).vertex_count();
    }
    // Starting sizes, not limits: the vectors grow when a frame needs more and keep their capacity
    // when cleared. An effect quad takes six vertices, hence 6 * 512.
    instances_.reserve(4096);
    solid_.reserve(4096);
    clear_.reserve(512);
    fx_vertices_.reserve(6 * 512);
    // Until materials are registered, one blank layer keeps every sampler complete.
    glGenTextures(1, &surface_tex_);
    glBindTexture(GL_TEXTURE_2D_ARRAY, surface_tex_);
    // A neutral texel: 128 / 255 * 2 is about 1.004, so the brightness hardly changes and the bump
    // is almost flat, and an alpha of 0 leaves out the stain.
    std::uint8_t flat[4] = {128, 128, 128, 0};
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, 1, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, flat);
    // GL's default minifying filter wants mipmaps, and without them this single-level texture
    // would be incomplete.
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
    return true;
}

// Each name is set to 0 once deleted, so a second call finds nothing to delete in the members
// handled here. The GL context that made the objects must still be current.
void SceneRenderer::release() {
    meshes_.release();
    for (GLuint& p : mesh_programs_)
        if (p) glDeleteProgram(p), p = 0;
    for (GLuint* p : {&depth_program_, &sky_program_, &fx_program_})
        if (*p) glDeleteProgram(*p), *p = 0;
    for (GLuint* b : {&fx_vbo_, &instance_vbo_, &sky_vbo_})
        if (*b) glDeleteBuffers(1, b), *b = 0;
    for (GLuint* v : {&fx_vao_, &sky_vao_})
        if (*v) glDeleteVertexArrays(1, v), *v = 0;
    for (GLuint* t : {&shadow_tex_, &surface_tex_})
        if (*t) glDeleteTextures(1, t), *t = 0;
    if (shadow_fbo_) glDeleteFramebuffers(1, &shadow_fbo_), shadow_fbo_ = 0;
    // The remembered sizes and version go with the objects. Otherwise, after another init,
    // upload_instances would take the new, empty buffer for a large one and ensure_materials would
    // keep the blank layer.
    instance_capacity_ = 0;
    shadow_size_ = 0;
    materials_version_ = ~std::uint64_t{0};
}

// Rebuilds the surface array when the material library's version has moved on, and costs one
// comparison otherwise. The version is noted before the empty check, so an empty library keeps the
// blank layer until its version changes again.
void SceneRenderer::ensure_materials(const World& world) {
    const MaterialLibrary& lib = MaterialLibrary::shared();
    if (lib.version() == materials_version_) return;
    materials_version_ = lib.version();
    if (lib.all().empty()) return;
    int limit = 0;
    try {
        // If this throws a std::logic_error the limit stays 0, which below means no reported limit
        // and a full-size shadow map. Other exceptions pass through.
        limit = world.device().texture_limit();
    } catch (const std::logic_error&) {
    }
    int size = material_image_size(limit);
    // Materials past the limit get no layer; collect applies the same bound and draws their
    // objects in plain colours.
    GLsizei layers = static_cast<GLsizei>(std::min<std::size_t>(lib.all().size(), kMaxMaterials));
    std::vector<std::uint8_t> pixels;
    // Four bytes a texel: 16 layers of 256 by 256 would take 4 MiB. The widening casts come first,
    // so the product is not worked out in int.
    pixels.reserve(static_cast<std::size_t>(size) * size * 4 * static_cast<std::size_t>(layers));
    for (GLsizei i = 0; i < layers; ++i) {
        const MaterialRecipe& r = lib.all()[static_cast<std::size_t>(i)];
        MaterialImages im = make_material_images(r, size);
        // Layers are appended in library order, so a material's index is also its layer and its
        // place in accents_. Each image must be exactly size * size * 4 bytes, or the layers after
        // it would shift.
        pixels.insert(pixels.end(), im.surface.begin(), im.surface.end());
        accents_[static_cast<std::size_t>(i)] = glm::vec3(r.accent[0], r.accent[1], r.accent[2]);
    }
    glBindTexture(GL_TEXTURE_2D_ARRAY, surface_tex_);
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, size, size, layers, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // The levels have to exist before the mipmap filter below is used, and they must be made again
    // after each upload because glTexImage3D replaces level 0 alone.
    glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
    // Bilinear within the nearest level: half the lookups of blending two levels, hardly seen.
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Texture coordinates come from metres and world position, so they run far outside 0 to 1 and
    // below zero; repeating turns them into tiling.
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
    // A device short of memory gets a smaller shadow map too.
    int shadow = limit > 0 ? kShadowMapSize / 2 : kShadowMapSize;
    // Only the texture goes. The framebuffer is kept, and render_shadow_map attaches a new texture
    // of the new size to it the next time it runs.
    if (shadow != shadow_size_ && shadow_tex_) glDeleteTextures(1, &shadow_tex_), shadow_tex_ = 0;
    shadow_size_ = shadow;
}

namespace {
// The six planes of a clip-space volume, pointing inward, for testing bounding spheres.
struct Frustum {
    glm::vec4 planes[6];
    explicit Frustum(const glm::mat4& m) {
        // glm stores columns, so the transpose makes the matrix's rows available as t[0] to t[3].
        // A point is inside when -w <= x <= w, and likewise for y and z; the left side of that, w
        // + x >= 0, is the plane t[3] + t[0].
        glm::mat4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
        // With unit normals the plane test gives a distance in world units, which can be compared
        // with a sphere's radius.
        for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
    }
    // A sphere is rejected when it lies wholly behind one plane: at -3 from a plane, radius 2 is
    // out and radius 4 stays. Near a corner a sphere just outside may pass, which costs some
    // drawing but never drops a visible object.
    bool sees(glm::vec3 c, float r) const {
        for (const glm::vec4& p : planes)
            if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
        return true;
    }
};

// The lamps whose light can fall on a sphere, bit i for lamp i: inside the lamp's range and,
// for a cone, inside the cone widened by the sphere.
unsigned lamps_reaching(const LightingState& light, glm::vec3 center, float radius) {
    unsigned mask = 0;
    for (int i = 0; i < light.lamp_count; ++i) {
        const Lamp& l = light.lamps[static_cast<std::size_t>(i)];
        glm::vec3 to = center - l.position;
        float d2 = glm::dot(to, to), r = l.range + radius;
        // A lamp of range 10 and a sphere of radius 2 part company at 12 m. Comparing squares
        // saves a root.
        if (d2 >= r * r) continue;
        // A cosine below -1 cannot belong to a real cone; it marks a lamp that shines all round,
        // so the range test alone decides.
        if (l.cone_cos >= -1.0f) {
            float along = glm::dot(to, l.direction);
            // The offset from the cone's axis, by Pythagoras; this needs a unit direction, and the
            // max keeps rounding from giving the root a negative number. With a cone cosine of 0.8
            // (sine 0.6), a centre 10 along and 5 across gives 4 - 6 = -2, inside; 12 across gives
            // 9.6 - 6 = 3.6, so a sphere of radius 1 is skipped.
            float across = std::sqrt(std::max(d2 - along * along, 0.0f));
            float sin_c = std::sqrt(std::max(1.0f - l.cone_cos * l.cone_cos, 0.0f));
            // Distance from the centre to the cone's surface (negative inside); the cone's
            // shader edge is soft a little outside its angle, so it is widened a touch.
            if (across * l.cone_cos - along * sin_c > radius + 0.5f) continue;
        }
        mask |= 1u << i;
    }
    return mask;
}
}  // namespace

// Turns mesh components and explosions into records in instances_, and files each record's index
// in solid_, clear_ or casters_ under its batch key. A solid record seen by both the camera and
// the sun is stored once and listed twice. The three lists leave here sorted, which
// upload_instances and the drawing methods count on.
void SceneRenderer::collect(const World& world, const glm::vec3& eye, const glm::mat4& view_proj, const glm::mat4& light_view_proj,
                            const LightingState& light) {
    instances_.clear();
    solid_.clear();
    clear_.clear();
    casters_.clear();
    // What neither the view nor the sun's map can see costs no vertex work in either pass.
    const Frustum view(view_proj), sun(light_view_proj);
    const std::vector<MaterialRecipe>& materials = MaterialLibrary::shared().all();
    float spin_time = static_cast<float>(world.time().time);
    auto add = [&](const glm::mat4& model, MeshKind kind, const Color& main, const Color& accent, float glow, int material,
                   float distance, bool casts) {
        const std::vector<GpuPart>& parts = meshes_.parts(kind);
        bool see_through = main.a < 0.999f;
        float tile = 1.0f, layer = -1.0f;
        // An index of -1 or one past the layers leaves the layer at -1, which tells the fragment
        // shader to skip the texture and use the plain colour.
        if (material >= 0 && material < static_cast<int>(std::min<std::size_t>(materials.size(), kMaxMaterials))) {
            layer = static_cast<float>(material);
            tile = materials[static_cast<std::size_t>(material)].tile_metres;
        }
        // The mesh's radius times the longest axis scale, so the sphere holds a stretched object
        // whichever way it is turned: radius 1 with scales 1, 4 and 2 reaches 4.
        float reach = meshes_.radius(kind) *
                      std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])), glm::length(glm::vec3(model[2]))});
        glm::vec3 center(model[3]);
        // See-through objects cast no shadow, whatever their flag says. An object behind the
        // camera can still pass the sun's test, as its shadow may fall into view.
        bool in_view = view.sees(center, reach), in_sun = casts && !see_through && sun.sees(center, reach);
        if (!in_view && !in_sun) return;
        // A wide box lying square: cut into tiles for the view while lamps are lit (its shadow,
        // if it casts one, stays whole).
        glm::vec3 size(glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])), glm::length(glm::vec3(model[2])));
        // The six off-diagonal terms have to be near zero, because a tile's matrix below is
        // rebuilt from its diagonal alone. A half turn about Y passes, with two negative signs; a
        // quarter turn does not, and that box is drawn whole.
        bool square = std::abs(model[0].y) + std::abs(model[0].z) + std::abs(model[2].x) + std::abs(model[2].y) +
                          std::abs(model[1].x) + std::abs(model[1].z) < 1e-4f;
        int tiles_x = 1, tiles_z = 1;
        // (Opaque ones only: see-through ones are drawn one by one.)
        if (in_view && !see_through && light.lamp_count > 0 && kind == MeshKind::Box && square && parts.size() == 1) {
            // A box 60 m by 10 m gives ceil(2.4) = 3 by ceil(0.4) = 1 tiles, each 20 m by 10 m.
            tiles_x = std::clamp(static_cast<int>(std::ceil(size.x / kTileMetres)), 1, kMaxTiles);
            tiles_z = std::clamp(static_cast<int>(std::ceil(size.z / kTileMetres)), 1, kMaxTiles);
        }
        bool split = tiles_x * tiles_z > 1;
        // Something with a reach of 1 m turns coarse beyond 40 m, since 40 * 0.025 = 1.
        bool coarse_seen = has_coarse_[static_cast<std::size_t>(kind)] && reach < distance * kCoarseAngle;
        for (std::size_t p = 0; p < parts.size(); ++p) {
            const GpuPart& part = parts[p];
            glm::mat4 m = model;
            if (part.spin_degrees_per_second != 0.0f) {
                // The turn is wrapped in degrees before it becomes radians, which keeps the angle
                // small: 720 degrees a second at 10.1 s is 7272, which wraps to 72. The product
                // below then moves the pivot to the origin, turns, and moves it back.
                float angle = glm::radians(std::fmod(part.spin_degrees_per_second * spin_time, 360.0f));
                m = m * glm::translate(glm::mat4(1.0f), part.pivot) * glm::rotate(glm::mat4(1.0f), angle, part.spin_axis) *
                    glm::translate(glm::mat4(1.0f), -part.pivot);
            }
            // A negative determinant means an odd number of flipped axes, which reverses the
            // triangles' winding. Scales (-1, 1, 1) count as mirrored, (-1, 1, -1) do not.
            // draw_run reads the bit to set the front face.
            bool mirrored = glm::determinant(glm::mat3(m)) < 0.0f;
            // Kind 3, part 1, mirrored: 393216 + 512 + 256 = 393984. part_of undoes it: shifted
            // right by 17 it gives 3, and by 9 and masked it gives 1.
            std::uint64_t key = (static_cast<std::uint64_t>(kind) << 17) | (static_cast<std::uint64_t>(p) << 9) |
                                (mirrored ? std::uint64_t{1} << 8 : 0u);
            // Ground and water last: drawn after what stands on them, most of their hidden pixels
            // are never shaded. What is small on screen is drawn with its coarse mesh.
            std::uint64_t view_key = key | (casts ? 0u : kLateKey) | (coarse_seen ? kCoarseKey : 0u);
            // Stores one record and lists it for the view, the sun's map or both. Lamps are worked
            // out for what the view sees, since the depth pass lights nothing; their mask joins
            // the key, so objects lit by different lamps fall into separate batches.
            auto push = [&](const glm::mat4& at, float at_reach, bool seen, bool shadow) {
                auto index = static_cast<std::uint32_t>(instances_.size());
                unsigned lamps = seen ? lamps_reaching(light, glm::vec3(at[3]), at_reach) : 0u;
                // The field order is the attribute order: bind_instances steps through the record
                // one vec4 at a time from slot 4, so a field moved here or in Instance has to move
                // in the shader inputs too.
                instances_.push_back({{at[0], at[1], at[2], at[3]}, rgba(main), rgba(accent), {layer, glow, tile, static_cast<float>(lamps)}});
                if (seen) (see_through ? clear_ : solid_).push_back({view_key | lamps, index, distance});
                // A shadow's outline needs no round shape's every facet.
                if (shadow) casters_.push_back({key | kCoarseKey, index, distance});
            };
            if (!split) {
                push(m, reach, in_view, in_sun);
                continue;
            }
            // The whole box goes in once for the sun alone; the tiles below are for the view
            // alone, so no shadow is drawn twice.
            if (in_sun) push(m, reach, false, true);
            // The tiles lie where the box does, so its surface (laid in world metres) runs on
            // across them unbroken.
            glm::vec3 tile_size(size.x / static_cast<float>(tiles_x), size.y, size.z / static_cast<float>(tiles_z));
            // Half the tile's diagonal. This and the corner below take the box mesh to be one unit
            // wide and centred on its origin, so that the model's scale is its size.
            float tile_reach = 0.5f * glm::length(tile_size);
            glm::vec3 corner = center - glm::vec3(size.x, 0.0f, size.z) * 0.5f;
            for (int ix = 0; ix < tiles_x; ++ix)
                for (int iz = 0; iz < tiles_z; ++iz) {
                    // A 60 m side centred on 0 starts at -30 and has 20 m tiles, so their centres
                    // fall at -20, 0 and 20.
                    glm::vec3 at = corner + glm::vec3((static_cast<float>(ix) + 0.5f) * tile_size.x, 0.0f,
                                                      (static_cast<float>(iz) + 0.5f) * tile_size.z);
                    if (!view.sees(at, tile_reach)) continue;
                    glm::mat4 t(1.0f);
                    // The signs are copied from the box because its mirroring bit, worked out once
                    // above, serves all its tiles; a tile with lost signs would be drawn inside
                    // out.
                    t[0] = glm::vec4(std::copysign(tile_size.x, m[0].x), 0, 0, 0);
                    t[1] = glm::vec4(0, std::copysign(tile_size.y, m[1].y), 0, 0);
                    t[2] = glm::vec4(0, 0, std::copysign(tile_size.z, m[2].z), 0);
                    t[3] = glm::vec4(at, 1.0f);
                    push(t, tile_reach, true, false);
                }
        }
    };
    world.for_each_component<MeshRenderer>([&](MeshRenderer& r) {
        // An alpha of 0 or less would draw nothing, so such an object is dropped before it costs a
        // record. It casts no shadow either.
        if (!r.enabled() || !r.visible || r.color.a <= 0.0f) return;
        const Object& o = r.object();
        add(o.world_matrix(), r.mesh, r.color, r.accent, r.glow, r.material, glm::length(o.position() - eye), r.casts_shadow);
    });
    if (const Effects* fx = world.system<Effects>()) {
        double now = world.time().time;
        for (const Effect& e : fx->active()) {
            if (e.kind != EffectKind::Explosion) continue;
            EffectLook look = Effects::look(e, now);
            glm::mat4 m = glm::scale(glm::translate(glm::mat4(1.0f), e.position), glm::vec3(look.size * 2.0f));
            // No material and no shadow; the glow of 0.8 makes the ball 80 percent its own colour
            // and 20 percent lit colour.
            add(m, MeshKind::Sphere, look.color, look.color, 0.8f, -1, glm::length(e.position - eye), false);
        }
    }
    // Near to far within each batch: what stands in front is drawn first, and the depth test
    // then spares the hidden pixels behind it their shading.
    std::sort(solid_.begin(), solid_.end(),
              [](const Drawn& a, const Drawn& b) { return a.key != b.key ? a.key < b.key : a.distance < b.distance; });
    // Depth alone is written for casters, so their order within a batch makes no difference to
    // cost or result.
    std::sort(casters_.begin(), casters_.end(), [](const Drawn& a, const Drawn& b) { return a.key < b.key; });
    // Blending needs what lies behind to be there first, so distance outranks the key here.
    // Neighbours may then have different keys, which is why draw_clear draws them singly.
    std::sort(clear_.begin(), clear_.end(), [](const Drawn& a, const Drawn& b) { return a.distance > b.distance; });
}

void SceneRenderer::upload_instances() {
    // Laid out in drawing order (solid batches, the see-through ones far to near, then the sun's
    // casters), so each batch is one run of the buffer.
    std::size_t count = solid_.size() + clear_.size() + casters_.size();
    if (count == 0) return;
    glBindBuffer(GL_ARRAY_BUFFER, instance_vbo_);
    if (count > instance_capacity_) {
        // Twice the need, and at least 1024, so a slowly growing scene does not pass the capacity
        // every frame: 700 records reserve 1400, 300 reserve 1024.
        instance_capacity_ = std::max<std::size_t>(count * 2, 1024);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instance_capacity_ * sizeof(Instance)), nullptr, GL_STREAM_DRAW);
    } else {
        // Asking for storage of the same size with no data lets the driver hand out fresh memory
        // instead of waiting for draws that still read last frame's records.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instance_capacity_ * sizeof(Instance)), nullptr, GL_STREAM_DRAW);
    }
    // Reorder in place through the spare end of instances_: reserve keeps it from allocating.
    std::size_t base = instances_.size();
    instances_.reserve(base + count);
    for (const Drawn& d : solid_) instances_.push_back(instances_[d.index]);
    for (const Drawn& d : clear_) instances_.push_back(instances_[d.index]);
    for (const Drawn& d : casters_) instances_.push_back(instances_[d.index]);
    // The sorted copies start at base, and that point becomes record 0 of the GPU buffer. The
    // offsets the drawing methods use count from there, not from the start of instances_.
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count * sizeof(Instance)), instances_.data() + base);
}

// Points the part's seven instance attributes at record number first. Moving the pointers stands
// in for a base instance, which GL ES 3.0 draws lack. With records of seven vec4s, 112 bytes,
// record 10 and attribute 4 start at 1120 + 64 = 1184. Enabling the slots and making them advance
// per instance is not done here, so the vertex array must already have it.
void SceneRenderer::bind_instances(GLuint vao, std::size_t first) {
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, instance_vbo_);
    for (GLuint i = 0; i < kInstanceAttributes; ++i)
        glVertexAttribPointer(kFirstInstanceAttribute + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(first * sizeof(Instance) + i * sizeof(glm::vec4)));
}

// Reads kind, part and detail back out of a key. The part number was counted on the full mesh, so
// the coarse mesh has to have the matching part at the same index.
const GpuPart& SceneRenderer::part_of(std::uint64_t key) {
    MeshDetail detail = key & kCoarseKey ? MeshDetail::Coarse : MeshDetail::Full;
    return meshes_.parts(static_cast<MeshKind>((key >> 17) & 0x7f), detail)[(key >> 9) & 0x7f];
}

// Walks a list sorted by key and draws each stretch of equal keys at once: keys A A B make two
// calls, of two and one instances. The argument first is where the list begins in the instance
// buffer, and lit is false for the depth pass.
void SceneRenderer::draw_batches(const std::vector<Drawn>& list, std::size_t first, int& calls, bool lit) {
    for (std::size_t i = 0; i < list.size();) {
        std::size_t j = i;
        while (j < list.size() && list[j].key == list[i].key) ++j;
        draw_run(list[i].key, first + i, j - i, lit);
        ++calls;
        i = j;
    }
}

void SceneRenderer::draw_run(std::uint64_t key, std::size_t first, std::size_t count, bool lit) {
    // Unlit runs keep the program the caller has bound, so the depth pass is not switched to a
    // mesh program.
    if (lit) use_mesh_program(static_cast<unsigned>(key & kLampBits));
    const GpuPart& part = part_of(key);
    // The view mirrors Z, so outward faces wind clockwise on screen; a mirrored object flips that again.
    glFrontFace(key & (std::uint64_t{1} << 8) ? GL_CCW : GL_CW);
    bind_instances(part.vao, first);
    glDrawArraysInstanced(GL_TRIANGLES, 0, part.count, static_cast<GLsizei>(count));
}

void SceneRenderer::draw_clear() {
    // The see-through records follow the solid ones in the buffer, as upload_instances laid them
    // out.
    std::size_t first = solid_.size();
    for (std::size_t i = 0; i < clear_.size(); ++i) {
        draw_run(clear_[i].key, first + i, 1, true);
        ++draw_calls_;
    }
}

// Binds the program for a batch's lamp mask and sends what it does not have yet. The number of set
// bits picks the program: a mask of 5, lamps 0 and 2, takes the two-lamp one. Uniforms stay with
// their program across switches, so the frame serial and the last mask are remembered per program.
// draw must have filled frame_ first.
void SceneRenderer::use_mesh_program(unsigned lamps) {
    const FrameLight& f = frame_;
    const LightingState& light = *f.light;
    int count = std::popcount(lamps);
    int k = program_for(light.sun_shadows(), count);
    const MeshUniforms& mu = mu_[k];
    if (k != current_program_) {
        glUseProgram(mesh_programs_[k]);
        current_program_ = k;
    }
    // What every batch shares, once a frame for each program used.
    if (program_frame_[k] != frame_serial_) {
        program_frame_[k] = frame_serial_;
        // No real mask has all bits set, so the lamps are sent again in a new frame even when the
        // same ones reach the batch; they may have moved.
        program_lamps_[k] = ~0u;
        glUniformMatrix4fv(mu.view_proj, 1, GL_FALSE, glm::value_ptr(f.view_proj));
        glUniformMatrix4fv(mu.light_view_proj, 1, GL_FALSE, glm::value_ptr(f.light_view_proj));
        glUniform3fv(mu.light_dir, 1, glm::value_ptr(light.direction));
        glUniform3fv(mu.sun, 1, glm::value_ptr(light.sun));
        glUniform3fv(mu.ambient, 1, glm::value_ptr(light.ambient));
        glUniform3fv(mu.ground, 1, glm::value_ptr(light.ground));
        glUniform3fv(mu.camera, 1, glm::value_ptr(f.eye));
        glUniform3fv(mu.haze, 1, glm::value_ptr(light.haze));
        glUniform1f(mu.haze_start, light.haze_start);
        glUniform1f(mu.haze_density, light.haze_density);
        glUniform2f(mu.shadow_texel, 1.0f / static_cast<float>(shadow_size_), 1.0f / static_cast<float>(shadow_size_));
        // These numbers are the texture units draw binds to: 0 for the shadow map, 1 for the
        // surfaces.
        glUniform1i(mu.shadow_map, 0);
        glUniform1i(mu.surface, 1);
        glUniform3fv(mu.accent, static_cast<GLsizei>(kMaxMaterials), glm::value_ptr(accents_[0]));
    }
    if (count == 0 || program_lamps_[k] == lamps) return;
    program_lamps_[k] = lamps;
    // The batch's lamps, packed into the program's first slots.
    glm::vec4 pos[kMaxAllLamps], color[kMaxAllLamps];
    glm::vec3 dir[kMaxAllLamps];
    // Packs the set lamps without gaps: a mask of 5 puts lamp 0 in slot 0 and lamp 2 in slot 1. n
    // ends equal to the bit count, and so to the program's array size, as long as the mask came
    // from this same lighting state. A range of 20 m is sent as 1 / 400 = 0.0025.
    int n = 0;
    for (int i = 0; i < light.lamp_count; ++i) {
        if (!(lamps & (1u << i))) continue;
        const Lamp& l = light.lamps[static_cast<std::size_t>(i)];
        pos[n] = glm::vec4(l.position, 1.0f / (l.range * l.range));
        color[n] = glm::vec4(l.color, l.cone_cos);
        dir[n] = l.direction;
        ++n;
    }
    glUniform4fv(mu.lamp_pos, n, glm::value_ptr(pos[0]));
    glUniform4fv(mu.lamp_color, n, glm::value_ptr(color[0]));
    glUniform3fv(mu.lamp_dir, n, glm::value_ptr(dir[0]));
}

// Builds the sun's orthographic view: a square around a chosen centre, snapped to whole texels. It
// uses shadow_size_, so the map's size has to be settled before the call.
glm::mat4 SceneRenderer::shadow_matrix(const LightingState& light, const glm::vec3& eye, const glm::vec3& look) const {
    // The square the map covers: the light's own, or one that follows the eye, stepped a texel
    // at a time so edges do not crawl as the player walks.
    float radius = light.shadow_radius > 0.0f ? light.shadow_radius : kFollowShadowRadius;
    // Following the eye, the square sits ahead of it, where the view looks.
    glm::vec3 ahead(look.x, 0.0f, look.z);
    // With the 64 m radius the centre moves 35.2 m forward. Looking straight up or down leaves
    // almost no horizontal direction, and normalising that would blow up rounding or divide by
    // zero.
    if (glm::length(ahead) > 1e-4f) ahead = glm::normalize(ahead) * radius * 0.55f;
    glm::vec3 center = light.shadow_radius > 0.0f ? light.shadow_center : eye + ahead;
    glm::vec3 d = light.direction;
    // lookAt needs an up vector that is not parallel to the view, so a nearly vertical sun uses Z.
    glm::vec3 up = std::abs(d.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // The view is anchored at the world's origin, not at the moving centre. The texel grid then
    // stays put in the world while the sun does, and rounding the centre to that grid below keeps
    // the shadow edges still.
    glm::mat4 view = glm::lookAt(glm::vec3(0.0f) - d * 400.0f, glm::vec3(0.0f), up);
    glm::vec4 c = view * glm::vec4(center, 1.0f);
    float texel = 2.0f * radius / static_cast<float>(std::max(shadow_size_, 1));
    // With 0.125 m texels, 10.3 becomes 82.4 texels, rounds to 82 and gives 10.25.
    c.x = std::round(c.x / texel) * texel;
    c.y = std::round(c.y / texel) * texel;
    // The view looks down negative Z, so -c.z is the centre's distance. The box reaches 800 m
    // toward the sun, to take in tall or distant casters, and 400 m beyond the centre. The
    // fragment shader's bias of 0.0004 is a share of these 1200 m, 0.48 m, so changing the range
    // changes the bias.
    glm::mat4 proj = glm::ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius, -c.z - 800.0f, -c.z + 400.0f);
    return proj * view;
}

// Fills the map from casters_, whose records upload_instances must already have put in the buffer.
// The texture is made on first use and again after ensure_materials drops it. The shadow
// framebuffer and viewport are left set, and draw puts its own back.
void SceneRenderer::render_shadow_map(const glm::mat4& light_view_proj) {
    if (!shadow_tex_) {
        glGenTextures(1, &shadow_tex_);
        glBindTexture(GL_TEXTURE_2D, shadow_tex_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadow_size_, shadow_size_, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // The shader's sampler2DShadow needs comparison mode. A lookup gives 1, lit, where the
        // tested depth is no farther than the stored one, and linear filtering blends those
        // results.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindTexture(GL_TEXTURE_2D, 0);
        if (!shadow_fbo_) glGenFramebuffers(1, &shadow_fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_tex_, 0);
        GLenum none = GL_NONE;
        // The framebuffer has no colour attachment, so colour drawing and reading are turned off
        // for it.
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
    glViewport(0, 0, shadow_size_, shadow_size_);
    // Both a scissor box and a closed depth mask would limit glClear, so they are reset before it.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    // Only the faces turned away from the sun go into the map (the batches' winding is the
    // camera's, which the light's view turns inside out): half the fill, and a lit face can
    // never shadow itself.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth away from the sun, by more on faces steep to the light, so that lit
    // surfaces do not fall into their own shadow through rounding.
    glPolygonOffset(1.5f, 3.0f);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glUseProgram(depth_program_);
    glUniformMatrix4fv(depth_view_proj_, 1, GL_FALSE, glm::value_ptr(light_view_proj));
    // Casters come last in the instance buffer, after the solid and see-through records.
    draw_batches(casters_, solid_.size() + clear_.size(), shadow_draw_calls_, false);
    // Without this the clears and draws that follow would leave the screen's colours untouched.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Runs a frame in a fixed order: settle sizes and materials, collect, upload, shadow map, then the
// view. The caller's framebuffer is put back after the shadow pass and the viewport is set to the
// full size at the end. Without a camera it clears to a dark colour and stops.
void SceneRenderer::draw(const World& world, glm::ivec2 size) {
    draw_calls_ = shadow_draw_calls_ = 0;
    Camera* cam = main_camera(world);
    if (!cam) {
        glClearColor(0.063f, 0.075f, 0.09f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    GLint target = 0;
    // Read before the shadow pass binds its own framebuffer, because the caller's target need not
    // be framebuffer 0.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    glm::vec3 eye = cam->object().position();
    LightingState light = scene_lighting(world, cam, eye);
    // The view fills the screen less the banner strips; the strips behind the banners stay dark.
    glm::ivec2 view_at, view_size;
    {
        Rect v = scene_view_rect();
        // Pixels for each interface unit: 2560 pixels over 1280 units give 2. The lower bound of 1
        // avoids dividing by zero for an empty window, and the one below keeps the aspect ratio
        // defined.
        glm::vec2 k = glm::vec2(size) / glm::max(ui_window_size(), glm::vec2(1.0f));
        int left = static_cast<int>(std::lround(v.x * k.x)), top = static_cast<int>(std::lround(v.y * k.y));
        view_size = glm::max(glm::ivec2(static_cast<int>(std::lround(v.w * k.x)), static_cast<int>(std::lround(v.h * k.y))),
                             glm::ivec2(1));
        // In a 720-pixel window a view 640 high that starts 30 from the top has its lower edge at
        // 720 - 30 - 640 = 50.
        view_at = {left, size.y - top - view_size.y};  // GL counts rows from the bottom
    }
    float aspect = static_cast<float>(view_size.x) / static_cast<float>(view_size.y);
    glm::mat4 view_proj = cam->projection(aspect) * cam->view();
    // Comes before shadow_matrix because it may change the map's size, which sets the texel step.
    // If it has set none, as with an empty material library, the full size is taken.
    ensure_materials(world);
    if (shadow_size_ == 0) shadow_size_ = kShadowMapSize;
    glm::mat4 light_view_proj = shadow_matrix(light, eye, cam->object().forward());
    collect(world, eye, view_proj, light_view_proj, light);
    upload_instances();
    if (light.sun_shadows()) render_shadow_map(light_view_proj);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    glViewport(0, 0, size.x, size.y);
    bool full = view_at == glm::ivec2(0) && view_size == size;
    if (!full) {
        glClearColor(0.063f, 0.075f, 0.09f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // glClear ignores the viewport, so the scissor is what keeps the horizon colour below out
        // of the dark strips.
        glEnable(GL_SCISSOR_TEST);
        glScissor(view_at.x, view_at.y, view_size.x, view_size.y);
        glViewport(view_at.x, view_at.y, view_size.x, view_size.y);
    }
    glClearColor(light.sky_horizon.r, light.sky_horizon.g, light.sky_horizon.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Each batch picks its program by the lamps that reach it; the frame's shared uniforms go to
    // each program the first time it is used.
    frame_ = {&light, view_proj, light_view_proj, eye};
    // A new serial makes each program take the shared uniforms again. frame_ points at the local
    // light, so it is good only until draw returns.
    ++frame_serial_;
    // The shadow pass, or code outside this class, may have bound another program, so the first
    // batch has to bind its own.
    current_program_ = -1;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadow_tex_);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D_ARRAY, surface_tex_);
    glActiveTexture(GL_TEXTURE0);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    draw_batches(solid_, 0, draw_calls_, true);
    // The sky sits exactly at the far plane, where the cleared depth is also 1, so GL_LESS would
    // reject all of it.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    // Cutting the view down to its 3 by 3 part removes the camera's position, so the sky turns
    // with the view but never comes closer.
    draw_sky(light, cam->projection(aspect) * glm::mat4(glm::mat3(cam->view())));
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // See-through meshes are tested against the solid ones but write no depth, so they cannot hide
    // each other or the effects drawn after them.
    glDepthMask(GL_FALSE);
    draw_clear();
    // draw_run leaves the front face at whatever its last batch needed; this returns it to GL's
    // default.
    glFrontFace(GL_CCW);
    draw_effects(world, view_proj, eye, cam->object().right(), cam->object().up());
    glBindVertexArray(0);
    glUseProgram(0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // A depth mask left closed would stop the next depth clear from working.
    glDepthMask(GL_TRUE);
    if (!full) glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, size.x, size.y);
}

// Relies on draw for its depth test and for culling being off, and leaves blending off when done.
void SceneRenderer::draw_sky(const LightingState& light, const glm::mat4& view_rot_proj) {
    glUseProgram(sky_program_);
    // This bypasses use_mesh_program, so its record of the bound program is dropped. Otherwise a
    // see-through mesh could skip the bind and be drawn with the sky's shader.
    current_program_ = -1;
    glUniformMatrix4fv(sky_u_.view_rot_proj, 1, GL_FALSE, glm::value_ptr(view_rot_proj));
    glUniform3fv(sky_u_.top, 1, glm::value_ptr(light.sky_top));
    glUniform3fv(sky_u_.horizon, 1, glm::value_ptr(light.sky_horizon));
    // The glow's frame: its z toward the sun.
    glm::vec3 to_sun = -light.direction;
    // The helper axis must not be parallel to the sun, or the cross product would vanish; a high
    // or low sun takes X instead of Y. The second cross product needs no normalising, as its
    // inputs are perpendicular unit vectors, given a unit light direction.
    glm::vec3 across = std::abs(to_sun.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    glm::vec3 x = glm::normalize(glm::cross(across, to_sun)), y = glm::cross(to_sun, x);
    glm::mat3 sun_frame(x, y, to_sun);
    glUniformMatrix3fv(sky_u_.sun_frame, 1, GL_FALSE, glm::value_ptr(sun_frame));
    // Sunlight may be brighter than 1; capping it keeps the glow's size and colour from swelling
    // with it.
    glm::vec3 sun_glow = glm::min(light.sun, glm::vec3(1.0f));
    glUniform3fv(sky_u_.sun_color, 1, glm::value_ptr(sun_glow));
    glUniform1f(sky_u_.stars, light.stars);
    glBindVertexArray(sky_vao_);
    // Below the horizon the clear colour is the sky's; the dome covers the rest, and the glow and
    // the stars are added on top (the stars only when they show).
    glDrawArrays(GL_TRIANGLES, 0, sky_dome_count_);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    // Glow and stars lie next to each other in the buffer with the stars last, so a longer count
    // adds them to the same draw.
    const int extra = sky_glow_count_ + (light.stars > 0.0f ? sky_star_count_ : 0);
    glDrawArrays(GL_TRIANGLES, sky_dome_count_, extra);
    glDisable(GL_BLEND);
    draw_calls_ += 2;
}

// Turns live effects into world-space quads and draws them in one call, after the meshes so that
// they blend over them. Explosions are left out here because collect has already made them
// spheres.
void SceneRenderer::draw_effects(const World& world, const glm::mat4& view_proj, const glm::vec3& eye, const glm::vec3& right,
                                 const glm::vec3& up) {
    const Effects* fx = world.system<Effects>();
    if (!fx || fx->active().empty()) return;
    double now = world.time().time;
    std::vector<FxVertex>& verts = fx_vertices_;
    verts.clear();
    for (const Effect& e : fx->active()) {
        EffectLook look = Effects::look(e, now);
        glm::vec4 col = rgba(look.color);
        float h = look.size * 0.5f;
        switch (e.kind) {
            case EffectKind::MuzzleFlash:
            case EffectKind::ImpactPuff: {
                // The camera's right and up axes span the quad, so it faces the view; h is half
                // the effect's size, as the corners lie on both sides of the centre.
                glm::vec3 r = right * h, u = up * h, c = e.position;
                quad(verts, c - r - u, c + r - u, c + r + u, c - r + u, col, e.kind == EffectKind::MuzzleFlash ? 1.0f : 0.0f);
                break;
            }
            case EffectKind::Tracer: {
                glm::vec3 along = e.end - e.position;
                // The cross product is perpendicular both to the line and to the ray from it to
                // the eye, so the ribbon turns its width toward the viewer. Seen end on, or with
                // no length, it comes out near zero and the tracer is skipped, since it could not
                // be normalised.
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
    // Effects can be active without giving a quad, for instance when there are only explosions.
    if (verts.empty()) return;
    glUseProgram(fx_program_);
    glUniformMatrix4fv(fx_view_proj_, 1, GL_FALSE, glm::value_ptr(view_proj));
    glBindVertexArray(fx_vao_);
    glBindBuffer(GL_ARRAY_BUFFER, fx_vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(FxVertex)), verts.data(), GL_STREAM_DRAW);
    // A tracer's winding depends on where the eye is, so both sides of the quads are drawn.
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
    ++draw_calls_;
}

}  // namespace sp
