/*
 * Checks the surface images generated from a material recipe, then the JSON table that names
 * materials. The images are square with four bytes per texel, and the tests read those bytes
 * directly to judge repeatability, contrast, seams and slope. The table tests look up registered
 * names and feed the parser small tables, matching the error text, which gives the file, the
 * entry's index and the field.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "content/material_table.h"
#include "engine/graphics/materials.h"

namespace sp {
namespace {

// The seed, contrast and seam checks run over this list, so a new pattern is covered once it is
// added here.
const SurfacePattern kPatterns[] = {SurfacePattern::Sand,  SurfacePattern::Plaster, SurfacePattern::Concrete,
                                    SurfacePattern::Brick, SurfacePattern::Metal,   SurfacePattern::Wood};

// Mean difference of channel `c` between neighbouring columns a and b (or rows, when `rows`).
double step(const MaterialImages& im, int a, int b, int c, bool rows) {
    double sum = 0;
    for (int k = 0; k < im.size; ++k) {
        // At size 64 and k = 2, column 3 is texel 2 * 64 + 3 = 131 and row 3 is texel 3 * 64 + 2 =
        // 194. Four bytes per texel then lead to channel c.
        int i = rows ? a * im.size + k : k * im.size + a, j = rows ? b * im.size + k : k * im.size + b;
        sum += std::abs(im.surface[i * 4 + c] - im.surface[j * 4 + c]);
    }
    return sum / im.size;
}

TEST(Materials, EachPatternIsSeededVariedAndTilesWithoutASeam) {
    for (SurfacePattern p : kPatterns) {
        SCOPED_TRACE(static_cast<int>(p));
        MaterialRecipe r;
        r.pattern = p;
        r.seed = 7;
        MaterialImages a = make_material_images(r, 64), again = make_material_images(r, 64);
        EXPECT_EQ(a.surface, again.surface) << "the same seed makes the same surface";
        r.seed = 8;
        EXPECT_NE(make_material_images(r, 64).surface, a.surface) << "another seed, another surface";
        // The loops below index the bytes as 64 rows of 64 texels, so a wrong size has to stop the
        // test here.
        ASSERT_EQ(a.surface.size(), 64u * 64u * 4u);
        // Something to see: the shade or the stains vary.
        int spread = 0;
        for (int c : {2, 3}) {
            int lo = 255, hi = 0;
            for (std::size_t i = c; i < a.surface.size(); i += 4) lo = std::min<int>(lo, a.surface[i]), hi = std::max<int>(hi, a.surface[i]);
            // Keeps the wider of the two channels' spreads, so a pattern that varies in just one
            // of them passes.
            spread = std::max(spread, hi - lo);
        }
        EXPECT_GT(spread, 12);
        // Across the wrap, both ways and in every channel, the image changes no more than between
        // any two neighbouring columns or rows inside it.
        for (bool rows : {false, true})
            for (int c = 0; c < 4; ++c) {
                double inside = 0;
                // Stops at the pair 62 and 63. The pair 63 and 0 is the wrap, which is measured
                // separately and may exceed the largest inside step by one byte level.
                for (int x = 0; x + 1 < 64; ++x) inside = std::max(inside, step(a, x, x + 1, c, rows));
                EXPECT_LE(step(a, 63, 0, c, rows), inside + 1.0) << (rows ? "rows" : "columns") << ", channel " << c;
            }
    }
}

TEST(Materials, TheDevicesTextureLimitShrinksTheImages) {
    EXPECT_EQ(material_image_size(0), kFullMaterialSize);
    // Each unit of the limit halves the side, so 3 divides it by 2 * 2 * 2 = 8. Forty halvings
    // would leave nothing, and there the floor of 16 holds.
    EXPECT_EQ(material_image_size(3), kFullMaterialSize / 8);
    EXPECT_EQ(material_image_size(40), 16);
    // Bumps keep their depth on a smaller image: the slope is per metre, not per texel.
    MaterialRecipe r;
    r.pattern = SurfacePattern::Brick;
    auto tilt = [&](int size) {
        MaterialImages im = make_material_images(r, size);
        double sum = 0;
        // The first byte of a texel holds a slope with 128 as level, so the mean distance from 128
        // measures how strongly the surface tilts.
        for (std::size_t i = 0; i < im.surface.size(); i += 4) sum += std::abs(im.surface[i] - 128);
        return sum / (im.surface.size() / 4);
    };
    // If tilt(256) is 10, tilt(64) may lie between 5 and 15. Slopes taken per texel would be about
    // four times steeper on the smaller image.
    EXPECT_NEAR(tilt(64), tilt(256), tilt(256) * 0.5);
}

TEST(MaterialTable, TheShippedTableHoldsEverySurfaceTheWorldUses) {
    // The names are looked up in the registered table, so this comes first. A known name gives an
    // index from 0 up, an unknown one -1.
    content::register_materials();
    for (const char* name : {"sand", "plaster", "concrete", "brick", "metal", "wood"}) EXPECT_GE(content::material(name), 0) << name;
    EXPECT_EQ(content::material("marble"), -1);
}

TEST(MaterialTable, BadEntriesAreNamed) {
    using nlohmann::json;
    struct Case {
        json entry;
        const char* message;
    };
    // Each entry has one thing wrong and is otherwise complete, so the message can only concern
    // that field.
    const Case cases[] = {
        {{{"pattern", "sand"}}, "materials[0].name must be a name"},
        {{{"name", "x"}, {"pattern", "marble"}}, "materials[0].pattern must be one of"},
        {{{"name", "x"}, {"pattern", "sand"}, {"tile_metres", 0}}, "materials[0].tile_metres must be"},
        {{{"name", "x"}, {"pattern", "sand"}, {"seed", -1}}, "materials[0].seed must be a whole number"},
        {{{"name", "x"}, {"pattern", "sand"}, {"accent", "red"}}, "materials[0].accent must be a colour written #rrggbb"},
    };
    for (const Case& c : cases) {
        try {
            content::parse_material_table({{"materials", {c.entry}}}, "materials.json");
            ADD_FAILURE() << c.message << ": accepted";
        } catch (const content::MaterialTableError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            // rfind() with position 0 can match only at the very start, so this checks that the
            // message opens with the file name.
            EXPECT_EQ(std::string(e.what()).rfind("materials.json: ", 0), 0u);
        }
    }
    // Either entry would be accepted alone; it is the repeated name that must be refused.
    json twice = {{"materials", {{{"name", "a"}, {"pattern", "wood"}}, {{"name", "a"}, {"pattern", "metal"}}}}};
    EXPECT_THROW(content::parse_material_table(twice, "m.json"), content::MaterialTableError);
    auto ok = content::parse_material_table({{"materials", {{{"name", "a"}, {"pattern", "wood"}, {"accent", "#ff8000"}}}}}, "m.json");
    ASSERT_EQ(ok.size(), 1u);
    EXPECT_FLOAT_EQ(ok[0].accent[0], 1.0f);
    // The green byte 0x80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(ok[0].accent[1], 0.502f, 0.002f);
    EXPECT_FLOAT_EQ(ok[0].accent[2], 0.0f);
}

}  // namespace
}  // namespace sp
