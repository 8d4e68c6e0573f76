/*
 * Paints the generated sprites into memory and inspects the raw RGBA bytes, with no window or
 * graphics device in the tests. Registered sprites are looked up by name, painted at their own
 * size and checked for visible pixels, or compared byte for byte within a family. The last test
 * draws on a canvas directly to pin down edge coverage and blending.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/graphics/generated_sprites.h"
#include "engine/graphics/pixel_canvas.h"

namespace sp {
namespace {

std::vector<std::uint8_t> paint(const SpriteInfo& s) {
    std::vector<std::uint8_t> px;
    s.paint(px, s.width, s.height);
    return px;
}

// Packs the pixels into a string so that a set can compare whole pictures; two identical ones
// collapse into a single entry.
std::string bytes(const std::vector<std::uint8_t>& px) { return std::string(px.begin(), px.end()); }

TEST(GeneratedSprites, EveryNameIsRegisteredAndPaintsAVisiblePicture) {
    Sprites sprites;
    register_generated_sprites(sprites);
    const auto& names = generated_sprite_names();
    // Stored profiles keep these names: the fixed ones must exist under exactly these spellings.
    for (const char* n : {"Picture0", "Picture11", "Flag0", "Flag11", "Weapon0", "Weapon5", "Lock", "Coin",
                          "ButtonPrimary", "JoystickBase", "IconFire", "AutoOn", "ClickedOff", "Badge12"})
        EXPECT_TRUE(sprites.has(n)) << n;
    // Catches a sprite that is registered but not listed, which the loop below would never visit.
    EXPECT_EQ(sprites.names().size(), names.size());
    for (const auto& n : names) {
        const SpriteInfo* s = sprites.find(n);
        ASSERT_NE(s, nullptr) << n;
        auto px = paint(*s);
        ASSERT_EQ(px.size(), static_cast<std::size_t>(s->width * s->height * 4)) << n;
        std::size_t visible = 0;
        // Alpha is the fourth byte of each pixel, hence the start at 3. More than a twentieth of
        // the pixels must show: a 64 x 64 sprite needs at least 205 of its 4096.
        for (std::size_t i = 3; i < px.size(); i += 4) visible += px[i] > 0;
        EXPECT_GT(visible, px.size() / 4 / 20) << n << " is nearly empty";
    }
}

TEST(GeneratedSprites, PicturesFlagsAndWeaponsAreTellApart) {
    Sprites sprites;
    register_generated_sprites(sprites);
    for (std::string family : {"Picture", "Flag"}) {
        std::set<std::string> seen;
        for (int i = 0; i < 12; ++i) seen.insert(bytes(paint(*sprites.find(family + std::to_string(i)))));
        EXPECT_EQ(seen.size(), 12u) << family;
    }
    std::set<std::string> guns;
    for (int i = 0; i < 6; ++i) guns.insert(bytes(paint(*sprites.find("Weapon" + std::to_string(i)))));
    EXPECT_EQ(guns.size(), 6u);
}

TEST(PixelCanvas, EdgesAreSoftAndKeepTheShapesColour) {
    std::vector<std::uint8_t> px;
    PixelCanvas c(px, 32, 32);
    // The rim lies at 16.5 + 10 = 26.5, through the middle of pixel 26, so that pixel is about
    // half covered.
    c.circle({16.5f, 16.5f}, 10, Color::hex(0xff0000));
    EXPECT_FLOAT_EQ(c.pixel(16, 16).a, 1.0f);
    EXPECT_FLOAT_EQ(c.pixel(1, 1).a, 0.0f);
    // A pixel the rim crosses is partly covered yet pure red: no dark fringe when filtered.
    Color rim = c.pixel(26, 16);
    EXPECT_GT(rim.a, 0.1f);
    EXPECT_LT(rim.a, 0.9f);
    EXPECT_FLOAT_EQ(rim.r, 1.0f);
    EXPECT_FLOAT_EQ(rim.g, 0.0f);
    // Half-transparent paint over opaque paint mixes the two.
    c.rect({0, 0}, {32, 32}, Color::hex(0x0000ff, 0.5f));
    // Half of the red stays and half of the blue is added, giving 0.5 each, while alpha remains
    // 0.5 + 1.0 * 0.5 = 1.
    Color mixed = c.pixel(16, 16);
    EXPECT_FLOAT_EQ(mixed.a, 1.0f);
    EXPECT_NEAR(mixed.r, 0.5f, 0.01f);
    EXPECT_NEAR(mixed.b, 0.5f, 0.01f);
}

}  // namespace
}  // namespace sp
