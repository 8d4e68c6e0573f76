/*
 * Checks how the library makes, stores and looks up its sound clips. A clip can sit in the library
 * as a pending entry with a declared length and no samples yet. find() makes such a clip on the
 * spot, lookup() returns the entry as it stands, and a ClipWarmup makes a chosen list on worker
 * threads. Tests that need a second, independent set of samples call generate() and compare it
 * with the shared standard() library.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/audio/clip_library.h"
#include "engine/core/log.h"

namespace sp {
namespace {

// The sounds scenes ask for by name.
const char* const kGameSounds[] = {
    "click", "victory", "victory_great_job", "purchase_failure", "purchase_success", "counter_tick", "menu_music",
    "shot_pistol", "shot_smg", "shot_rifle", "shot_lmg", "shot_sniper", "shot_enemy", "explosion", "rocket_launch",
    "rotor_loop", "jet_whoosh", "head_shot", "enemy_death", "player_death", "player_hit", "footstep", "shout", "reload",
    "pickup", "warning",
};

TEST(ClipLibrary, EveryGameSoundIsThereAudibleAndInRange) {
    const ClipLibrary& lib = ClipLibrary::standard();
    for (const char* name : kGameSounds) {
        ClipRef c = lib.find(name);
        ASSERT_TRUE(c) << name;
        EXPECT_EQ(c->name, name);
        EXPECT_EQ(c->sample_rate, kAudioRate) << name;
        EXPECT_GT(c->seconds(), 0.02) << name;
        EXPECT_LE(c->seconds(), 10.0) << name;
        float peak = 0.0f;
        for (float s : c->samples) {
            // This has to come before the peak is taken: std::max(peak, NaN) compares false and
            // returns the old peak, so a NaN would leave no trace in it.
            ASSERT_TRUE(std::isfinite(s)) << name;
            peak = std::max(peak, std::abs(s));
        }
        EXPECT_GT(peak, 0.1f) << name << " is nearly silent";
        EXPECT_LE(peak, 0.9f) << name << " leaves no headroom";
    }
}

TEST(ClipLibrary, GenerationIsRepeatableAndNoTwoSoundsAreTheSame) {
    ClipLibrary again = ClipLibrary::generate();
    const ClipLibrary& lib = ClipLibrary::standard();
    // The loops below look up names from one list in both libraries and dereference the results,
    // so the lists must match first.
    ASSERT_EQ(again.names(), lib.names());
    auto names = lib.names();
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(again.find(names[i])->samples, lib.find(names[i])->samples) << names[i];
        // Starting at i + 1 compares each pair once and never a clip with itself: three names give
        // 0-1, 0-2 and 1-2.
        for (std::size_t j = i + 1; j < names.size(); ++j)
            EXPECT_NE(lib.find(names[i])->samples, lib.find(names[j])->samples) << names[i] << " vs " << names[j];
    }
}

// A device that takes no samples times every clip by the length it declares, so each must be the
// length its samples come out at.
TEST(ClipLibrary, EveryStandardClipDeclaresTheLengthItIsMadeAt) {
    const ClipLibrary made = ClipLibrary::generate();
    // lookup() reads the declared length without making the clip, while find() on the separate
    // library yields real samples to count.
    for (const std::string& name : made.names())
        EXPECT_EQ(ClipLibrary::standard().lookup(name)->declared_length, made.find(name)->samples.size()) << name;
}

TEST(ClipLibrary, SoundsMadeOnWorkerThreadsAreTheBytesMadeAtOnce) {
    const ClipLibrary& made_at_once = ClipLibrary::standard();
    ClipLibrary lib = ClipLibrary::generate();
    ClipLibrary fresh;
    // Atomic because the makers below add to it from worker threads and from the test's own
    // thread.
    std::atomic<int> makes{0};
    for (const char* name : {"a", "b", "c", "d"})
        fresh.add_generated(name, [name, &makes] {
            ++makes;
            return AudioClip{name, std::vector<float>(1000, static_cast<float>(name[0]))};
        });
    {
        ClipWarmup sounds = fresh.warm_in_background({"d", "a", "no such sound", "b"});
        // The caller may need one of them before the workers are done: it makes its own.
        EXPECT_EQ(fresh.find("a")->samples.front(), static_cast<float>('a'));
        // finish() waits for the workers, so the checks after it see settled clips and a settled
        // count. The second call must do nothing.
        sounds.finish();
        sounds.finish();
    }
    for (const char* name : {"a", "b", "d"}) EXPECT_EQ(fresh.lookup(name)->samples.size(), 1000u) << name;
    EXPECT_TRUE(fresh.lookup("c")->pending) << "a sound not asked for waits for its first use";
    EXPECT_EQ(makes, 4) << "three by the workers, one by the caller";

    { ClipWarmup all = lib.warm_in_background({"menu_music", "explosion", "shot_rifle", "footstep"}); }
    // This warm-up was never told to finish; the end of its block alone must leave the four clips
    // made.
    for (const char* name : {"menu_music", "explosion", "shot_rifle", "footstep"}) {
        EXPECT_FALSE(lib.lookup(name)->pending) << name << " is made once the warm-up is over";
        EXPECT_EQ(lib.lookup(name)->samples, made_at_once.find(name)->samples) << name;
    }
}

TEST(ClipLibrary, LoopingSoundsWrapWithoutASeam) {
    for (const char* name : {"rotor_loop", "menu_music"}) {
        const auto& s = ClipLibrary::standard().find(name)->samples;
        // The jump across the wrap is no bigger than the clip's own largest step between samples.
        float largest = 0.0f;
        // For samples 0, 0.2, 0.1 the largest step is 0.2 and the wrap from 0.1 back to 0 is 0.1,
        // which passes.
        for (std::size_t i = 1; i < s.size(); ++i) largest = std::max(largest, std::abs(s[i] - s[i - 1]));
        EXPECT_LE(std::abs(s.front() - s.back()), largest) << name;
    }
}

TEST(ClipLibrary, UnknownNamesAreEmptyAndGetSaysSo) {
    ClipLibrary lib;
    lib.add(AudioClip{"beep", {0.1f, 0.2f}});
    lib.add(AudioClip{"beep", {0.3f}});
    EXPECT_EQ(lib.size(), 1u);
    EXPECT_EQ(lib.find("beep")->samples, std::vector<float>{0.3f}) << "a clip of the same name replaces the old one";
    // Emptying the log first means that whatever it holds afterwards came from these lookups: none
    // from find(), one line from get().
    log::clear_lines();
    EXPECT_FALSE(lib.find("boop"));
    EXPECT_TRUE(log::peek_lines().empty());
    EXPECT_FALSE(lib.get("boop"));
    auto lines = log::take_lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("boop"), std::string::npos);
}

}  // namespace
}  // namespace sp
