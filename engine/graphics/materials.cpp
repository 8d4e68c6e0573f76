/*
 * Turns a seeded recipe into the bytes of a square tiling image and keeps the table of recipes.
 * Each pattern function maps a position on the tile and a seed to a Texel, built from noise and
 * waves that repeat a whole number of times per tile. make_material_images works in two passes:
 * the first writes blue and alpha and stores the heights, the second reads neighbouring heights
 * for the normal in red and green, so it needs the first complete. The recipe table is separate
 * state that image making never reads.
 */
#include "engine/graphics/materials.h"

#include <algorithm>
#include <cmath>

namespace sp {

namespace {

constexpr float kTau = 6.28318530718f;

std::uint32_t hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

// Keeps the low 24 bits, which a float holds exactly, so the result spans 0 to 1 with both ends
// included.
float unit(std::uint32_t h) { return static_cast<float>(h & 0xffffff) / 16777215.0f; }

// Value noise on a lattice of `px` by `py` cells across the tile, so it wraps at the edges.
float value_noise(float u, float v, int px, int py, std::uint32_t seed) {
    float x = u * px, y = v * py;
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - x0, fy = y - y0;
    auto at = [&](int i, int j) {
        // Both steps of the modulo keep a negative index in range. With 4 cells, the right
        // neighbour of cell 3 is 4, which wraps to 0 and so matches the next tile.
        auto wrap = [](int k, int period) { return static_cast<std::uint32_t>(((k % period) + period) % period); };
        return unit(hash(wrap(i, px), wrap(j, py), seed));
    };
    // Eased weights have no slope at the lattice points, so cell borders do not show as creases.
    float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

// Octaves of value noise, 0..1, each twice as fine and half as strong; `px` by `py` cells at first
// (stretched when they differ).
float fbm2(float u, float v, int px, int py, int octaves, std::uint32_t seed) {
    float sum = 0, weight = 0, amp = 1;
    for (int o = 0; o < octaves; ++o) {
        // Doubling the cell counts keeps them whole, so every octave still tiles; the seed offset
        // stops the octaves from repeating one another.
        sum += value_noise(u, v, px << o, py << o, seed + o * 101u) * amp;
        weight += amp;
        amp *= 0.5f;
    }
    // Two octaves weigh 1 + 0.5 = 1.5, and dividing by that brings the sum back to 0..1. At least
    // one octave is needed, or this is 0 / 0.
    return sum / weight;
}

float fbm(float u, float v, int period, int octaves, std::uint32_t seed) { return fbm2(u, v, period, period, octaves, seed); }

// Eases from 0 at `a` to 1 at `b`, flat outside; `a` and `b` must differ. Callers write 1 -
// smooth(...) for a line that fades with distance.
float smooth(float a, float b, float x) {
    float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

struct Texel {
    float shade = 1;     // the factor on the colour
    float accent = 0;    // 0..1: how far the material's accent colour takes over (stain, rust, mortar)
    float height = 0.5f; // 0..1, for the normal
};

Texel sand(float u, float v, std::uint32_t s) {
    // Wind ripples: crests across the tile, bent by a slow noise so they never run straight.
    float warp = fbm(u, v, 3, 3, s) * 2.0f;
    // The factors 9 and 2 must stay whole, or the ripples would break at the tile's edge.
    float ripple = 0.5f + 0.5f * std::sin(kTau * (v * 9.0f + u * 2.0f) + warp * 3.0f);
    float grain = fbm(u, v, 32, 2, s + 7);
    // A pair of tyre tracks wandering down the tile.
    float lane = u + (fbm(0.0f, v, 2, 2, s + 13) - 0.5f) * 0.15f;
    float track = 0;
    // The wobble is at most 0.075 either way, so the track centres stay between 0.275 and 0.625
    // and never cross the tile's side edges.
    for (float c : {0.35f, 0.55f}) track = std::max(track, 1.0f - smooth(0.0f, 0.025f, std::abs(lane - c)));
    float patches = fbm(u, v, 4, 3, s + 29);
    float k = 0.97f + 0.06f * ripple + 0.08f * (grain - 0.5f) + 0.12f * (patches - 0.5f);
    return {k, 0.45f * track, 0.45f * ripple + 0.25f * grain - 0.3f * track + 0.3f};
}

Texel plaster(float u, float v, std::uint32_t s) {
    float grain = fbm(u, v, 24, 3, s);
    float blotch = fbm(u, v, 3, 4, s + 5);
    // Rain streaks: noise stretched down the wall.
    float drip = fbm2(u, v, 8, 1, 2, s + 11);
    // The stronger of the two stains wins rather than their sum, so the accent never passes 0.7.
    float stain = std::max(smooth(0.55f, 0.8f, blotch) * 0.7f, smooth(0.55f, 0.8f, drip) * 0.6f);
    return {1.0f + 0.08f * (grain - 0.5f), stain, 0.5f + 0.35f * (grain - 0.5f)};
}

Texel concrete(float u, float v, std::uint32_t s) {
    float grain = fbm(u, v, 16, 4, s);
    // One draw per cell of a 256 grid, so about 1.5% of the cells become pores.
    float pores = unit(hash(static_cast<std::uint32_t>(u * 256), static_cast<std::uint32_t>(v * 256), s + 3)) > 0.985f ? 1.0f : 0.0f;
    float stain = fbm(u, v, 2, 3, s + 9);
    // Formwork seams every half tile.
    float seam = 1.0f - smooth(0.0f, 0.012f, std::min(std::abs(std::fmod(u, 0.5f)), std::abs(std::fmod(v, 0.5f))));
    float k = 1.0f + 0.14f * (grain - 0.5f) - 0.2f * pores - 0.15f * seam;
    return {k, smooth(0.5f, 0.85f, stain) * 0.8f, 0.5f + 0.3f * (grain - 0.5f) - 0.3f * pores - 0.4f * seam};
}

Texel brick(float u, float v, std::uint32_t s) {
    constexpr int rows = 8, cols = 4;
    float y = v * rows;
    int row = static_cast<int>(std::floor(y));
    // Odd rows shift by half a brick. The row count must stay even so that row 7 meets row 0 of
    // the next tile with the offset still alternating.
    float x = u * cols + (row % 2 ? 0.5f : 0.0f);
    int col = static_cast<int>(std::floor(x));
    float fx = x - col, fy = y - row;
    // A brick cell is twice as wide as it is high in tile units, so halving the vertical distance
    // gives level and upright joints the same thickness.
    float edge = std::min({fx, 1 - fx, (fy) * 0.5f, (1 - fy) * 0.5f});
    float mortar = 1.0f - smooth(0.02f, 0.045f, edge);
    // In shifted rows x reaches 4.5, so column 4 wraps to 0 and the brick cut by the tile's edge
    // has one tone on both sides.
    float tone = unit(hash(static_cast<std::uint32_t>(((col % cols) + cols) % cols), static_cast<std::uint32_t>(row), s));
    float grain = fbm(u, v, 32, 2, s + 17);
    float k = 0.85f + 0.28f * tone + 0.1f * (grain - 0.5f);
    return {k, mortar, 0.8f - 0.7f * mortar + 0.1f * grain};
}

Texel metal(float u, float v, std::uint32_t s) {
    float brushed = fbm2(u, v, 4, 48, 2, s);
    float rust = smooth(0.58f, 0.8f, fbm(u, v, 4, 4, s + 21));
    float seam = 1.0f - smooth(0.0f, 0.01f, std::abs(std::fmod(v + 0.25f, 0.5f)));
    float rivet = 0;
    {
        // Eight rivets across in two rows, centred where 2v + 0.44 leaves 0.5, at v = 0.03 and
        // 0.53, clear of the seams at 0.25 and 0.75.
        float rx = std::fmod(u * 8.0f, 1.0f) - 0.5f, ry = std::fmod(v * 2.0f + 0.5f - 0.06f, 1.0f) - 0.5f;
        float d = std::sqrt(rx * rx + ry * ry * 64.0f);
        rivet = 1.0f - smooth(0.12f, 0.2f, d);
    }
    float k = 1.0f + 0.07f * (brushed - 0.5f) - 0.18f * seam;
    float h = 0.5f + 0.1f * brushed - 0.35f * seam + 0.3f * rivet + 0.1f * rust * (fbm(u, v, 32, 1, s + 5) - 0.5f);
    return {k, rust, h};
}

Texel wood(float u, float v, std::uint32_t s) {
    constexpr int planks = 5;
    float x = u * planks;
    int plank = static_cast<int>(std::floor(x));
    float fx = x - plank;
    float gap = 1.0f - smooth(0.0f, 0.04f, std::min(fx, 1 - fx));
    float tone = unit(hash(static_cast<std::uint32_t>(plank % planks), 0, s));
    // A seed per plank breaks the grain at each joint, where the gap covers the jump.
    float warp = fbm(u, v, 4, 3, s + plank * 7u);
    float grain = 0.5f + 0.5f * std::sin(kTau * (fx * 6.0f + warp * 4.0f + v));
    float knot = smooth(0.75f, 0.9f, fbm(u, v, 6, 2, s + 31));
    float k = 0.85f + 0.2f * tone + 0.12f * grain - 0.2f * knot;
    return {k, gap, 0.6f + 0.15f * grain - 0.55f * gap};
}

Texel texel(SurfacePattern p, float u, float v, std::uint32_t s) {
    switch (p) {
        case SurfacePattern::Sand: return sand(u, v, s);
        case SurfacePattern::Plaster: return plaster(u, v, s);
        case SurfacePattern::Concrete: return concrete(u, v, s);
        case SurfacePattern::Brick: return brick(u, v, s);
        case SurfacePattern::Metal: return metal(u, v, s);
        case SurfacePattern::Wood: return wood(u, v, s);
    }
    return {};
}

// Clamps before narrowing, since 256 would otherwise wrap to 0.
std::uint8_t byte(float x) { return static_cast<std::uint8_t>(std::clamp(std::lround(x), 0L, 255L)); }

}  // namespace

// The match is exact, lower case included; `out` is left untouched when the name is unknown.
bool surface_pattern_from_name(const std::string& name, SurfacePattern& out) {
    static const std::pair<const char*, SurfacePattern> names[] = {
        {"sand", SurfacePattern::Sand},   {"plaster", SurfacePattern::Plaster}, {"concrete", SurfacePattern::Concrete},
        {"brick", SurfacePattern::Brick}, {"metal", SurfacePattern::Metal},     {"wood", SurfacePattern::Wood}};
    for (const auto& [n, p] : names)
        if (name == n) return out = p, true;
    return false;
}

MaterialImages make_material_images(const MaterialRecipe& r, int size) {
    MaterialImages out;
    size = std::max(size, 4);
    out.size = size;
    std::vector<float> height(static_cast<std::size_t>(size) * size);
    out.surface.resize(height.size() * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float u = (x + 0.5f) / size, v = (y + 0.5f) / size;
            Texel t = texel(r.pattern, u, v, r.seed);
            std::size_t i = static_cast<std::size_t>(y) * size + x;
            height[i] = t.height;
            // A shade of 0.85 at contrast 2 gives 0.7 x 128 = 89.6, stored as 90. Factors of about
            // 2 and above saturate at 255.
            out.surface[i * 4 + 2] = byte((1.0f + (t.shade - 1.0f) * r.contrast) * 128.0f);
            out.surface[i * 4 + 3] = byte(std::clamp(t.accent * r.contrast, 0.0f, 1.0f) * 255.0f);
        }
    // The relief's slope, wrapping at the edges like the image, as a tangent-space normal. The
    // strength is per texel of the full-size image, so a smaller image keeps the same bumps.
    float strength = r.relief * 2.0f * static_cast<float>(size) / kFullMaterialSize;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            auto h = [&](int i, int j) { return height[static_cast<std::size_t>((j + size) % size) * size + (i + size) % size]; };
            float dx = (h(x + 1, y) - h(x - 1, y)) * strength;
            float dy = (h(x, y + 1) - h(x, y - 1)) * strength;
            // The normal is (-dx, -dy, 1) scaled to unit length. A flat spot stores 128 in both
            // channels; dx = 0.75 with dy = 0 gives a length of 1.25, x = -0.6 and a red of 51.
            float len = std::sqrt(dx * dx + dy * dy + 1.0f);
            std::size_t i = (static_cast<std::size_t>(y) * size + x) * 4;
            out.surface[i + 0] = byte((-dx / len * 0.5f + 0.5f) * 255.0f);
            out.surface[i + 1] = byte((-dy / len * 0.5f + 0.5f) * 255.0f);
        }
    return out;
}

int material_image_size(int texture_limit) {
    // A limit of 1 gives 128; from 4 upwards the floor of 16 holds. The clamp also keeps the shift
    // count valid for negative or huge limits.
    return std::max(kFullMaterialSize >> std::clamp(texture_limit, 0, 6), 16);
}

MaterialLibrary& MaterialLibrary::shared() {
    static MaterialLibrary library;
    return library;
}

// Replacing keeps the recipe's place, so indices handed out earlier still point to the same name.
// The version rises even when the new recipe equals the old one.
int MaterialLibrary::add(const MaterialRecipe& recipe) {
    ++version_;
    int i = index(recipe.name);
    if (i >= 0) {
        recipes_[static_cast<std::size_t>(i)] = recipe;
        return i;
    }
    recipes_.push_back(recipe);
    return static_cast<int>(recipes_.size()) - 1;
}

int MaterialLibrary::index(const std::string& name) const {
    for (std::size_t i = 0; i < recipes_.size(); ++i)
        if (recipes_[i].name == name) return static_cast<int>(i);
    return -1;
}

// Indices start again from 0 after this, so earlier ones no longer hold. The version goes up
// instead of back to zero, so a reader comparing it still notices the change.
void MaterialLibrary::clear() {
    recipes_.clear();
    ++version_;
}

}  // namespace sp
