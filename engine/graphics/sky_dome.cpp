#include "engine/graphics/sky_dome.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

namespace sp {

namespace {

constexpr int kSegments = 48;
// Rings of the gradient's band, evenly in height: the colour between two is close to linear.
constexpr int kGradientRings = 14;
// Rings of the glow, packed toward the sun where its disc changes fastest.
constexpr int kGlowRings = 28;
constexpr int kGlowSegments = 24;
constexpr int kStars = 1600;
// A star's half-width (radians): about three pixels of a 1280-pixel view.
constexpr float kStarHalf = 0.0021f;

void push(SkyDome& d, glm::vec3 v, SkyPart part) { d.vertices.push_back({v, static_cast<float>(part)}); }

// A band between two rings of `segments` directions each, wound to face the centre.
void band(SkyDome& d, const std::vector<glm::vec3>& lower, const std::vector<glm::vec3>& upper, SkyPart part) {
    const std::size_t n = lower.size();
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t j = (i + 1) % n;
        push(d, lower[i], part), push(d, upper[i], part), push(d, lower[j], part);
        push(d, lower[j], part), push(d, upper[i], part), push(d, upper[j], part);
    }
}

std::vector<glm::vec3> ring(float height, int segments, bool y_up) {
    std::vector<glm::vec3> r;
    const float across = std::sqrt(std::max(0.0f, 1.0f - height * height));
    for (int i = 0; i < segments; ++i) {
        float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
        float x = across * std::cos(a), z = across * std::sin(a);
        r.push_back(y_up ? glm::vec3(x, height, z) : glm::vec3(x, z, height));
    }
    return r;
}

// A small generator of our own: the same stars on every platform and library.
struct StarSeed {
    std::uint32_t s = 0x5eed51u;
    float next() {
        s ^= s << 13, s ^= s >> 17, s ^= s << 5;
        return static_cast<float>(s >> 8) / 16777216.0f;
    }
};

}  // namespace

SkyDome build_sky_dome() {
    SkyDome d;
    // The dome: the horizon up to where the gradient ends, then one flat cap of the top colour
    // (only the direction of a vertex counts, so a flat cap shows the same as a round one).
    std::vector<glm::vec3> lower = ring(0.0f, kSegments, true);
    for (int k = 1; k <= kGradientRings; ++k) {
        std::vector<glm::vec3> upper = ring(kSkyGradientTop * static_cast<float>(k) / kGradientRings, kSegments, true);
        band(d, lower, upper, SkyPart::Dome);
        lower = std::move(upper);
    }
    for (int i = 0; i < kSegments; ++i) {
        int j = (i + 1) % kSegments;
        push(d, lower[static_cast<std::size_t>(i)], SkyPart::Dome), push(d, glm::vec3(0, 1, 0), SkyPart::Dome),
            push(d, lower[static_cast<std::size_t>(j)], SkyPart::Dome);
    }
    d.dome_count = static_cast<int>(d.vertices.size());

    // The glow: a fan at the sun, then rings out to where it fades to nothing.
    auto glow_height = [](int k) {
        float f = static_cast<float>(k) / kGlowRings;
        return std::cos(kSkyGlowRadius * f * f);
    };
    lower = ring(glow_height(1), kGlowSegments, false);
    for (int i = 0; i < kGlowSegments; ++i) {
        int j = (i + 1) % kGlowSegments;
        push(d, glm::vec3(0, 0, 1), SkyPart::Glow), push(d, lower[static_cast<std::size_t>(i)], SkyPart::Glow),
            push(d, lower[static_cast<std::size_t>(j)], SkyPart::Glow);
    }
    for (int k = 2; k <= kGlowRings; ++k) {
        std::vector<glm::vec3> upper = ring(glow_height(k), kGlowSegments, false);
        band(d, upper, lower, SkyPart::Glow);
        lower = std::move(upper);
    }
    d.glow_count = static_cast<int>(d.vertices.size()) - d.dome_count;

    // Stars: evenly over the sphere above the horizon, each a small square facing the eye.
    StarSeed seed;
    for (int n = 0; n < kStars; ++n) {
        float y = 0.02f + 0.98f * seed.next();
        float a = 2.0f * std::numbers::pi_v<float> * seed.next();
        float across = std::sqrt(1.0f - y * y);
        glm::vec3 c(across * std::cos(a), y, across * std::sin(a));
        glm::vec3 side = glm::normalize(glm::cross(c, glm::vec3(0, 1, 0)));
        glm::vec3 up = glm::cross(side, c);
        side *= kStarHalf, up *= kStarHalf;
        glm::vec3 q[4] = {c - side - up, c + side - up, c + side + up, c - side + up};
        for (int i : {0, 1, 2, 0, 2, 3}) push(d, q[i], SkyPart::Star);
    }
    d.star_count = static_cast<int>(d.vertices.size()) - d.dome_count - d.glow_count;
    return d;
}

}  // namespace sp
