/*
 * Pins the arithmetic of mixing mono clips into an interleaved stereo block, and of turning a
 * source's place in the world into gain and pan. mix_voice adds to what the buffer already holds,
 * moves the caller's position on by step per frame and returns whether the voice still has more to
 * play. A block is therefore zeroed first, mixed voice by voice, and clamped once at the end. The
 * spatial functions are tested on their own, with plain positions and distances.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "engine/audio/mixer.h"
#include "engine/audio/spatial.h"

namespace sp {
namespace {

using mixer::Gains;

std::vector<float> constant(float value, std::size_t n) { return std::vector<float>(n, value); }

// Each sample equals its own index, so a mixed value reads directly as the clip position it came
// from.
std::vector<float> ramp(std::size_t n) {
    std::vector<float> v(n);
    std::iota(v.begin(), v.end(), 0.0f);
    return v;
}

TEST(Mixer, TwoVoicesAddWithTheirOwnChannelGains) {
    auto quiet = constant(0.25f, 8), loud = constant(0.5f, 8);
    std::vector<float> out(8, 0.0f);  // four stereo frames
    double p1 = 0.0, p2 = 0.0;
    // The two gain pairs are for the start and the end of the block; equal pairs hold the gain
    // steady.
    EXPECT_TRUE(mixer::mix_voice(quiet, p1, 1.0, false, {1, 1}, {1, 1}, out.data(), 4));
    EXPECT_TRUE(mixer::mix_voice(loud, p2, 1.0, false, {0.5f, 1}, {0.5f, 1}, out.data(), 4));
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(out[2 * k], 0.25f + 0.25f);
        EXPECT_FLOAT_EQ(out[2 * k + 1], 0.25f + 0.5f);
    }
    EXPECT_DOUBLE_EQ(p1, 4.0);
}

TEST(Mixer, LoudSumsAreClampedToTheOutputRange) {
    auto up = constant(0.8f, 4), down = constant(-0.8f, 4);
    std::vector<float> out(4, 0.0f);
    // Each voice keeps its own position; sharing one would start the second voice where the first
    // stopped.
    double a = 0.0, b = 0.0, c = 0.0, d = 0.0;
    mixer::mix_voice(up, a, 1.0, false, {1, 0}, {1, 0}, out.data(), 2);
    mixer::mix_voice(up, b, 1.0, false, {1, 0}, {1, 0}, out.data(), 2);
    mixer::mix_voice(down, c, 1.0, false, {0, 1}, {0, 1}, out.data(), 2);
    mixer::mix_voice(down, d, 1.0, false, {0, 1}, {0, 1}, out.data(), 2);
    // Before this the left samples are 1.6 and the right ones -1.6. Clamping after each voice
    // instead would lose level that a later voice of opposite sign could cancel.
    mixer::clamp_output(out);
    EXPECT_EQ(out, (std::vector<float>{1.0f, -1.0f, 1.0f, -1.0f}));

    std::vector<float> fine{0.3f, -0.7f};
    mixer::clamp_output(fine);
    EXPECT_EQ(fine, (std::vector<float>{0.3f, -0.7f})) << "in-range samples pass untouched";
}

TEST(Mixer, PitchResamplesWithLinearInterpolation) {
    struct Case { float pitch; std::vector<float> left; };
    const Case cases[] = {
        {1.0f, {0, 1, 2, 3}},
        {2.0f, {0, 2, 4, 6}},
        {0.5f, {0, 0.5f, 1, 1.5f}},
        {0.75f, {0, 0.75f, 1.5f, 2.25f}},
    };
    auto clip = ramp(16);
    for (const auto& c : cases) {
        std::vector<float> out(8, 0.0f);
        double pos = 0.0;
        // Pitch 0.75 at equal rates steps 0.75 samples a frame: positions 0, 0.75, 1.5 and 2.25,
        // which the ramp turns into the same values.
        double step = mixer::step_for(c.pitch, 44100, 44100);
        mixer::mix_voice(clip, pos, step, false, {1, 1}, {1, 1}, out.data(), 4);
        for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(out[2 * k], c.left[k]) << "pitch " << c.pitch << " frame " << k;
        EXPECT_DOUBLE_EQ(pos, 4 * step);
    }
    EXPECT_DOUBLE_EQ(mixer::step_for(1.0f, 22050, 44100), 0.5) << "a clip at half the rate plays at half the step";
    EXPECT_DOUBLE_EQ(mixer::step_for(0.0f, 44100, 44100), mixer::kMinPitch) << "zero pitch would never end";
}

TEST(Mixer, OneShotStopsAtItsEndAndLoopWrapsAcrossTheSeam) {
    auto clip = ramp(4);  // 0 1 2 3
    std::vector<float> out(12, 0.0f);
    double pos = 2.0;
    EXPECT_FALSE(mixer::mix_voice(clip, pos, 1.0, false, {1, 1}, {1, 1}, out.data(), 6));
    // 2, 3, then the clip is over: the rest of the block is left as it was.
    EXPECT_EQ(out, (std::vector<float>{2, 2, 3, 3, 0, 0, 0, 0, 0, 0, 0, 0}));

    std::vector<float> looped(8, 0.0f);
    pos = 3.0;
    EXPECT_TRUE(mixer::mix_voice(clip, pos, 0.5, true, {1, 0}, {1, 0}, looped.data(), 4));
    // 3, halfway from the last sample back to the first, then the start again.
    EXPECT_EQ(looped, (std::vector<float>{3, 0, 1.5f, 0, 0, 0, 0.5f, 0}));
    // Four half steps from 3 reach 5, and wrapping by the clip length of 4 leaves 1.
    EXPECT_DOUBLE_EQ(pos, 1.0);
}

TEST(Mixer, AdvancingWithoutOutputKeepsTheSameTimeline) {
    auto clip = ramp(100);
    for (bool loop : {false, true}) {
        for (double step : {0.86, 1.0, 1.7}) {
            double mixed = 0.0, silent = 0.0;
            std::vector<float> out(2 * 50, 0.0f);
            bool a = true, b = true;
            // A one-shot is not advanced again once it has ended. At step 1.7 the first block
            // reaches 85 of 100 samples and the second runs off the end.
            for (int block = 0; block < 3 && (a || loop); ++block) {
                std::fill(out.begin(), out.end(), 0.0f);
                a = mixer::mix_voice(clip, mixed, step, loop, {1, 1}, {1, 1}, out.data(), 50);
                // A null buffer moves the position without writing, so an unheard voice keeps its
                // place in time.
                b = mixer::mix_voice(clip, silent, step, loop, {1, 1}, {1, 1}, nullptr, 50);
                EXPECT_EQ(a, b) << "loop " << loop << " step " << step << " block " << block;
                // Positions are compared while the voice plays; after its end the return value is
                // what counts.
                if (a) {
                    EXPECT_NEAR(mixed, silent, 1e-9) << "loop " << loop << " step " << step;
                }
            }
        }
    }
}

TEST(Mixer, GainRampsAcrossTheBlockSoVolumeChangesDoNotClick) {
    auto ones = constant(1.0f, 8);
    std::vector<float> out(8, 0.0f);
    double pos = 0.0;
    mixer::mix_voice(ones, pos, 1.0, false, {0, 1}, {1, 0}, out.data(), 4);
    // Frame k uses (k + 1) / 4 of the way between the gains, so the last frame lands exactly on
    // the target and the next block can start from it.
    EXPECT_EQ(out, (std::vector<float>{0.25f, 0.75f, 0.5f, 0.5f, 0.75f, 0.25f, 1.0f, 0.0f}));
}

TEST(Spatial, DistanceGainIsFullInsideMinSilentFromMaxAndFallsBetween) {
    struct Case { float distance, min, max, gain; };
    // The gain is min / distance, rescaled to reach 0 at max. For 15 in [10, 20]: 10 / 15 is
    // 0.667, less 0.5, over 0.5, giving 0.333.
    const Case cases[] = {
        {0.0f, 1, 500, 1.0f},
        {1.0f, 1, 500, 1.0f},
        {2.0f, 1, 500, (0.5f - 1.0f / 500) / (1.0f - 1.0f / 500)},
        {499.0f, 1, 500, (1.0f / 499 - 1.0f / 500) / (1.0f - 1.0f / 500)},
        {500.0f, 1, 500, 0.0f},
        {800.0f, 1, 500, 0.0f},
        {15.0f, 10, 20, (10.0f / 15 - 0.5f) / 0.5f},
        {5.0f, 10, 5, 1.0f},   // max below min: full inside min...
        {12.0f, 10, 5, 0.0f},  // ...silent beyond it
    };
    for (const auto& c : cases)
        EXPECT_NEAR(spatial::distance_gain(c.distance, c.min, c.max), c.gain, 1e-6)
            << c.distance << " in [" << c.min << ", " << c.max << "]";
    float previous = 1.0f;
    for (float d = 1.0f; d <= 500.0f; d += 7.0f) {
        float g = spatial::distance_gain(d, 1, 500);
        EXPECT_LE(g, previous) << "louder further away at " << d;
        previous = g;
    }
}

TEST(Spatial, PlacementPansByTheListenersRightAndBlendsWithTwoD) {
    const glm::vec3 ear{0, 0, 0}, right{1, 0, 0};
    struct Case { glm::vec3 source; float blend; float gain, pan; };
    const Case cases[] = {
        {{5, 0, 0}, 1.0f, 1.0f, 1.0f},     // inside min distance, hard right
        {{-5, 0, 0}, 1.0f, 1.0f, -1.0f},   // hard left
        {{0, 0, 5}, 1.0f, 1.0f, 0.0f},     // straight ahead
        {{0, 0, 50}, 1.0f, 0.0f, 0.0f},    // beyond max distance
        {{0, 0, 50}, 0.0f, 1.0f, 0.0f},    // 2D ignores distance
        {{30, 0, 0}, 0.5f, 0.5f, 0.5f},    // half way to 3D
    };
    for (const auto& c : cases) {
        // With blend 0.5 and the source at 30, the full 3D gain is 0 and the pan 1; halfway from
        // the 2D values of 1 and 0, both come to 0.5.
        auto p = spatial::place(c.source, ear, right, c.blend, 10.0f, 30.0f);
        EXPECT_NEAR(p.gain, c.gain, 1e-6) << c.source.x << "," << c.source.z << " blend " << c.blend;
        EXPECT_NEAR(p.pan, c.pan, 1e-6) << c.source.x << "," << c.source.z << " blend " << c.blend;
    }
    // The side panned towards keeps the whole gain and the other falls in a straight line: pan
    // -0.5 leaves the right at 0.8 * 0.5 = 0.4.
    auto centre = spatial::pan_gains(0.8f, 0.0f), hard_right = spatial::pan_gains(0.8f, 1.0f),
         half_left = spatial::pan_gains(0.8f, -0.5f);
    EXPECT_FLOAT_EQ(centre.left, 0.8f);
    EXPECT_FLOAT_EQ(centre.right, 0.8f);
    EXPECT_FLOAT_EQ(hard_right.left, 0.0f);
    EXPECT_FLOAT_EQ(hard_right.right, 0.8f);
    EXPECT_FLOAT_EQ(half_left.left, 0.8f);
    EXPECT_FLOAT_EQ(half_left.right, 0.4f);
}

}  // namespace
}  // namespace sp
