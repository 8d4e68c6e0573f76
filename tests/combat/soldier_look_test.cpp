#include <gtest/gtest.h>

#include "combat/soldier_body.h"
#include "engine/core/object.h"
#include "engine/graphics/mesh_renderer.h"
#include "names/palette.h"
#include "tests/support/test_world.h"

namespace sp::game {
namespace {

float luminance(const Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }
float distance(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// The look a caller gives is what the body wears: uniform, trousers, the accent on the armbands
// and the helmet band; and both sides stand out from the sand and from each other.
TEST(SoldierLook, TheBodyWearsItsSidesColoursAndTheSidesReadApart) {
    sp::testing::TestWorld w;
    SoldierLoadout squad;
    squad.look = squad_look();
    Object& slot = w->create("Squad0");
    equip_campaign_soldier(*w, slot, squad);
    auto color_of = [&](const char* part) { return slot.find_child(part)->get<MeshRenderer>()->color; };
    auto accent_of = [&](const char* part) { return slot.find_child(part)->get<MeshRenderer>()->accent; };
    EXPECT_EQ(distance(color_of("Chest"), squad.look.uniform), 0.0f);
    EXPECT_EQ(distance(color_of("LegL"), squad.look.trousers), 0.0f);
    EXPECT_EQ(distance(color_of("ArmL"), squad.look.uniform), 0.0f);
    EXPECT_EQ(distance(accent_of("ArmL"), squad.look.accent), 0.0f);  // the armband
    EXPECT_EQ(distance(color_of("Helmet"), squad.look.trousers), 0.0f);
    EXPECT_EQ(distance(accent_of("Helmet"), squad.look.accent), 0.0f);  // its band
    EXPECT_EQ(distance(color_of("Head"), palette::Skin), 0.0f);

    SoldierLook enemy;
    for (const SoldierLook& side : {enemy, squad.look}) {
        EXPECT_GT(luminance(palette::Sand) - luminance(side.uniform), 0.3f);
        EXPECT_GT(distance(side.accent, side.uniform), 0.6f);
    }
    EXPECT_GT(distance(enemy.uniform, squad.look.uniform), 0.3f);
    EXPECT_GT(distance(enemy.accent, squad.look.accent), 0.6f);
}

}  // namespace
}  // namespace sp::game
