#pragma once
// DejaVu Sans at the game's three sizes (16 small, 24 labels, 40 titles, at the reference
// resolution), rasterised for the window's actual pixel scale and rebuilt when it changes.

#include <array>

struct ImFont;

namespace sp {

class UiFonts {
public:
    static constexpr std::array<float, 3> kSizes = {16.0f, 24.0f, 40.0f};

    // Rebuilds the atlas for `pixels_per_reference_pixel`; must run outside an ImGui frame.
    void prepare(float pixels_per_reference_pixel);
    // The face rasterised nearest above `reference_size` (the largest beyond 40).
    ImFont* pick(float reference_size) const;
    bool using_dejavu() const { return dejavu_; }

private:
    float built_for_ = 0.0f;
    std::array<ImFont*, 3> fonts_{};
    bool dejavu_ = false;
};

}  // namespace sp
