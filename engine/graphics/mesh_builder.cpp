/*
 * Turns each MeshKind into plain triangle lists on the CPU by placing and colouring simple shapes.
 * build_mesh sets the detail level, then hands an empty MeshData to the builder for the kind,
 * which adds parts and fills them through a ShapeWriter. The writer keeps a placement and a paint
 * between calls, and its shapes end in one routine that transforms, winds and stores each
 * triangle. mesh_data builds the whole set at both detail levels on its first call and hands out
 * references from then on. The gun dimensions also feed gun_muzzle, so its point has to follow the
 * same arithmetic as the gun geometry.
 */
#include "engine/graphics/mesh_builder.h"

#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace sp {

namespace {

constexpr float kPi = 3.14159265358979f;

// Splits a 0xRRGGBB number into channels from 0 to 1: 0xd9b38c has bytes 217, 179 and 140 and
// gives about (0.85, 0.70, 0.55).
glm::vec3 rgb(unsigned hex) {
    return {((hex >> 16) & 0xff) / 255.0f, ((hex >> 8) & 0xff) / 255.0f, (hex & 0xff) / 255.0f};
}

// Writes shapes into a part through a placement matrix. Every triangle is wound so that its
// face points along the intended normal, whatever the placement does.
class ShapeWriter {
public:
    // The writer keeps a reference to the part, so the part must stay where it is in memory for as
    // long as the writer is used.
    explicit ShapeWriter(MeshPart& part) : part_(part) {}
    // Round shapes with this share of their slices and stacks (boxes are boxes at any detail).
    static inline thread_local float detail = 1.0f;

    ShapeWriter& at(const glm::mat4& m) {
        // Replaces the previous placement instead of adding to it, so each at() starts again from
        // the mesh's own space.
        m_ = m;
        // The inverse transpose keeps normals perpendicular to surfaces that are scaled unevenly,
        // as the soldier pieces are. It needs an invertible matrix, so no axis may be scaled to
        // zero.
        normal_m_ = glm::transpose(glm::inverse(glm::mat3(m)));
        return *this;
    }
    ShapeWriter& at(glm::vec3 translation, glm::vec3 euler_degrees = {0, 0, 0}) {
        glm::mat4 m = glm::translate(glm::mat4(1.0f), translation);
        // Each rotate multiplies on the right, so a point is turned about Z first, then X, then Y,
        // and moved last. An angle set of {90, 0, 0} takes +Y to +Z, which is how cylinders, built
        // upright, are laid along a barrel or a fuselage.
        m = glm::rotate(m, glm::radians(euler_degrees.y), {0, 1, 0});
        m = glm::rotate(m, glm::radians(euler_degrees.x), {1, 0, 0});
        m = glm::rotate(m, glm::radians(euler_degrees.z), {0, 0, 1});
        return at(m);
    }
    // The paint stays in force for later shapes until it is set again. Leaving out the colour
    // resets it to white, so an earlier shade does not carry over into the next paint().
    ShapeWriter& paint(ColorSlot slot, glm::vec3 color = {1, 1, 1}) {
        slot_ = static_cast<float>(slot);
        color_ = color;
        return *this;
    }
    ShapeWriter& fixed(unsigned hex) { return paint(ColorSlot::Fixed, rgb(hex)); }

    void box(glm::vec3 size) {
        glm::vec3 h = size * 0.5f;
        for (int axis = 0; axis < 3; ++axis) {
            for (float sign : {-1.0f, 1.0f}) {
                glm::vec3 n(0.0f);
                n[axis] = sign;
                // The other two axes follow in cyclic order, so for axis 1 (Y) u is 2 and v is 0.
                // The corners then run counter-clockwise seen from the positive side; for the
                // negative face that order is backwards and tri() swaps it.
                int u = (axis + 1) % 3, v = (axis + 2) % 3;
                std::array<glm::vec3, 4> c;
                const float us[4] = {-1, 1, 1, -1}, vs[4] = {-1, -1, 1, 1};
                for (int i = 0; i < 4; ++i) {
                    c[i][axis] = sign * h[axis];
                    c[i][u] = us[i] * h[u];
                    c[i][v] = vs[i] * h[v];
                }
                quad(c[0], c[1], c[2], c[3], n);
            }
        }
    }

    void sphere(float r, int slices = 24, int stacks = 14) { rounded(r, 0.0f, slices, stacks); }

    // A capsule of total height `h` along Y: a sphere split at its equator and pulled apart.
    void capsule(float r, float h, int slices = 20, int stacks = 12) { rounded(r, std::max(0.0f, h * 0.5f - r), slices, stacks); }

