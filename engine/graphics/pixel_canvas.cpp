/*
 * Draws anti-aliased shapes into a caller's RGBA byte buffer. Each drawing method passes shade a
 * bounding box and a function giving the coverage of a pixel, from 0 to 1; shade clips the box to
 * the canvas and blend composites each pixel. Most shapes get their coverage from a signed
 * distance, negative inside, while polygon counts samples. Later shapes go over earlier ones, so
 * the order of calls matters.
 */
#include "engine/graphics/pixel_canvas.h"

#include <algorithm>
#include <cmath>

namespace sp {

namespace {
float saturate(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
// Signed distances turn into coverage over one pixel's width.
float cover(float distance) { return saturate(0.5f - distance); }

// Clamping t to the segment gives lines round ends; a segment without length is treated as the
// point a.
float segment_distance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    glm::vec2 ab = b - a;
    float len2 = glm::dot(ab, ab);
    float t = len2 > 0 ? saturate(glm::dot(p - a, ab) / len2) : 0.0f;
    return glm::length(p - (a + ab * t));
}

bool inside(const std::vector<glm::vec2>& poly, glm::vec2 p) {
    bool in = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const glm::vec2 &a = poly[i], &b = poly[j];
        // Counting an end as above only when strictly greater makes a shared corner count once,
        // and skips level edges that would divide by zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}
}  // namespace

// Old contents are discarded. The canvas keeps a reference, so the vector must outlive it and keep
// its size.
PixelCanvas::PixelCanvas(std::vector<std::uint8_t>& rgba, int w, int h) : px_(rgba), w_(w), h_(h) {
    px_.assign(static_cast<std::size_t>(w) * h * 4, 0);
}

// Coordinates must lie on the canvas, which shade ensures. White at half coverage over opaque
// black gives 0.5, stored as 128.
void PixelCanvas::blend(int x, int y, Color c, float coverage) {
    float a = saturate(c.a * coverage);
    if (a <= 0.0f) return;
    std::uint8_t* p = &px_[(static_cast<std::size_t>(y) * w_ + x) * 4];
    float da = p[3] / 255.0f;
    float out_a = a + da * (1.0f - a);
    // Straight-alpha "over": a half-covered edge keeps the shape's own colour.
    auto channel = [&](int i, float src) {
        float dst = p[i] / 255.0f;
        float v = out_a > 0 ? (src * a + dst * da * (1.0f - a)) / out_a : 0.0f;
        p[i] = static_cast<std::uint8_t>(std::lround(saturate(v) * 255.0f));
    };
    channel(0, c.r);
    channel(1, c.g);
    channel(2, c.b);
    p[3] = static_cast<std::uint8_t>(std::lround(out_a * 255.0f));
}

// Samples at pixel centres; the extra pixel around the box keeps soft edges from being cut off.
template <class Coverage>
void PixelCanvas::shade(glm::vec2 min, glm::vec2 max, Color c, Coverage&& coverage) {
    int x0 = std::max(0, static_cast<int>(std::floor(min.x)) - 1), y0 = std::max(0, static_cast<int>(std::floor(min.y)) - 1);
    int x1 = std::min(w_ - 1, static_cast<int>(std::ceil(max.x)) + 1), y1 = std::min(h_ - 1, static_cast<int>(std::ceil(max.y)) + 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) blend(x, y, c, coverage(glm::vec2(x + 0.5f, y + 0.5f)));
}

void PixelCanvas::rect(glm::vec2 min, glm::vec2 max, Color c, float radius) {
    glm::vec2 centre = (min + max) * 0.5f, half = (max - min) * 0.5f;
    // Limits the radius to half the shorter side, so a 256 x 88 box with radius 60 gets 44 and
    // becomes a pill.
    radius = std::min(radius, std::min(half.x, half.y));
    shade(min, max, c, [&](glm::vec2 p) {
        glm::vec2 q = glm::abs(p - centre) - (half - radius);
        float d = glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
        return cover(d);
    });
}

void PixelCanvas::circle(glm::vec2 centre, float r, Color c) {
    shade(centre - r, centre + r, c, [&](glm::vec2 p) { return cover(glm::length(p - centre) - r); });
}

// r is the outer edge: with r = 10 and thickness 4 the band runs from 6 to 10.
void PixelCanvas::ring(glm::vec2 centre, float r, float thickness, Color c) {
    shade(centre - r, centre + r, c, [&](glm::vec2 p) {
        return cover(std::abs(glm::length(p - centre) - (r - thickness * 0.5f)) - thickness * 0.5f);
    });
}

// Angles are shifted into the turn starting at a0, so a1 must not be below a0. Beyond a1, the
// distance to the nearer end point gives round caps.
void PixelCanvas::arc(glm::vec2 centre, float r, float thickness, float a0, float a1, Color c) {
    float mid = r - thickness * 0.5f;
    auto at = [&](float deg) {
        float a = glm::radians(deg);
        return centre + glm::vec2(std::cos(a), std::sin(a)) * mid;
    };
    glm::vec2 e0 = at(a0), e1 = at(a1);
    shade(centre - r, centre + r, c, [&](glm::vec2 p) {
        glm::vec2 d = p - centre;
        float deg = glm::degrees(std::atan2(d.y, d.x));
        while (deg < a0) deg += 360.0f;
        while (deg > a0 + 360.0f) deg -= 360.0f;
        float dist = deg <= a1 ? std::abs(glm::length(d) - mid)
                               : std::min(glm::length(p - e0), glm::length(p - e1));
        return cover(dist - thickness * 0.5f);
    });
}

void PixelCanvas::line(glm::vec2 a, glm::vec2 b, float thickness, Color c) {
    glm::vec2 pad(thickness);
    shade(glm::min(a, b) - pad, glm::max(a, b) + pad, c,
          [&](glm::vec2 p) { return cover(segment_distance(p, a, b) - thickness * 0.5f); });
}

void PixelCanvas::polygon(const std::vector<glm::vec2>& points, Color c) {
    if (points.size() < 3) return;
    glm::vec2 mn = points[0], mx = points[0];
    for (auto& p : points) {
        mn = glm::min(mn, p);
        mx = glm::max(mx, p);
    }
    // Sixteen samples per pixel give coverage in steps of 1/16; 12 hits make 0.75.
    shade(mn, mx, c, [&](glm::vec2 p) {
        int hits = 0;
        for (int sy = 0; sy < 4; ++sy)
            for (int sx = 0; sx < 4; ++sx)
                hits += inside(points, p + glm::vec2((sx - 1.5f) / 4.0f, (sy - 1.5f) / 4.0f)) ? 1 : 0;
        return hits / 16.0f;
    });
}

// Does no bounds check, so x and y must lie on the canvas.
Color PixelCanvas::pixel(int x, int y) const {
    const std::uint8_t* p = &px_[(static_cast<std::size_t>(y) * w_ + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

}  // namespace sp
