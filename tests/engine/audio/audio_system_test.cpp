/*
 * Checks the audio system without a sound card, through a device that records what was played and,
 * when capture is on, keeps the mixed samples. Most tests create sources in a small world, play
 * them, step frames and then read either the play records or the last mixed frame. Taking the
 * records empties them, so a test's later checks see only what was played since. Capture decides
 * whether samples are made at all, so tests that listen must turn it on before stepping.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/clip_library.h"
#include "engine/audio/install.h"
#include "engine/session/registry.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/test_world.h"

namespace sp {
namespace {

// Gives each test a fresh world with headless audio and a listener on the main camera. The camera
// is never moved, so source positions read as offsets from the listener: +Z is ahead and +X is to
// the right.
struct Audio : ::testing::Test {
    testing::TestWorld w;
    AudioSystem* audio = nullptr;
    NullAudioDevice* device = nullptr;
    // A second of full-scale constant signal: what comes out is exactly the voice's gain.
    ClipRef steady = std::make_shared<const AudioClip>(AudioClip{"steady", std::vector<float>(kAudioRate, 1.0f), kAudioRate, {}});

    void SetUp() override {
        audio = &install_headless_audio(*w);
        // The cast is unchecked and relies on install_headless_audio having put in a
        // NullAudioDevice. Both pointers are borrowed and can be used only after SetUp.
        device = static_cast<NullAudioDevice*>(&audio->device());
        w->create("Main Camera").add<AudioListener>();
    }
    AudioSource& source(const std::string& object, glm::vec3 at = {}) {
        Object& o = w->create(object);
        o.set_position(at);
        return o.add<AudioSource>();
    }
    // Left and right of the last mixed frame.
    std::pair<float, float> last_frame() {
        // Samples lie interleaved, left then right, so the last two are the newest frame. With
        // nothing captured yet the answer is silence.
        const auto& c = device->captured();
        if (c.size() < 2) return {0.0f, 0.0f};
        return {c[c.size() - 2], c[c.size() - 1]};
    }
    // Clearing first means the reading comes from this frame, and stopping afterwards keeps the
    // source out of the next measurement. Voices of other sources still playing would be mixed in.
    // Capture stays on when it returns.
    std::pair<float, float> one_frame_of(AudioSource& s) {
        device->set_capture(true);
        device->clear_captured();
        s.play();
        w.frames(1);
        auto lr = last_frame();
        s.stop();
        return lr;
    }
};

// Headless, a played clip is recorded and lasts exactly its length, yet its samples are never made.
TEST_F(Audio, ADeviceThatTakesNoSamplesTimesClipsWithoutMakingThem) {
    ClipLibrary lib;
    int makes = 0;
    // The 0.5 passed along states the length in seconds, matching kAudioRate / 2 samples, so the
    // clip can be timed without running the generator. Hence it still plays at 0.45 s and is over
    // at 0.55 s.
    lib.add_generated("chime", [&makes] {
        ++makes;
        return AudioClip{"chime", std::vector<float>(kAudioRate / 2, 0.5f)};
    }, 0.5);
    auto& speaker = source("Speaker");
    speaker.clip = lib.lookup("chime");
    speaker.play();
    w.seconds(0.45f);
    EXPECT_TRUE(speaker.is_playing());
    w.seconds(0.1f);
    EXPECT_FALSE(speaker.is_playing());
    EXPECT_EQ(makes, 0);
    auto played = audio->take_played();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0]["clip"], "chime");

    // Listening makes them, at the first mix.
    device->set_capture(true);
    speaker.play();
    w.frames(1);
    EXPECT_EQ(makes, 1);
    EXPECT_GT(last_frame().first, 0.0f);
}

TEST_F(Audio, OneShotsAreRecordedWithTheirScaledVolumeForSnapshots) {
    auto& effects = source("SoundController");
    effects.play_one_shot("click");
    auto& gun = source("Soldier", {3, 0, 4});
    gun.volume = 0.5f;
    gun.spatial_blend = 1.0f;
    gun.pitch = 0.9f;
    gun.set_clip("shot_enemy");
    // The scale multiplies the source's volume: 0.8 / 0.5 = 1.6, and 1.6 * 0.5 gives the 0.8
    // recorded below.
    gun.play_one_shot(gun.clip, 0.8f / gun.volume);  // the shot plays at 0.8 whatever the source volume

    auto played = audio->take_played();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0], (nlohmann::json{{"clip", "click"}, {"volume", 1.0}, {"one_shot", true},
                                         {"object", "SoundController"}}));
    // Pitch and position appear here but not in the click's record, which kept the default pitch
    // and is not spatial. The numbers must equal the doubles 0.8 and 0.9, which a float widened as
    // it stands would not, so the record has to carry them rounded.
    EXPECT_EQ(played[1], (nlohmann::json{{"clip", "shot_enemy"}, {"volume", 0.8}, {"one_shot", true},
                                         {"object", "Soldier"}, {"pitch", 0.9}, {"position", {3.0, 0.0, 4.0}}}));
    EXPECT_TRUE(audio->take_played().empty()) << "a snapshot lists only what played since the last one";

    // The snapshot section scripted sessions print.
    auto& sections = session::Registry::instance().sections();
    // Asserted first because at() below would throw on a missing section. The earlier takes
    // emptied the records, so the section lists the tick alone.
    ASSERT_TRUE(sections.count("audio"));
    effects.play_one_shot("counter_tick");
    auto listed = sections.at("audio")(*w);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]["clip"], "counter_tick");
}

TEST_F(Audio, PlayLoopsUntilStoppedWhileOneShotsEndOnTheirOwn) {
    auto& rotor = source("Helicopter");
    rotor.set_clip("rotor_loop");
    rotor.loop = true;
    rotor.play();
    auto& effects = source("SoundController");
    effects.play_one_shot("click");
    EXPECT_TRUE(rotor.is_playing());
    EXPECT_TRUE(effects.is_playing()) << "a one-shot counts as the source playing";

    w.seconds(3.0f);  // three times the rotor clip
    EXPECT_TRUE(rotor.is_playing());
    EXPECT_FALSE(effects.is_playing());
    rotor.stop();
    EXPECT_FALSE(rotor.is_playing());

    auto& plain = source("Door");
    plain.set_clip("click");
    plain.play();
    plain.play();  // restarts rather than doubling
    // The rotor was stopped and the effects click has run out by now, so the one voice counted is
    // the door's.
    EXPECT_EQ(audio->voice_count(), 1u);
    w.frames(1);
    w.frames(2);
    EXPECT_FALSE(plain.is_playing()) << "without loop the clip ends";

    auto played = audio->take_played();
    ASSERT_GE(played.size(), 1u);
    // Nothing was taken before, so the rotor, played first, heads the list. Its record stays
    // although the sound has been stopped since.
    EXPECT_EQ(played[0], (nlohmann::json{{"clip", "rotor_loop"}, {"volume", 1.0}, {"one_shot", false},
                                         {"object", "Helicopter"}, {"loop", true}}));
}

TEST_F(Audio, AGeneratedClipIsMadeAtItsFirstMixNotWhenPlayed) {
    // A scene that starts its music and quits before a frame must not pay for the synthesis.
    int made = 0;
    AudioClip late;
    late.name = "late";
    // The clip carries a function in place of samples. It counts its calls, which tells making at
    // play() from making at the mix, and making once from making in each frame.
    late.pending = [&made] {
        ++made;
        return std::vector<float>(kAudioRate, 1.0f);
    };
    auto& music = source("MusicController");
    music.clip = std::make_shared<const AudioClip>(std::move(late));
    music.loop = true;
    device->set_capture(true);
    music.play();
    EXPECT_EQ(made, 0);
    EXPECT_TRUE(music.is_playing());
    w.frames(3);
    EXPECT_EQ(made, 1) << "made once, at the first mix";
    EXPECT_GT(last_frame().first, 0.0f) << "and heard from that frame";
}

TEST_F(Audio, StopEndsOneShotsTooAndSoundsFinishWhileTheGameIsPaused) {
    auto& effects = source("SoundController");
    effects.play_one_shot("victory");
    effects.play_one_shot("victory_great_job");
    effects.stop();
    EXPECT_FALSE(effects.is_playing());

    // A scale of 0 stops game time while frames go on. The 1.5 s clip is still heard after 1.0 s
    // and over after 1.6 s, so voices must advance by unscaled time.
    w->time().scale = 0.0f;
    effects.play_one_shot("victory");  // 1.5 s long
    w.seconds(1.0f);
    EXPECT_TRUE(effects.is_playing());
    w.seconds(0.6f);
    EXPECT_FALSE(effects.is_playing()) << "sound follows real time, not game time";
}

TEST_F(Audio, MutedSourcePlaysOnSilentlyUntilUnmuted) {
    auto& music = source("MusicController");
    music.clip = steady;
    music.loop = true;
    music.mute = true;
    device->set_capture(true);
    music.play();
    w.frames(2);
    EXPECT_TRUE(music.is_playing());
    for (float s : device->captured()) ASSERT_EQ(s, 0.0f);
    EXPECT_EQ(audio->take_played()[0]["muted"], true);

    // There is no second play(): the voice already running has to pick up the change, and full
    // gain in the last frame shows that it did.
    music.mute = false;
    w.frames(2);
    auto [l, r] = last_frame();
    EXPECT_FLOAT_EQ(l, 1.0f);
    EXPECT_FLOAT_EQ(r, 1.0f);
}

TEST_F(Audio, SpatialSourcesFadeWithDistanceAndPanToTheirSide) {
    // One source placement and the gain expected on each side. As the clip is a constant 1.0, the
    // captured samples are the gains themselves.
    struct Case { glm::vec3 at; float blend; float left, right; };
    const Case cases[] = {
        {{0, 0, 2}, 1.0f, 1.0f, 1.0f},    // inside min distance, ahead
        {{0, 0, 4}, 1.0f, 1.0f, 1.0f},    // at min distance
        {{0, 0, 40}, 1.0f, 0.0f, 0.0f},   // at max distance
        {{0, 0, 90}, 0.0f, 1.0f, 1.0f},   // 2D: distance does not matter
        {{0, 0, 8}, 1.0f, 4.0f / 9, 4.0f / 9},  // (4/8 - 4/40) / (1 - 4/40)
        {{3, 0, 0}, 1.0f, 0.0f, 1.0f},    // on the listener's right
        {{-3, 0, 0}, 0.5f, 1.0f, 0.5f},   // half 3D, on the left
    };
    for (const auto& c : cases) {
        auto& s = source("Emitter", c.at);
        s.clip = steady;
        s.spatial_blend = c.blend;
        // With min 4 and max 40, a source at 8 gets (0.5 - 0.1) / (1 - 0.1) = 4/9. The sources at
        // 3 are inside the minimum, so only panning acts on them. At blend 0.5 the far side lands
        // halfway between the 2D gain of 1 and the 3D gain of 0.
        s.min_distance = 4.0f;
        s.max_distance = 40.0f;
        auto [l, r] = one_frame_of(s);
        EXPECT_NEAR(l, c.left, 1e-5) << c.at.x << "," << c.at.z << " blend " << c.blend;
        EXPECT_NEAR(r, c.right, 1e-5) << c.at.x << "," << c.at.z << " blend " << c.blend;
        w->destroy(s.object());
    }
}

TEST_F(Audio, ClipAtAPointUsesItsOwnSettingsAndOutlivesNoObject) {
    device->set_capture(true);
    // The head-shot call: volume 0.6, 2D, far away.
    AudioSource::play_clip_at_point(*w, steady, {0, 0, 300}, 0.6f, 0.0f, 1.0f, 1.0f, 500.0f);
    w.frames(1);
    EXPECT_NEAR(last_frame().first, 0.6f, 1e-6);
    // The ragdoll death call: fully 3D, within min distance.
    AudioSource::play_clip_at_point(*w, ClipLibrary::standard().get("enemy_death"), {0.5f, 0, 0});
    auto played = audio->take_played();
    ASSERT_EQ(played.size(), 2u);
    // No source object stands behind these sounds, so the records have no "object" field. The
    // first is 2D and therefore has no position either, although it was played at z = 300.
    EXPECT_EQ(played[0], (nlohmann::json{{"clip", "steady"}, {"volume", 0.6}, {"one_shot", true}}));
    EXPECT_EQ(played[1], (nlohmann::json{{"clip", "enemy_death"}, {"volume", 1.0}, {"one_shot", true},
                                         {"position", {0.5, 0.0, 0.0}}}));
    EXPECT_EQ(audio->voice_count(), 2u);
    // The steady clip lasts one second, so 1.1 s is enough for both voices to end by themselves,
    // with no source to stop.
    w.seconds(1.1f);
    EXPECT_EQ(audio->voice_count(), 0u);
}

TEST_F(Audio, ListenerVolumeScalesAllButSourcesThatIgnoreIt) {
    // The listener volume is static, shared by all sources. The effects drop from 1.0 to 0.5,
    // while the music keeps its own 0.4 and does not fall to 0.2.
    AudioListener::volume = 0.5f;
    auto& effects = source("SoundController");
    effects.clip = steady;
    auto& music = source("MusicController");
    music.clip = steady;
    music.volume = 0.4f;
    music.ignore_listener_volume = true;
    EXPECT_NEAR(one_frame_of(effects).first, 0.5f, 1e-6);
    EXPECT_NEAR(one_frame_of(music).first, 0.4f, 1e-6);
}

TEST_F(Audio, HidingOrDestroyingTheSourceSilencesItAndInactiveSourcesDoNotStart) {
    auto& a = source("A");
    a.clip = steady;
    a.loop = true;
    a.play();
    a.object().set_active(false);
    EXPECT_FALSE(a.is_playing());
    // Drops the record of the first play, and the next line drops older log output, so the checks
    // below see only what the play on the hidden source did.
    audio->take_played();
    log::clear_lines();
    a.play();
    EXPECT_TRUE(audio->take_played().empty());
    EXPECT_FALSE(log::take_lines().empty()) << "a play on a hidden source is a wiring mistake worth a line";

    auto& b = source("B");
    b.clip = steady;
    // Set while the object is already active, so it takes a hide and a show to trigger it.
    b.play_on_enable = true;
    b.object().set_active(false);
    b.object().set_active(true);
    EXPECT_TRUE(b.is_playing()) << "play on enable starts again when shown";
    w->destroy(b.object());
    // The count covers the hidden looping source as well: neither hiding nor destroying may leave
    // a voice behind.
    w.frames(1);
    EXPECT_EQ(audio->voice_count(), 0u);
}

TEST_F(Audio, ManySoundsAtOnceKeepTheLoopsAndDropTheOldestOneShot) {
    auto& rotor = source("Helicopter");
    rotor.set_clip("rotor_loop");
    rotor.loop = true;
    rotor.play();
    auto& gun = source("Soldier");
    // Together with the rotor this asks for one voice more than the limit, and the late shot for
    // another, so two of the gun's shots must give way. The rotor is the oldest voice of all and
    // survives because it loops. No frame runs here, so no shot can have ended by itself.
    for (std::size_t i = 0; i < AudioSystem::kMaxVoices; ++i) gun.play_one_shot("shot_rifle");
    auto& late = source("Soldier2");
    late.play_one_shot("shot_rifle");
    EXPECT_EQ(audio->voice_count(), AudioSystem::kMaxVoices);
    EXPECT_TRUE(rotor.is_playing());
    EXPECT_TRUE(late.is_playing()) << "the newest shot is heard";
    EXPECT_TRUE(gun.is_playing());
}

// The headless device keeps the newest records, names of any length and every field as played,
// made in one allocation, and keeping one (from the very first) reaches the heap only for a name
// past its room.
TEST(NullAudioDeviceRecords, KeepTheNewestExactlyAndAllocateNothingToRecord) {
    std::uint64_t at_start = testing::allocations();
    NullAudioDevice device;
    if (testing::counting_allocations()) EXPECT_LE(testing::allocations() - at_start, 1u) << "a start-up making records";
    // Long enough that the strings themselves may use the heap, so both are built before the count
    // is taken. The 48 characters must fit a record's own room, while the 61 go past it.
    const std::string room(48, 'r'), past(61, 'p');
    PlayedSound s, full;
    s.clip = "click";
    s.object = "SoundController";
    full.clip = room;
    full.loop = full.muted = true;
    full.pitch = 1.5f;
    full.position = glm::vec3(1.0f, -2.0f, 3.5f);
    std::uint64_t before = testing::allocations();
    // These kMaxRecords + 2 clicks and the two records after them make four more than fit. Volumes
    // 0 to 3 are pushed out, so the oldest one kept has volume 4.
    for (std::size_t i = 0; i < NullAudioDevice::kMaxRecords + 2; ++i) {
        s.volume = static_cast<float>(i);
        device.record(s);
    }
    device.record(full);
    if (testing::counting_allocations()) EXPECT_EQ(testing::allocations(), before) << "a record reached the heap";
    s.clip = past;
    s.position.reset();
    device.record(s);

    // Reading with played() leaves the records in place, which is why take_played() below still
    // returns the full number.
    std::vector<PlayedSound> kept = device.played();
    ASSERT_EQ(kept.size(), NullAudioDevice::kMaxRecords);
    EXPECT_EQ(kept.front().volume, 4.0f) << "the oldest four gave way";
    EXPECT_EQ(kept.front().clip, "click");
    EXPECT_EQ(kept.front().object, "SoundController");
    EXPECT_FALSE(kept.front().loop);
    EXPECT_FALSE(kept.front().position);
    const PlayedSound& second_last = kept[kept.size() - 2];
    EXPECT_EQ(second_last.clip, room);
    EXPECT_EQ(second_last.object, "");
    EXPECT_TRUE(second_last.loop && second_last.muted);
    EXPECT_EQ(second_last.pitch, 1.5f);
    ASSERT_TRUE(second_last.position);
    EXPECT_EQ(*second_last.position, glm::vec3(1.0f, -2.0f, 3.5f));
    // A name too long for the record's room must come back whole, not cut off.
    EXPECT_EQ(kept.back().clip, past);
    EXPECT_FALSE(kept.back().position);

    nlohmann::json taken = device.take_played();
    ASSERT_EQ(taken.size(), NullAudioDevice::kMaxRecords);
    // Both ways of reading must agree on order, oldest first, and on the fields.
    EXPECT_EQ(taken[taken.size() - 2], second_last.to_json());
    EXPECT_EQ(taken.back()["clip"], past);
    EXPECT_TRUE(device.played().empty());
    // After a take the ring fills from its start again, over the old records' room.
    s.clip = "short";
    device.record(s);
    ASSERT_EQ(device.played().size(), 1u);
    EXPECT_EQ(device.played()[0].clip, "short");
}

TEST_F(Audio, HeadlessNeverStartsSdlAudio) {
    auto& s = source("SoundController");
    s.play_one_shot("click");
    w.frames(3);
    // SDL returns the flags of the subsystems running among those asked for, so 0 means audio is
    // down. A sound and a few frames come first to catch a start delayed until something plays.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

}  // namespace
}  // namespace sp