    void cylinder(float r, float h, int slices = 20) {
        // Detail scales the slice count, but never below 6 so the shape still reads as round: at
        // half detail 20 slices become 10, while 10 would become 5 and is raised to 6.
        slices = std::max(6, static_cast<int>(std::lround(static_cast<float>(slices) * detail)));
        float y = h * 0.5f;
        for (int i = 0; i < slices; ++i) {
            float a0 = 2 * kPi * i / slices, a1 = 2 * kPi * (i + 1) / slices;
            glm::vec3 d0(std::cos(a0), 0, std::sin(a0)), d1(std::cos(a1), 0, std::sin(a1));
            glm::vec3 b0 = d0 * r, b1 = d1 * r;
            // Two triangles make the side, with radial normals that differ at each edge so the
            // light runs smoothly round it. The two cap triangles below use flat normals and share
            // no vertices with the side, which keeps the rim sharp. Each slice costs 12 vertices,
            // so 20 slices make 240.
            tri(b0 + glm::vec3(0, -y, 0), b1 + glm::vec3(0, -y, 0), b1 + glm::vec3(0, y, 0), d0, d1, d1);
            tri(b0 + glm::vec3(0, -y, 0), b1 + glm::vec3(0, y, 0), b0 + glm::vec3(0, y, 0), d0, d1, d0);
            glm::vec3 up(0, 1, 0), down(0, -1, 0);
            tri(glm::vec3(0, y, 0), b0 + glm::vec3(0, y, 0), b1 + glm::vec3(0, y, 0), up, up, up);
            tri(glm::vec3(0, -y, 0), b0 + glm::vec3(0, -y, 0), b1 + glm::vec3(0, -y, 0), down, down, down);
        }
    }

    void plane(float w, float d) {
        glm::vec3 n(0, 1, 0);
        // Listed this way the corners wind to face down: for a 1 x 1 plane the first cross product
        // is (0, -1, 0). It opposes n, so tri() swaps two vertices and the plane faces up. There
        // is no underside.
        quad({-w / 2, 0, -d / 2}, {w / 2, 0, -d / 2}, {w / 2, 0, d / 2}, {-w / 2, 0, d / 2}, n);
    }

    // A convex outline in XZ extruded from y0 to y1 (wings, fins, fuselages).
    void prism(const std::vector<glm::vec2>& outline, float y0, float y1) {
        // The mean of the points lies inside a convex outline, so it can serve both as the hub of
        // the two cap fans and as the reference for which way is out. A concave outline could
        // break both uses.
        glm::vec2 centre(0.0f);
        for (auto& p : outline) centre += p;
        centre /= static_cast<float>(outline.size());
        glm::vec3 top_c(centre.x, y1, centre.y), bottom_c(centre.x, y0, centre.y);
        for (std::size_t i = 0; i < outline.size(); ++i) {
            glm::vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
            glm::vec3 up(0, 1, 0), down(0, -1, 0);
            tri(top_c, {a.x, y1, a.y}, {b.x, y1, b.y}, up, up, up);
            tri(bottom_c, {a.x, y0, a.y}, {b.x, y0, b.y}, down, down, down);
            glm::vec2 edge = b - a;
            // A perpendicular of the edge, flipped below if it points toward the centre, so the
            // outline may be listed in either direction.
            glm::vec2 out(edge.y, -edge.x);
            if (glm::dot(out, (a + b) * 0.5f - centre) < 0) out = -out;
            // Two equal neighbouring points give an edge of no length, which cannot be normalised.
            // The side is skipped, and the cap triangles already sent for that edge have no area
            // and are dropped in tri().
            if (glm::length(out) < 1e-6f) continue;
            glm::vec3 n = glm::normalize(glm::vec3(out.x, 0, out.y));
            quad({a.x, y0, a.y}, {b.x, y0, b.y}, {b.x, y1, b.y}, {a.x, y1, a.y}, n);
        }
    }

private:
    void rounded(float r, float half_gap, int slices, int stacks) {
        // At half detail a default sphere of 24 slices and 14 stacks gets 12 and 8, since 3.5
        // rounds away from zero to 4 before doubling. An odd stack count changes even at full
        // detail: 5 becomes 6.
        slices = std::max(6, static_cast<int>(std::lround(static_cast<float>(slices) * detail)));
        // Even, so a capsule's equator falls on a ring.
        stacks = std::max(4, static_cast<int>(std::lround(static_cast<float>(stacks) * detail * 0.5f)) * 2);
        // Rings from the top pole down; the equator ring is doubled so a capsule gets its band.
        struct Ring { float y_offset; float phi; };
        std::vector<Ring> rings;
        for (int k = 0; k <= stacks; ++k) {
            float phi = kPi * k / stacks;
            // Both copies of the equator share one phi, so their normals are level and the band
            // between them is a straight cylinder wall. A sphere has no gap, so it keeps a single
            // ring here and avoids a band of no height.
            if (half_gap > 0 && k == stacks / 2) {
                rings.push_back({half_gap, phi});
                rings.push_back({-half_gap, phi});
                continue;
            }
            // Above the equator a ring moves up by the half gap, below it down. In a sphere both
            // shifts are zero, so the choice makes no difference.
            rings.push_back({phi < kPi / 2 ? half_gap : -half_gap, phi});
        }
        // The unit direction from a hemisphere's centre is also its normal, so n is handed back
        // before the radius and the shift are applied.
        auto point = [&](const Ring& ring, int i, glm::vec3& n) {
            float theta = 2 * kPi * i / slices;
            n = {std::sin(ring.phi) * std::cos(theta), std::cos(ring.phi), std::sin(ring.phi) * std::sin(theta)};
            return n * r + glm::vec3(0, ring.y_offset, 0);
        };
        for (std::size_t k = 0; k + 1 < rings.size(); ++k) {
            for (int i = 0; i < slices; ++i) {
                glm::vec3 n00, n01, n10, n11;
                glm::vec3 p00 = point(rings[k], i, n00), p01 = point(rings[k], i + 1, n01);
                glm::vec3 p10 = point(rings[k + 1], i, n10), p11 = point(rings[k + 1], i + 1, n11);
                // At a pole the whole ring shrinks to one point, so one of the two triangles in
                // each cell has no area. These two tests leave it out: the first triangle at the
                // top, the second at the bottom.
                if (rings[k].phi > 0.0f) tri(p00, p01, p11, n00, n01, n11);
                if (rings[k + 1].phi < kPi) tri(p00, p11, p10, n00, n11, n10);
            }
        }
    }

