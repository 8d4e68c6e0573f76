#pragma once
// The sky as a mesh of directions, so its colours are worked out per vertex rather than per
// pixel: a software rasteriser then only fills the sky with interpolated colour.
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

namespace sp {

// What a vertex of the sky stands for; its colour is made in the sky's vertex shader.
enum class SkyPart : std::uint8_t {
    Dome = 0,  // the gradient from horizon to zenith, by the direction's height
    Glow = 1,  // the sun's (or moon's) glow and disc, by the angle from the pole of its own frame
    Star = 2,  // a star, faded in above the horizon
};

struct SkyVertex {
    glm::vec3 direction;  // a Dome or Star vertex: a world direction; a Glow vertex: in the sun's frame (+z at the sun)
    float part;           // a SkyPart
};

struct SkyDome {
    std::vector<SkyVertex> vertices;  // triangles: the dome, then the glow, then the stars
    int dome_count = 0, glow_count = 0, star_count = 0;
};

// The gradient reaches the top colour at this height of a direction; above it the dome is one colour.
constexpr float kSkyGradientTop = 0.55f;
// The glow is below a 255th of the sun's colour beyond this angle from it (radians).
constexpr float kSkyGlowRadius = 0.454f;

// The same dome every call: the stars are placed from a fixed seed, so every run shows the same sky.
SkyDome build_sky_dome();

}  // namespace sp
