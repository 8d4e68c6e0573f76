#pragma once
// A tiny anti-aliased rasteriser for generated sprites: rounded rectangles, circles, rings, arcs,
// thick lines and polygons, composited over what is already there. Pixel units, origin top-left.

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/ui/widgets.h"

namespace sp {

class PixelCanvas {
public:
    // Sizes the buffer to w x h RGBA and clears it to transparent.
    PixelCanvas(std::vector<std::uint8_t>& rgba, int w, int h);

    int width() const { return w_; }
    int height() const { return h_; }

    void rect(glm::vec2 min, glm::vec2 max, Color c, float radius = 0.0f);
    void circle(glm::vec2 centre, float r, Color c);
    void ring(glm::vec2 centre, float r, float thickness, Color c);
    // Part of a ring from angle a0 to a1 (degrees, 0 = right, clockwise on screen).
    void arc(glm::vec2 centre, float r, float thickness, float a0, float a1, Color c);
    void line(glm::vec2 a, glm::vec2 b, float thickness, Color c);
    // Any simple polygon (even-odd rule), supersampled.
    void polygon(const std::vector<glm::vec2>& points, Color c);

    Color pixel(int x, int y) const;

private:
    template <class Coverage>
    void shade(glm::vec2 min, glm::vec2 max, Color c, Coverage&& coverage);
    void blend(int x, int y, Color c, float coverage);

    std::vector<std::uint8_t>& px_;
    int w_, h_;
};

}  // namespace sp