    // The corners must go round the perimeter in order, because the two triangles share the
    // diagonal from a to c.
    void quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
        tri(a, b, c, n, n, n);
        tri(a, c, d, n, n, n);
    }

    void tri(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 na, glm::vec3 nb, glm::vec3 nc) {
        MeshVertex v[3] = {{place(a), turn(na), color_, slot_}, {place(b), turn(nb), color_, slot_}, {place(c), turn(nc), color_, slot_}};
        // The facing is measured after placement, so a mirroring matrix is corrected too. The
        // length of this cross product is twice the triangle's area, and triangles that are
        // practically flat are dropped because they have no usable facing.
        glm::vec3 face = glm::cross(v[1].position - v[0].position, v[2].position - v[0].position);
        if (glm::length(face) < 1e-9f) return;
        // Whole vertices are swapped, so each position keeps its own normal and colour. The sum of
        // the three normals is compared because on round shapes no single one matches the face.
        if (glm::dot(face, v[0].normal + v[1].normal + v[2].normal) < 0) std::swap(v[1], v[2]);
        part_.vertices.insert(part_.vertices.end(), v, v + 3);
    }

    glm::vec3 place(glm::vec3 p) const { return glm::vec3(m_ * glm::vec4(p, 1.0f)); }
    // The inverse transpose changes a normal's length under scaling, so it is brought back to 1
    // here.
    glm::vec3 turn(glm::vec3 n) const { return glm::normalize(normal_m_ * n); }

    MeshPart& part_;
    glm::mat4 m_{1.0f};
    // Derived from m_, and only at() sets the two, so they stay in step.
    glm::mat3 normal_m_{1.0f};
    glm::vec3 color_{1.0f};
    float slot_ = 0.0f;
};

// Halving both slices and stacks leaves about a quarter of a sphere's triangles. A cylinder has
// only slices, so it keeps about half, and the minimum counts keep small shapes above that share.
constexpr float kCoarseShare = 0.5f;
constexpr unsigned kSkin = 0xd9b38c;
constexpr unsigned kGunMetal = 0x2b2d30;
constexpr unsigned kTyre = 0x1e1e1e;
constexpr unsigned kGlass = 0x34485c;
constexpr unsigned kRotor = 0x3a3c40;

// One still part in a fixed pose. The legs are 0.84 high and centred at 0.42, so they stand on y =
// 0.
void soldier(MeshData& m) {
    MeshPart& body = m.parts.emplace_back();
    ShapeWriter w(body);
    glm::vec3 trousers(0.78f);
    for (float side : {-1.0f, 1.0f}) {
        w.at({side * 0.11f, 0.42f, 0.0f}).paint(ColorSlot::Main, trousers).box({0.16f, 0.84f, 0.2f});
        w.at({side * 0.11f, 0.04f, 0.05f}).fixed(0x3b3127).box({0.17f, 0.08f, 0.3f});  // boots
        w.at({side * 0.31f, 1.12f, 0.06f}, {-12, 0, side * 6}).paint(ColorSlot::Main).box({0.12f, 0.58f, 0.13f});
    }
    w.at({-0.31f, 1.3f, 0.04f}, {-12, 0, -6}).paint(ColorSlot::Accent).box({0.14f, 0.1f, 0.15f});  // armband
    w.at({0.0f, 1.16f, 0.0f}).paint(ColorSlot::Main).capsule(0.22f, 0.8f);
    w.at({0.0f, 1.64f, 0.0f}).fixed(kSkin).sphere(0.13f, 16, 10);
    // The height is exactly twice the radius, so the capsule has no band and comes out as a
    // sphere. Its top is at 1.71 + 0.145 = 1.855.
    w.at({0.0f, 1.71f, 0.0f}).paint(ColorSlot::Main, glm::vec3(0.7f)).capsule(0.145f, 0.29f, 16, 8);  // helmet
    w.at({0.17f, 1.2f, 0.36f}).fixed(kGunMetal).box({0.06f, 0.09f, 0.72f});                          // rifle
    w.at({0.17f, 1.1f, 0.28f}).fixed(kGunMetal).box({0.05f, 0.14f, 0.06f});                          // magazine
}

