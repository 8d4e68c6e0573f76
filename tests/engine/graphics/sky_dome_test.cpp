#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/graphics/sky_dome.h"

namespace sp::testing {
namespace {

// Whether the ray from the eye along `d` passes through the triangle (a, b, c).
bool hits(glm::vec3 d, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    glm::vec3 e1 = b - a, e2 = c - a, p = glm::cross(d, e2);
    float det = glm::dot(e1, p);
    if (std::abs(det) < 1e-9f) return false;
    glm::vec3 s = -a;
    float u = glm::dot(s, p) / det;
    glm::vec3 q = glm::cross(s, e1);
    float v = glm::dot(d, q) / det, t = glm::dot(e2, q) / det;
    const float eps = 1e-5f;
    return u >= -eps && v >= -eps && u + v <= 1.0f + eps && t > 0.0f;
}

bool covered(const SkyDome& dome, int first, int count, glm::vec3 d) {
    for (int i = first; i + 2 < first + count; i += 3) {
        const auto& v = dome.vertices;
        if (hits(d, v[i].direction, v[i + 1].direction, v[i + 2].direction)) return true;
    }
    return false;
}

TEST(SkyDome, TheDomeLeavesNoHoleAboveTheHorizonAndTheGlowCoversAllItShows) {
    SkyDome dome = build_sky_dome();
    ASSERT_EQ(dome.dome_count + dome.glow_count + dome.star_count, static_cast<int>(dome.vertices.size()));
    // Directions over the whole upper half, including the zenith and just above the horizon.
    for (float elev : {0.01f, 0.2f, 0.57f, 0.6f, 1.0f, 1.4f, 1.5707f})
        for (int a = 0; a < 37; ++a) {
            float az = 0.17f * static_cast<float>(a);
            glm::vec3 d(std::cos(elev) * std::cos(az), std::sin(elev), std::cos(elev) * std::sin(az));
            EXPECT_TRUE(covered(dome, 0, dome.dome_count, d)) << "elevation " << elev << " azimuth " << az;
        }
    // The glow (drawn in its own frame, the sun at +z) reaches every direction where the sky's
    // glow is still a visible step, and its edge is where that glow has faded to nothing.
    for (float angle : {0.0f, 0.003f, 0.05f, 0.2f, 0.4f, 0.45f})
        for (int a = 0; a < 13; ++a) {
            float az = 0.5f * static_cast<float>(a);
            glm::vec3 d(std::sin(angle) * std::cos(az), std::sin(angle) * std::sin(az), std::cos(angle));
            EXPECT_TRUE(covered(dome, dome.dome_count, dome.glow_count, d)) << "angle " << angle;
        }
    float edge = 1.0f - std::cos(kSkyGlowRadius);
    EXPECT_LT(std::exp2(edge * -69.25f) * 0.3f, 1.0f / 255.0f);
}

TEST(SkyDome, StarsAreTheSameEveryRunAndSpreadOverTheSkyAboveTheHorizon) {
    SkyDome a = build_sky_dome(), b = build_sky_dome();
    ASSERT_GT(a.star_count, 0);
    ASSERT_EQ(a.vertices.size(), b.vertices.size());
    int quadrant[4] = {0, 0, 0, 0};
    for (int i = a.dome_count + a.glow_count; i < static_cast<int>(a.vertices.size()); ++i) {
        glm::vec3 d = a.vertices[static_cast<std::size_t>(i)].direction;
        EXPECT_EQ(d, b.vertices[static_cast<std::size_t>(i)].direction);
        EXPECT_GT(d.y, 0.0f);
        EXPECT_NEAR(glm::length(d), 1.0f, 0.01f);
        ++quadrant[(d.x > 0 ? 1 : 0) + (d.z > 0 ? 2 : 0)];
    }
    // Each corner of the sky has about a quarter of them.
    for (int q : quadrant) EXPECT_GT(q, a.star_count / 6);
}

}  // namespace
}  // namespace sp::testing
