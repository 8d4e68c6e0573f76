#include <gtest/gtest.h>

#include <string>

#include "engine/graphics/mesh_builder.h"

namespace sp {
namespace {

struct Bounds { glm::vec3 min{1e9f}, max{-1e9f}; };

Bounds bounds_of(const MeshData& m) {
    Bounds b;
    for (auto& p : m.parts)
        for (auto& v : p.vertices) {
            b.min = glm::min(b.min, v.position);
            b.max = glm::max(b.max, v.position);
        }
    return b;
}

// Every generated mesh must be closed-face triangles whose winding matches their normals: the
// renderer culls back faces, so a wrongly wound face would vanish on screen.
TEST(MeshBuilder, EveryKindIsWellFormedTriangles) {
    for (int k = 0; k < kMeshKindCount * 2; ++k) {
        MeshKind kind = static_cast<MeshKind>(k / 2);
        MeshDetail detail = k % 2 ? MeshDetail::Coarse : MeshDetail::Full;
        const MeshData& m = mesh_data(kind, detail);
        SCOPED_TRACE(std::string(mesh_kind_name(kind)) + (k % 2 ? " coarse" : ""));
        ASSERT_FALSE(m.parts.empty());
        for (auto& part : m.parts) {
            ASSERT_GT(part.vertices.size(), 0u);
            ASSERT_EQ(part.vertices.size() % 3, 0u);
            int wrong = 0;
            for (std::size_t i = 0; i < part.vertices.size(); i += 3) {
                const auto &a = part.vertices[i], &b = part.vertices[i + 1], &c = part.vertices[i + 2];
                glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
                if (glm::dot(face, a.normal + b.normal + c.normal) <= 0) ++wrong;
                for (auto* v : {&a, &b, &c}) {
                    EXPECT_NEAR(glm::length(v->normal), 1.0f, 1e-3f);
                    EXPECT_GE(v->slot, 0.0f);
                    EXPECT_LE(v->slot, 2.0f);
                }
            }
            EXPECT_EQ(wrong, 0);
        }
    }
}

// A coarse mesh stands in for the full one far off and in the sun's shadow map: the same parts
// and the same size, with fewer vertices wherever the shape is round.
TEST(MeshBuilder, ACoarseMeshKeepsItsKindsPartsAndSizeWithFewerVertices) {
    for (int k = 0; k < kMeshKindCount; ++k) {
        MeshKind kind = static_cast<MeshKind>(k);
        SCOPED_TRACE(mesh_kind_name(kind));
        const MeshData &full = mesh_data(kind), &coarse = mesh_data(kind, MeshDetail::Coarse);
        ASSERT_EQ(coarse.parts.size(), full.parts.size());
        EXPECT_LE(coarse.vertex_count(), full.vertex_count());
        Bounds a = bounds_of(full), b = bounds_of(coarse);
        glm::vec3 size = a.max - a.min;
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(b.min[i], a.min[i], 0.08f * size[i] + 1e-4f);
            EXPECT_NEAR(b.max[i], a.max[i], 0.08f * size[i] + 1e-4f);
        }
    }
    for (MeshKind round : {MeshKind::Sphere, MeshKind::SoldierTorso, MeshKind::SoldierHead, MeshKind::SoldierThigh})
        EXPECT_LT(mesh_data(round, MeshDetail::Coarse).vertex_count() * 2, mesh_data(round).vertex_count()) << mesh_kind_name(round);
    EXPECT_EQ(mesh_data(MeshKind::Box, MeshDetail::Coarse).vertex_count(), mesh_data(MeshKind::Box).vertex_count());
}

// Each gun class has its own silhouette: longer classes are longer, and the muzzle point sits at
// the barrel's front end, where the flash and tracers start.
TEST(MeshBuilder, GunsGrowByClassAndTheirMuzzleIsTheBarrelsEnd) {
    const MeshKind guns[] = {MeshKind::Pistol, MeshKind::Smg, MeshKind::Rifle, MeshKind::Lmg, MeshKind::Sniper};
    float last_length = 0, last_flash = 0;
    for (MeshKind kind : guns) {
        SCOPED_TRACE(mesh_kind_name(kind));
        Bounds b = bounds_of(mesh_data(kind));
        float length = b.max.z - b.min.z;
        EXPECT_GT(length, last_length);
        last_length = length;
        GunMuzzle muzzle = gun_muzzle(kind);
        EXPECT_NEAR(muzzle.point.z, b.max.z, 0.005f);
        EXPECT_GT(muzzle.point.y, b.min.y);
        EXPECT_LT(muzzle.point.y, b.max.y);
        EXPECT_GT(muzzle.flash_size, 0.05f);
        EXPECT_LT(muzzle.flash_size, 0.3f);  // sized to the gun, not a screen-filling star
        if (kind != MeshKind::Sniper) {
            EXPECT_GE(muzzle.flash_size, last_flash);
        }
        last_flash = muzzle.flash_size;
    }
}

TEST(MeshBuilder, PrimitivesHaveTheirUnitSizesAndOutwardNormals) {
    struct Case { MeshKind kind; glm::vec3 min, max; bool convex; };
    const Case cases[] = {
        {MeshKind::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
        {MeshKind::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
        {MeshKind::Capsule, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}, true},
        {MeshKind::Cylinder, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
        {MeshKind::Plane, {-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, 0.5f}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(mesh_kind_name(c.kind));
        const MeshData& m = mesh_data(c.kind);
        Bounds b = bounds_of(m);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(b.min[i], c.min[i], 0.01f);
            EXPECT_NEAR(b.max[i], c.max[i], 0.01f);
        }
        if (!c.convex) continue;
        for (auto& v : m.parts[0].vertices) EXPECT_GT(glm::dot(v.normal, v.position), 0.0f);
    }
}

TEST(MeshBuilder, CompoundShapesStandOnTheirOriginAndFaceForward) {
    // Soldier and car stand on y = 0; aircraft are centred; all face +Z.
    Bounds soldier = bounds_of(mesh_data(MeshKind::Soldier));
    EXPECT_NEAR(soldier.min.y, 0.0f, 0.02f);
    EXPECT_GT(soldier.max.y, 1.7f);
    EXPECT_LT(soldier.max.y, 1.95f);
    Bounds car = bounds_of(mesh_data(MeshKind::Car));
    EXPECT_NEAR(car.min.y, 0.0f, 0.02f);
    EXPECT_NEAR(car.max.z - car.min.z, 4.2f, 0.2f);
    Bounds jet = bounds_of(mesh_data(MeshKind::Jet));
    EXPECT_GT(jet.max.z, -jet.min.z);  // the nose is the longer half, at +Z
    EXPECT_GT(jet.max.x - jet.min.x, 10.0f);  // wings
    // The helicopter's rotors spin about their own hubs.
    const MeshData& heli = mesh_data(MeshKind::Helicopter);
    int spinning = 0;
    for (auto& p : heli.parts)
        if (p.spin_degrees_per_second > 0) ++spinning;
    EXPECT_EQ(spinning, 2);
    // Soldiers and the helicopter carry an accent (armband, stripe) the game colours.
    for (MeshKind k : {MeshKind::Soldier, MeshKind::Helicopter, MeshKind::Jet, MeshKind::Car}) {
        bool accent = false;
        for (auto& p : mesh_data(k).parts)
            for (auto& v : p.vertices) accent = accent || v.slot == static_cast<float>(ColorSlot::Accent);
        EXPECT_TRUE(accent) << mesh_kind_name(k);
    }
}

}  // namespace
}  // namespace sp