// One piece of a jointed soldier: a few rounded shapes and boxes in one mesh, so a whole body
// is a dozen draws however many shapes give it its form.
void soldier_piece(MeshData& m, MeshKind kind) {
    ShapeWriter w(m.parts.emplace_back());
    auto put = [&](glm::vec3 at, glm::vec3 size) -> ShapeWriter& {
        // Shapes are built at unit size and stretched to fit. For a unit box or cylinder the y
        // size is the full height, but a capsule of radius 0.5 and height 2 doubles it: the
        // torso's 0.19 gives 0.38.
        return w.at(glm::scale(glm::translate(glm::mat4(1.0f), at), size));
    };
    const glm::vec3 shade_vest(0.78f), shade_pouch(0.62f), shade_pack(0.72f), shade_sleeve(0.92f), shade_shin(0.94f);
    constexpr unsigned kBelt = 0x2a241c, kBoot = 0x332b22;
    switch (kind) {
        case MeshKind::SoldierTorso:
            put({0, 0.02f, 0}, {0.4f, 0.19f, 0.24f}).paint(ColorSlot::Main).capsule(0.5f, 2.0f);
            put({0, 0.04f, 0}, {0.42f, 0.26f, 0.27f}).paint(ColorSlot::Main, shade_vest).box({1, 1, 1});
            put({0, -0.05f, 0.145f}, {0.33f, 0.09f, 0.05f}).paint(ColorSlot::Main, shade_pouch).box({1, 1, 1});
            put({0, 0.04f, -0.17f}, {0.3f, 0.28f, 0.1f}).paint(ColorSlot::Accent, shade_pack).box({1, 1, 1});
            put({0, -0.16f, 0}, {0.38f, 0.05f, 0.25f}).fixed(kBelt).box({1, 1, 1});
            put({0, -0.24f, 0}, {0.34f, 0.14f, 0.22f}).paint(ColorSlot::Accent).box({1, 1, 1});
            put({0, 0.25f, 0.01f}, {0.1f, 0.12f, 0.1f}).fixed(kSkin).cylinder(0.5f, 1.0f, 12);
            break;
        case MeshKind::SoldierHead:
            put({0, -0.01f, 0.01f}, {0.21f, 0.25f, 0.23f}).paint(ColorSlot::Main).sphere(0.5f, 16, 10);
            put({0, -0.02f, 0.115f}, {0.035f, 0.05f, 0.04f}).paint(ColorSlot::Main, glm::vec3(0.92f)).box({1, 1, 1});  // nose
            break;
        case MeshKind::SoldierHelmet:
            put({0, 0.06f, -0.005f}, {0.27f, 0.18f, 0.29f}).paint(ColorSlot::Main).sphere(0.5f, 18, 10);
            put({0, 0.04f, -0.005f}, {0.275f, 0.035f, 0.295f}).paint(ColorSlot::Accent).cylinder(0.5f, 1.0f, 18);
            break;
        case MeshKind::SoldierUpperArm:
            // The capsule is 0.32 tall around y = 0.15, so it runs from -0.01 to 0.31 and
            // overshoots both the elbow at 0 and the shoulder at 0.3 by 0.01. The small overlap
            // hides gaps when the joints bend.
            put({0, 0.15f, 0}, {0.11f, 0.16f, 0.11f}).paint(ColorSlot::Main).capsule(0.5f, 2.0f, 12, 8);
            put({0, 0.19f, 0}, {0.125f, 0.055f, 0.125f}).paint(ColorSlot::Accent).cylinder(0.5f, 1.0f, 12);
            break;
        case MeshKind::SoldierForearm:
            put({0, -0.13f, 0}, {0.095f, 0.165f, 0.095f}).paint(ColorSlot::Main, shade_sleeve).capsule(0.5f, 2.0f, 12, 8);
            put({0, -0.31f, 0}, {0.08f, 0.1f, 0.085f}).fixed(kSkin).sphere(0.5f, 10, 6);
            break;
        case MeshKind::SoldierThigh:
            put({0, 0.21f, 0}, {0.15f, 0.22f, 0.15f}).paint(ColorSlot::Main).capsule(0.5f, 2.0f, 12, 8);
            break;
        case MeshKind::SoldierShin:
            put({0, -0.17f, 0}, {0.13f, 0.205f, 0.13f}).paint(ColorSlot::Main, shade_shin).capsule(0.5f, 2.0f, 12, 8);
            // The boot is 0.1 high around -0.37, which puts the sole at -0.42. The shift in z
            // makes it reach further forward (0.16) than back (-0.09).
            put({0, -0.37f, 0.035f}, {0.13f, 0.1f, 0.25f}).fixed(kBoot).box({1, 1, 1});
            break;
        // The part was added before the switch, so a kind not handled here still leaves one empty
        // part.
        default: break;
    }
}

void helicopter_hull(MeshData& m) {
    MeshPart& body = m.parts.emplace_back();
    ShapeWriter w(body);
    w.at({0, 0, 0.6f}).paint(ColorSlot::Main).box({2.2f, 1.9f, 4.6f});
    w.at({0, 0.35f, 3.15f}).fixed(kGlass).box({1.8f, 1.05f, 1.3f});
    w.at({0, -0.55f, 3.2f}).paint(ColorSlot::Main, glm::vec3(0.85f)).box({1.6f, 0.7f, 1.2f});
    w.at({0, 0.35f, -3.9f}).paint(ColorSlot::Main).box({0.55f, 0.55f, 5.2f});
    w.at({0, 1.0f, -6.3f}).paint(ColorSlot::Main).box({0.12f, 1.5f, 0.9f});
    w.at({0, 0.35f, -5.9f}).paint(ColorSlot::Main).box({2.0f, 0.08f, 0.6f});
    // At 2.24 wide against the hull's 2.2, the stripe stands out 0.02 on each side, so the two
    // surfaces do not fight for the same depth.
    w.at({0, 0.1f, 0.6f}).paint(ColorSlot::Accent).box({2.24f, 0.3f, 3.0f});  // side stripe
    w.at({0, 1.1f, 0.5f}).fixed(kRotor).cylinder(0.25f, 0.5f, 12);
    for (float side : {-1.0f, 1.0f}) {
        w.at({side * 1.0f, -1.35f, 0.6f}).fixed(kGunMetal).box({0.1f, 0.1f, 4.2f});
        // The tilt changes sign with the side so both struts lean outward. The foot swings about
        // 0.09 out, from 0.85 to 0.94, and meets the skid at 1.0, which is 0.1 wide.
        w.at({side * 0.85f, -1.1f, 1.5f}, {0, 0, side * 20}).fixed(kGunMetal).box({0.08f, 0.55f, 0.08f});
        w.at({side * 0.85f, -1.1f, -0.3f}, {0, 0, side * 20}).fixed(kGunMetal).box({0.08f, 0.55f, 0.08f});
        w.at({side * 1.5f, -0.3f, 1.0f}, {90, 0, 0}).fixed(kGunMetal).cylinder(0.18f, 1.6f, 10);  // rocket pods
    }
}

void helicopter(MeshData& m) {
    helicopter_hull(m);
    MeshPart& rotor = m.parts.emplace_back();
    // Vertices stay in the mesh's space and are not stored relative to the pivot, so the pivot
    // must equal the centre given to the blades below or the rotor would swing in a circle. 1500
    // degrees per second is 250 turns a minute.
    rotor.pivot = {0, 1.4f, 0.5f};
    rotor.spin_axis = {0, 1, 0};
    rotor.spin_degrees_per_second = 1500.0f;
    ShapeWriter r(rotor);
    r.at({0, 1.4f, 0.5f}).fixed(kRotor).box({11.0f, 0.06f, 0.35f});
    r.at({0, 1.4f, 0.5f}, {0, 90, 0}).fixed(kRotor).box({11.0f, 0.06f, 0.35f});
    // Adding this part can move the earlier ones in memory, so the rotor reference and its writer
    // must not be used after this line.
    MeshPart& tail = m.parts.emplace_back();
    tail.pivot = {0.12f, 1.0f, -6.4f};
    tail.spin_axis = {1, 0, 0};
    tail.spin_degrees_per_second = 2200.0f;
    ShapeWriter t(tail);
    t.at({0.12f, 1.0f, -6.4f}).fixed(kRotor).box({0.05f, 1.8f, 0.18f});
    t.at({0.12f, 1.0f, -6.4f}, {90, 0, 0}).fixed(kRotor).box({0.05f, 1.8f, 0.18f});
}

void jet(MeshData& m) {
    MeshPart& body = m.parts.emplace_back();
    ShapeWriter w(body);
    w.paint(ColorSlot::Main);
    // Fuselage: a long hexagonal prism seen from above, flattened; the nose is a wedge.
    w.at({0, 0, 0}).prism({{-0.8f, -6.0f}, {0.8f, -6.0f}, {0.9f, 2.0f}, {0.5f, 5.0f}, {0.0f, 7.0f}, {-0.5f, 5.0f}, {-0.9f, 2.0f}}, -0.55f, 0.55f);
    // The canopy starts at y = 0.55, the height where the fuselage ends, so it sits on top of it.
    w.at({0, 0, 0}).fixed(kGlass).prism({{-0.45f, 1.6f}, {0.45f, 1.6f}, {0.3f, 3.8f}, {-0.3f, 3.8f}}, 0.55f, 0.95f);
    // at() leaves the paint alone, so this shade covers both the wings and the tailplane.
    w.paint(ColorSlot::Main, glm::vec3(0.9f));
    w.at({0, 0, 0}).prism({{-6.0f, -3.5f}, {6.0f, -3.5f}, {0.9f, 2.5f}, {-0.9f, 2.5f}}, -0.08f, 0.08f);  // swept wings
    w.at({0, 0, 0}).prism({{-2.6f, -6.0f}, {2.6f, -6.0f}, {0.6f, -4.2f}, {-0.6f, -4.2f}}, -0.06f, 0.06f);  // tailplane
    // Fin: an outline in the YZ plane, extruded across X.
    w.at(glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(0, 0, 1))).paint(ColorSlot::Accent)
        .prism({{0.4f, -6.0f}, {3.0f, -6.4f}, {3.0f, -5.4f}, {0.4f, -3.4f}}, -0.08f, 0.08f);
    for (float side : {-1.0f, 1.0f}) w.at({side * 5.8f, 0, -3.2f}).paint(ColorSlot::Accent).box({0.5f, 0.2f, 0.7f});
    w.at({0, 0, -6.15f}, {90, 0, 0}).fixed(kGunMetal).cylinder(0.5f, 0.4f, 14);  // exhaust
}

void car_body(MeshData& m) {
    MeshPart& body = m.parts.emplace_back();
    ShapeWriter w(body);
    w.at({0, 0.68f, 0}).paint(ColorSlot::Main).box({1.8f, 0.66f, 4.2f});
    w.at({0, 1.28f, -0.25f}).paint(ColorSlot::Accent).box({1.6f, 0.56f, 2.2f});
    // The glass is 0.04 wider than the cabin but shorter and lower, so it shows only as a strip of
    // window along each side; its front and back ends stay inside the cabin.
    w.at({0, 1.28f, -0.25f}).fixed(kGlass).box({1.64f, 0.36f, 1.9f});
    w.at({0, 0.7f, 2.11f}).fixed(0xf2e6a0).box({1.2f, 0.14f, 0.04f});  // headlights
}

void car(MeshData& m) {
    car_body(m);
    // The wheels go into the body's own part, so they cannot turn separately. car_body() must run
    // first, because front() needs a part to exist.
    ShapeWriter w(m.parts.front());
    for (float x : {-0.86f, 0.86f})
        for (float z : {-1.35f, 1.35f}) w.at({x, 0.36f, z}, {0, 0, 90}).fixed(kTyre).cylinder(0.36f, 0.28f, 16);
}

// One description builds every gun: stock, receiver, barrel, magazine, grip, extras by class.
struct GunShape {
    float stock;        // length behind the grip (0: none)
    float receiver;     // receiver length ahead of the grip's back
    float barrel;       // barrel length past the receiver
    float barrel_r;     // barrel radius
    float body_h;       // receiver height
    float mag_len;      // magazine depth below the receiver (0: in the grip)
    bool box_mag;       // a drum box at the side (machine guns)
    bool scope;
    bool bipod;
    float flash;
};

// The values are listed in the order of the struct's fields, so moving a field means moving its
// column here. Other kinds get all zeros, and a receiver of zero is how gun_muzzle() recognises
// them.
GunShape gun_shape(MeshKind kind) {
    switch (kind) {
        case MeshKind::Pistol: return {0.0f, 0.19f, 0.03f, 0.011f, 0.035f, 0.0f, false, false, false, 0.10f};
        case MeshKind::Smg: return {0.14f, 0.26f, 0.12f, 0.012f, 0.06f, 0.17f, false, false, false, 0.15f};
        case MeshKind::Rifle: return {0.26f, 0.34f, 0.30f, 0.013f, 0.07f, 0.2f, false, false, false, 0.2f};
        case MeshKind::Lmg: return {0.28f, 0.42f, 0.42f, 0.018f, 0.09f, 0.0f, true, false, true, 0.26f};
        case MeshKind::Sniper: return {0.30f, 0.36f, 0.58f, 0.012f, 0.065f, 0.09f, false, true, true, 0.22f};
        default: return {};
    }
}

constexpr float kGunDrop = -0.02f;  // the bore sits this far above the grip's top

void gun(MeshData& m, MeshKind kind) {
    GunShape g = gun_shape(kind);
    MeshPart& part = m.parts.emplace_back();
    ShapeWriter w(part);
    float top = kGunDrop;
    // The receiver's underside is at y = -0.02, where the grip and magazine meet it, and bore is
    // the middle of its height. For the rifle that is -0.02 + 0.035 = 0.015.
    float bore = top + g.body_h * 0.5f;
    float back = -0.05f;
    float front = back + g.receiver;
    w.at({0, bore, (back + front) * 0.5f}).paint(ColorSlot::Main).box({0.045f, g.body_h, g.receiver});
    // Barrel: a cylinder turned onto Z, with a muzzle ring at its end.
    float muzzle = front + g.barrel;
    w.at({0, bore + g.body_h * 0.15f, (front + muzzle) * 0.5f}, {90, 0, 0}).fixed(kGunMetal).cylinder(g.barrel_r, g.barrel, 10);
    // The ring is 0.03 long and centred 0.015 short of the muzzle, so it ends flush with the
    // barrel and does not move the muzzle point.
    w.at({0, bore + g.body_h * 0.15f, muzzle - 0.015f}, {90, 0, 0}).fixed(0x17181a).cylinder(g.barrel_r * 1.6f, 0.03f, 10);
    // Grip, slanted back.
    w.at({0, top - 0.05f, back + 0.03f}, {-15, 0, 0}).paint(ColorSlot::Main, glm::vec3(0.8f)).box({0.035f, 0.1f, 0.04f});
    // A length of zero has to be skipped, since a box without depth would still write its front
    // and back faces.
    if (g.stock > 0)
        w.at({0, bore - 0.01f, back - g.stock * 0.5f}).paint(ColorSlot::Main, glm::vec3(0.85f)).box({0.04f, g.body_h * 1.1f, g.stock});
    if (g.mag_len > 0)
        w.at({0, top - g.mag_len * 0.5f, front - 0.08f}, {12, 0, 0}).fixed(kGunMetal).box({0.03f, g.mag_len, 0.05f});
    if (g.box_mag) w.at({0.0f, top - 0.06f, front - 0.12f}).fixed(0x3b4a2f).box({0.09f, 0.11f, 0.12f});
    if (g.scope) {
        w.at({0, bore + g.body_h * 0.5f + 0.03f, front - 0.12f}, {90, 0, 0}).fixed(0x17181a).cylinder(0.022f, 0.28f, 12);
        // The scope tube is 0.28 long around front - 0.12, so it ends at front + 0.02. This
        // slightly wider ring is centred on that end and forms a rim.
        w.at({0, bore + g.body_h * 0.5f + 0.03f, front + 0.02f}, {90, 0, 0}).paint(ColorSlot::Accent).cylinder(0.024f, 0.012f, 12);
    } else {
        w.at({0, bore + g.body_h * 0.5f + 0.012f, front - 0.02f}).paint(ColorSlot::Accent).box({0.012f, 0.024f, 0.012f});  // sight
    }
    if (g.bipod)
        for (float side : {-1.0f, 1.0f})
            w.at({side * 0.03f, bore - 0.08f, muzzle - 0.12f}, {20, 0, side * 15}).fixed(kGunMetal).box({0.01f, 0.16f, 0.01f});
}

void rocket(MeshData& m) {
    ShapeWriter w(m.parts.emplace_back());
    w.at({0, 0, 0}, {90, 0, 0}).paint(ColorSlot::Main).cylinder(0.07f, 0.8f, 10);
    w.at({0, 0, 0.45f}).paint(ColorSlot::Main, glm::vec3(0.8f)).sphere(0.075f, 10, 6);  // nose
    // Two crossed plates through the axis make four fins, each reaching 0.16 out from the centre,
    // well past the body's radius of 0.07.
    for (float a : {0.0f, 90.0f}) w.at({0, 0, -0.35f}, {0, 0, a}).paint(ColorSlot::Accent).box({0.32f, 0.02f, 0.14f});
    w.at({0, 0, -0.44f}).fixed(0xffb000).sphere(0.06f, 8, 5);  // motor glow
}

}  // namespace

GunMuzzle gun_muzzle(MeshKind kind) {
    GunShape g = gun_shape(kind);
    // A kind that is not a gun gets the defaults of GunMuzzle: a point 0.6 ahead and a flash size
    // of 0.2.
    if (g.receiver <= 0) return {};
    float bore = kGunDrop + g.body_h * 0.5f;
    // Repeats the barrel's height and length from gun(), so a change there must be made here too.
    // For the rifle: y = 0.015 + 0.0105 = 0.0255 and z = -0.05 + 0.34 + 0.30 = 0.59.
    return {{0.0f, bore + g.body_h * 0.15f, -0.05f + g.receiver + g.barrel}, g.flash};
}

const char* mesh_kind_name(MeshKind kind) {
    switch (kind) {
        case MeshKind::Box: return "Box";
        case MeshKind::Sphere: return "Sphere";
        case MeshKind::Capsule: return "Capsule";
        case MeshKind::Cylinder: return "Cylinder";
        case MeshKind::Plane: return "Plane";
        case MeshKind::Soldier: return "Soldier";
        case MeshKind::Helicopter: return "Helicopter";
        case MeshKind::Jet: return "Jet";
        case MeshKind::Car: return "Car";
        case MeshKind::Pistol: return "Pistol";
        case MeshKind::Smg: return "Smg";
        case MeshKind::Rifle: return "Rifle";
        case MeshKind::Lmg: return "Lmg";
        case MeshKind::Sniper: return "Sniper";
        case MeshKind::HelicopterHull: return "HelicopterHull";
        case MeshKind::CarBody: return "CarBody";
        case MeshKind::Rocket: return "Rocket";
        case MeshKind::SoldierTorso: return "SoldierTorso";
        case MeshKind::SoldierHead: return "SoldierHead";
        case MeshKind::SoldierHelmet: return "SoldierHelmet";
        case MeshKind::SoldierUpperArm: return "SoldierUpperArm";
        case MeshKind::SoldierForearm: return "SoldierForearm";
        case MeshKind::SoldierThigh: return "SoldierThigh";
        case MeshKind::SoldierShin: return "SoldierShin";
    }
    // Reached only by a value outside the enum's names. Without a default case, a compiler that
    // checks enum switches can point out a kind that has no name yet.
    return "?";
}

std::size_t MeshData::vertex_count() const {
    std::size_t n = 0;
    // Vertices are not shared between triangles, so the total is three times the number of
    // triangles.
    for (auto& p : parts) n += p.vertices.size();
    return n;
}

MeshData build_mesh(MeshKind kind, MeshDetail detail) {
    MeshData m;
    // The detail is a per-thread setting that the round shapes read as they are built, so it must
    // be set before the switch. Builds on different threads do not disturb each other.
    ShapeWriter::detail = detail == MeshDetail::Coarse ? kCoarseShare : 1.0f;
    switch (kind) {
        case MeshKind::Box: ShapeWriter(m.parts.emplace_back()).box({1, 1, 1}); break;
        case MeshKind::Sphere: ShapeWriter(m.parts.emplace_back()).sphere(0.5f); break;
        case MeshKind::Capsule: ShapeWriter(m.parts.emplace_back()).capsule(0.5f, 2.0f); break;
        case MeshKind::Cylinder: ShapeWriter(m.parts.emplace_back()).cylinder(0.5f, 1.0f, 24); break;
        case MeshKind::Plane: ShapeWriter(m.parts.emplace_back()).plane(1, 1); break;
        case MeshKind::Soldier: soldier(m); break;
        case MeshKind::Helicopter: helicopter(m); break;
        case MeshKind::Jet: jet(m); break;
        case MeshKind::Car: car(m); break;
        case MeshKind::Pistol:
        case MeshKind::Smg:
        case MeshKind::Rifle:
        case MeshKind::Lmg:
        case MeshKind::Sniper: gun(m, kind); break;
        case MeshKind::HelicopterHull: helicopter_hull(m); break;
        case MeshKind::CarBody: car_body(m); break;
        case MeshKind::Rocket: rocket(m); break;
        case MeshKind::SoldierTorso:
        case MeshKind::SoldierHead:
        case MeshKind::SoldierHelmet:
        case MeshKind::SoldierUpperArm:
        case MeshKind::SoldierForearm:
        case MeshKind::SoldierThigh:
        case MeshKind::SoldierShin: soldier_piece(m, kind); break;
    }
    // Back to full detail, so a ShapeWriter used later on this thread outside build_mesh() is not
    // left coarse.
    ShapeWriter::detail = 1.0f;
    return m;
}

const MeshData& mesh_data(MeshKind kind, MeshDetail detail) {
    constexpr int kKinds = kMeshKindCount;
    using All = std::array<MeshData, kKinds>;
    auto build = [](MeshDetail d) {
        All a;
        // Casting the index to a kind relies on the enum running from 0 without gaps, with
        // kMeshKindCount taken from its last entry. A kind added after that entry would be missed
        // until the count follows it.
        for (int i = 0; i < kKinds; ++i) a[i] = build_mesh(static_cast<MeshKind>(i), d);
        return a;
    };
    // The first call builds both sets, whichever detail it asks for, and the language makes that
    // first build happen once even with several threads. Returned references stay valid until the
    // statics are destroyed at program exit.
    static const All full = build(MeshDetail::Full);
    static const All coarse = build(MeshDetail::Coarse);
    // The index is not checked, so kind must be one of the enum's values.
    return (detail == MeshDetail::Coarse ? coarse : full)[static_cast<int>(kind)];
}

}  // namespace sp
