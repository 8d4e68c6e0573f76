// The game's sounds, made from tones and filtered noise: short, distinct and not tiring.

#include <array>

#include "engine/audio/clip_library.h"
#include "engine/audio/synth.h"

namespace sp {

namespace {

using namespace synth;

// Takes the buffer by value so callers can move theirs in. Scaling the sum to `peak` means the
// amps inside a clip only set the balance between its layers, while `peak` sets how loud it is
// against the other clips.
AudioClip finish(const char* name, Buffer b, float peak) {
    normalize(b, peak);
    return AudioClip{name, std::move(b), kAudioRate};
}

// A gunshot: a bright crack, a filtered noise body and a falling low thump.
struct ShotRecipe {
    const char* name;
    // Seconds; it sizes the buffer and is also the length recipes() declares, so the two cannot
    // drift apart.
    double length;
    // Hz at the start of the body; shot() sweeps it down to 0.3 of this, so 3200 ends at 960.
    double body_lowpass;
    // Time constant in seconds, as are the other decays: at 0.045 the body is down to about 37%
    // after 45 ms.
    double body_decay;
    double thump_from, thump_to, thump_decay;
    // Relative to the body's amp of 1.0, since the sum is normalized afterwards.
    double crack_amp, crack_decay;
    // Seeds the crack directly and the body times seven (101 gives 707), so the two layers do not
    // share one noise sequence.
    std::uint32_t seed;
};

// Must keep static storage: the makers built in recipes() hold references to these elements.
constexpr std::array kShots{
    ShotRecipe{"shot_pistol", 0.28, 3200, 0.045, 180, 70, 0.035, 0.25, 0.004, 101},
    ShotRecipe{"shot_smg", 0.18, 4200, 0.025, 220, 90, 0.020, 0.30, 0.003, 102},
    ShotRecipe{"shot_rifle", 0.38, 2600, 0.060, 130, 50, 0.050, 0.35, 0.004, 103},
    ShotRecipe{"shot_lmg", 0.34, 2000, 0.055, 100, 45, 0.060, 0.25, 0.005, 104},
    ShotRecipe{"shot_sniper", 0.90, 1400, 0.160, 80, 35, 0.120, 0.60, 0.006, 105},
    ShotRecipe{"shot_enemy", 0.32, 1800, 0.050, 120, 55, 0.040, 0.15, 0.004, 106},
};

// Sums three layers that all start at 0: a 20 ms crack above 2500 Hz, the body over the full
// length, and the thump over the first 60% of it (0.168 s of the pistol's 0.28).
AudioClip shot(const ShotRecipe& r) {
    Buffer b = silence(r.length);
    add_noise(b, {.length = 0.02, .amp = r.crack_amp, .attack = 0.0003, .decay = r.crack_decay,
                  .highpass = 2500, .seed = r.seed});
    add_noise(b, {.length = r.length, .amp = 1.0, .attack = 0.0008, .decay = r.body_decay, .release = 0.05,
                  .lowpass = r.body_lowpass, .lowpass_end = r.body_lowpass * 0.3, .seed = r.seed * 7});
    add_tone(b, {.length = r.length * 0.6, .f0 = r.thump_from, .f1 = r.thump_to, .amp = 0.8,
                 .attack = 0.001, .decay = r.thump_decay, .release = 0.03});
    return finish(r.name, std::move(b), 0.85f);
}

AudioClip click() {
    Buffer b = silence(0.03);
    add_tone(b, {.length = 0.03, .f0 = 1900, .f1 = 1200, .amp = 0.6, .attack = 0.0005, .decay = 0.006});
    add_noise(b, {.length = 0.012, .amp = 0.2, .attack = 0.0002, .decay = 0.002, .lowpass = 5000, .seed = 11});
    return finish("click", std::move(b), 0.45f);
}

// With no glide target both tones hold their pitch. The one an octave down decays more slowly, so
// the tick darkens as it fades.
AudioClip counter_tick() {
    Buffer b = silence(0.035);
    add_tone(b, {.length = 0.035, .f0 = 2600, .amp = 0.5, .attack = 0.0005, .decay = 0.005});
    add_tone(b, {.length = 0.035, .f0 = 1300, .amp = 0.3, .attack = 0.0005, .decay = 0.008});
    return finish("counter_tick", std::move(b), 0.35f);
}

// The blast closes from 900 to 150 Hz as it fades, while the quieter rumble decays more slowly and
// outlasts it: after a second their envelopes are about 0.11 and 0.14.
AudioClip explosion() {
    Buffer b = silence(1.8);
    add_noise(b, {.length = 1.8, .amp = 1.0, .attack = 0.004, .decay = 0.45, .release = 0.2,
                  .lowpass = 900, .lowpass_end = 150, .seed = 21});
    add_noise(b, {.length = 1.8, .amp = 0.5, .attack = 0.02, .decay = 0.8, .release = 0.3, .lowpass = 200, .seed = 22});
    add_tone(b, {.length = 1.2, .f0 = 55, .f1 = 28, .amp = 0.9, .attack = 0.003, .decay = 0.35, .release = 0.2});
    return finish("explosion", std::move(b), 0.9f);
}

AudioClip rocket_launch() {
    Buffer b = silence(0.8);
    // The low-pass opens upwards as the burst fades, and the high-pass keeps the noise out of the
    // range of the 150 to 60 Hz thump below.
    add_noise(b, {.length = 0.8, .amp = 0.8, .attack = 0.02, .decay = 0.25, .release = 0.1,
                  .lowpass = 2500, .lowpass_end = 6000, .highpass = 800, .seed = 31});
    add_tone(b, {.length = 0.3, .f0 = 150, .f1 = 60, .amp = 0.6, .attack = 0.002, .decay = 0.05});
    return finish("rocket_launch", std::move(b), 0.75f);
}

// Sixteen blade passes a second over a steady hum; every part repeats a whole number of times a
// second so the loop has no seam.
AudioClip rotor_loop() {
    // The extra 0.05 s is the tail make_loop folds onto the start, leaving exactly 1 s.
    Buffer b = silence(1.05);
    // Runs to 16 inclusive: the last pulse starts at 1.0 s and fills the tail, so the crossfade
    // blends a blade pass with a blade pass instead of with a gap.
    for (int k = 0; k <= 16; ++k) {
        double t = k / 16.0;
        // The modulo gives pulse 16 the seed of pulse 0 (41), so the tail carries the same noise
        // as the start it is folded onto.
        add_noise(b, {.start = t, .length = 0.05, .amp = 0.8, .attack = 0.004, .decay = 0.018,
                      .lowpass = 600, .seed = 41u + static_cast<std::uint32_t>(k % 16)});
        add_tone(b, {.start = t, .length = 0.05, .f0 = 70, .f1 = 60, .amp = 0.5, .attack = 0.003, .decay = 0.02});
    }
    // 42 and 96 Hz are whole cycles per second, so the phase at 1.0 s equals that at 0. A zero
    // attack and release keep the hum level across the seam; a fade would be heard as a dip each
    // turn.
    add_tone(b, {.length = 1.05, .f0 = 42, .amp = 0.15, .attack = 0.0, .release = 0.0, .wave = Wave::Triangle});
    add_tone(b, {.length = 1.05, .f0 = 96, .amp = 0.05, .attack = 0.0, .release = 0.0, .wave = Wave::Square,
                 .lowpass = 800});
    // Before finish(), because folding changes the samples and the peak has to be measured on the
    // final loop.
    make_loop(b, 0.05);
    return finish("rotor_loop", std::move(b), 0.6f);
}

// Air rushing in as the jet nears, then away with a falling whine.
AudioClip jet_whoosh() {
    Buffer b = silence(2.6);
    // Swells for 1.1 s, then fades over its last 0.1 s, just as the next burst fades in. The
    // cutoffs meet at 3000 Hz, so the handover at 1.1 to 1.2 s has no jump in level or tone.
    add_noise(b, {.length = 1.2, .amp = 0.9, .attack = 1.1, .release = 0.1, .lowpass = 300, .lowpass_end = 3000,
                  .seed = 51});
    add_noise(b, {.start = 1.1, .length = 1.5, .amp = 0.9, .attack = 0.1, .decay = 0.5, .release = 0.3,
                  .lowpass = 3000, .lowpass_end = 400, .seed = 52});
    add_tone(b, {.start = 0.4, .length = 2.0, .f0 = 1400, .f1 = 600, .amp = 0.08, .attack = 0.8, .decay = 0.6,
                 .release = 0.3});
    return finish("jet_whoosh", std::move(b), 0.8f);
}

// A bell-like note: the fundamental plus a slightly sharp octave that dies sooner.
void bell(Buffer& b, double start, int note, double length, double amp, double decay) {
    double hz = midi_hz(note);
    add_tone(b, {.start = start, .length = length, .f0 = hz, .amp = amp, .attack = 0.003, .decay = decay,
                 .release = 0.05});
    // 2.01 rather than 2 detunes the overtone: for a 440 Hz note it sounds at 884.4 Hz instead of
    // 880.
    add_tone(b, {.start = start, .length = length, .f0 = hz * 2.01, .amp = amp * 0.3, .attack = 0.002,
                 .decay = decay * 0.5, .release = 0.05});
}

// A brass-like note: a rounded square through a low-pass over a sine an octave down.
void brass(Buffer& b, double start, int note, double length, double amp, double decay) {
    double hz = midi_hz(note);
    // A decay of 0 holds the note level until its release, which victory() uses for its short
    // notes.
    add_tone(b, {.start = start, .length = length, .f0 = hz, .amp = amp, .attack = 0.01, .decay = decay,
                 .release = 0.06, .wave = Wave::Square, .lowpass = 3500});
    add_tone(b, {.start = start, .length = length, .f0 = hz / 2, .amp = amp * 0.5, .attack = 0.01, .decay = decay,
                 .release = 0.06});
}

AudioClip victory() {
    Buffer b = silence(1.5);
    constexpr std::array<int, 3> kRise{72, 76, 79};  // C E G, then the high C held
    // Notes start 0.14 s apart but last 0.16 s, so each overlaps the next by 20 ms and the run
    // stays joined.
    for (std::size_t i = 0; i < kRise.size(); ++i) brass(b, 0.14 * static_cast<double>(i), kRise[i], 0.16, 0.4, 0.0);
    // Starts where a fourth step would (3 x 0.14) and ends at 1.47 s, inside the 1.5 s buffer.
    brass(b, 0.42, 84, 1.05, 0.45, 0.45);
    return finish("victory", std::move(b), 0.7f);
}

AudioClip victory_great_job() {
    Buffer b = silence(1.3);
    // A G major chord that ends at 0.25 s, just before the C major one at 0.28 it resolves to.
    for (int note : {67, 71, 74}) bell(b, 0.0, note, 0.25, 0.3, 0.12);
    // Four notes at 0.3 with their overtones can add up to 1.56; the float buffer holds that and
    // finish() scales it back to 0.7.
    for (int note : {72, 76, 79, 84}) bell(b, 0.28, note, 1.0, 0.3, 0.4);
    return finish("victory_great_job", std::move(b), 0.7f);
}

AudioClip purchase_success() {
    Buffer b = silence(0.6);
    bell(b, 0.0, 83, 0.12, 0.5, 0.08);
    bell(b, 0.09, 88, 0.5, 0.5, 0.18);
    return finish("purchase_success", std::move(b), 0.6f);
}

// Two held buzzes, the second four semitones lower, with a 20 ms gap that keeps them apart.
AudioClip purchase_failure() {
    Buffer b = silence(0.5);
    add_tone(b, {.length = 0.18, .f0 = midi_hz(57), .amp = 0.5, .attack = 0.005, .release = 0.04,
                 .wave = Wave::Square, .lowpass = 1200});
    add_tone(b, {.start = 0.2, .length = 0.28, .f0 = midi_hz(53), .amp = 0.5, .attack = 0.005, .release = 0.06,
                 .wave = Wave::Square, .lowpass = 1200});
    return finish("purchase_failure", std::move(b), 0.35f);
}

// A metallic ding over a sharp crack: inharmonic partials read as "hit metal".
AudioClip head_shot() {
    Buffer b = silence(0.45);
    // The partials stand at about 1 : 2.31 : 3.46, not whole multiples, and the higher ones die
    // sooner, as in struck metal.
    add_tone(b, {.length = 0.45, .f0 = 1250, .amp = 0.5, .attack = 0.001, .decay = 0.12, .release = 0.05});
    add_tone(b, {.length = 0.45, .f0 = 2890, .amp = 0.3, .attack = 0.001, .decay = 0.07, .release = 0.05});
    add_tone(b, {.length = 0.45, .f0 = 4330, .amp = 0.2, .attack = 0.001, .decay = 0.04, .release = 0.05});
    add_noise(b, {.length = 0.02, .amp = 0.6, .attack = 0.0002, .decay = 0.004, .highpass = 3000, .seed = 61});
    return finish("head_shot", std::move(b), 0.7f);
}

AudioClip enemy_death() {
    Buffer b = silence(0.6);
    add_tone(b, {.length = 0.6, .f0 = 190, .f1 = 95, .amp = 0.6, .attack = 0.01, .decay = 0.2, .release = 0.1,
                 .wave = Wave::Saw, .lowpass = 900});
    add_noise(b, {.length = 0.4, .amp = 0.2, .attack = 0.01, .decay = 0.1, .lowpass = 1200, .seed = 71});
    return finish("enemy_death", std::move(b), 0.6f);
}

// A falling groan over 0.9 s, with a thud of tone and noise from 0.5 s. The last 0.2 s of the
// buffer stays silent but counts in the clip's length.
AudioClip player_death() {
    Buffer b = silence(1.1);
    add_tone(b, {.length = 0.9, .f0 = 150, .f1 = 60, .amp = 0.6, .attack = 0.01, .decay = 0.35, .release = 0.15,
                 .wave = Wave::Saw, .lowpass = 700});
    add_tone(b, {.start = 0.5, .length = 0.4, .f0 = 90, .f1 = 40, .amp = 0.7, .attack = 0.002, .decay = 0.08});
    add_noise(b, {.start = 0.5, .length = 0.3, .amp = 0.3, .attack = 0.002, .decay = 0.05, .lowpass = 900, .seed = 72});
    return finish("player_death", std::move(b), 0.7f);
}

AudioClip player_hit() {
    Buffer b = silence(0.25);
    add_tone(b, {.length = 0.25, .f0 = 140, .f1 = 70, .amp = 0.8, .attack = 0.001, .decay = 0.05});
    add_noise(b, {.length = 0.2, .amp = 0.4, .attack = 0.001, .decay = 0.04, .lowpass = 1500, .seed = 73});
    return finish("player_hit", std::move(b), 0.6f);
}

// A dull thump of noise and a falling tone carries the step; the faint high burst adds a few
// milliseconds of scuff at contact.
AudioClip footstep() {
    Buffer b = silence(0.14);
    add_noise(b, {.length = 0.14, .amp = 1.0, .attack = 0.002, .decay = 0.025, .lowpass = 700, .seed = 81});
    add_noise(b, {.length = 0.03, .amp = 0.15, .attack = 0.001, .decay = 0.004, .highpass = 3000, .seed = 82});
    add_tone(b, {.length = 0.1, .f0 = 95, .f1 = 60, .amp = 0.4, .attack = 0.002, .decay = 0.02});
    return finish("footstep", std::move(b), 0.45f);
}

// A soldier's shout on spotting the player: two barked syllables, a rough voice low-passed so it
// reads as a man's call rather than a tone.
AudioClip shout() {
    Buffer b = silence(0.55);
    // The first syllable rises and the second, 40 ms after it ends, falls. Neither has a decay, so
    // both stay at full voice until their release.
    add_tone(b, {.length = 0.22, .f0 = 210, .f1 = 250, .amp = 0.6, .attack = 0.01, .release = 0.05,
                 .wave = Wave::Saw, .lowpass = 1400});
    add_tone(b, {.start = 0.26, .length = 0.26, .f0 = 260, .f1 = 180, .amp = 0.7, .attack = 0.01, .release = 0.08,
                 .wave = Wave::Saw, .lowpass = 1200});
    add_noise(b, {.length = 0.5, .amp = 0.12, .attack = 0.01, .decay = 0.2, .lowpass = 2500, .seed = 83});
    return finish("shout", std::move(b), 0.6f);
}

AudioClip reload() {
    Buffer b = silence(0.5);
    const std::array<std::pair<double, double>, 2> kClacks{{{0.0, 2100.0}, {0.3, 1700.0}}};
    // Goes up with each clack so the two do not repeat the same noise.
    std::uint32_t seed = 91;
    for (auto [at, hz] : kClacks) {
        add_noise(b, {.start = at, .length = 0.05, .amp = 0.7, .attack = 0.0005, .decay = 0.008, .lowpass = 6000,
                      .highpass = 1500, .seed = seed++});
        add_tone(b, {.start = at, .length = 0.06, .f0 = hz, .amp = 0.3, .attack = 0.0005, .decay = 0.01});
    }
    return finish("reload", std::move(b), 0.55f);
}

AudioClip pickup() {
    Buffer b = silence(0.25);
    // Both tones double in pitch over the same length, so the upper one stays an octave above all
    // the way.
    add_tone(b, {.length = 0.25, .f0 = 660, .f1 = 1320, .amp = 0.6, .attack = 0.005, .decay = 0.1, .release = 0.04});
    add_tone(b, {.length = 0.25, .f0 = 1320, .f1 = 2640, .amp = 0.2, .attack = 0.005, .decay = 0.06, .release = 0.04});
    return finish("pickup", std::move(b), 0.5f);
}

AudioClip warning() {
    Buffer b = silence(1.0);
    // Beeps of 0.2 s every 0.25 s, alternating 880 and 660 Hz. The last leaves 0.05 s of silence,
    // so playing the clip back to back keeps the rhythm.
    for (int i = 0; i < 4; ++i)
        add_tone(b, {.start = 0.25 * i, .length = 0.2, .f0 = i % 2 ? 660.0 : 880.0, .amp = 0.4, .attack = 0.005,
                     .release = 0.02, .wave = Wave::Square, .lowpass = 3000});
    return finish("warning", std::move(b), 0.4f);
}

// Four bars at 100 beats a minute over A minor, F, C, G: bass on the beat, a soft pad, a light
// arpeggio and a quiet kick and hat. Every note ends inside the four bars, so it wraps cleanly
// without a crossfade (which would soften the first downbeat).
AudioClip menu_music() {
    // 60 / 100 seconds, so a bar is 2.4 s and the four bars 9.6 s, the length kMakers declares.
    constexpr double kBeat = 0.6;
    constexpr double kBar = 4 * kBeat;
    struct Chord { int root; std::array<int, 3> tones; };
    constexpr std::array<Chord, 4> kChords{{
        {45, {69, 72, 76}},  // A minor
        {41, {65, 69, 72}},  // F
        {48, {67, 72, 76}},  // C
        {43, {67, 71, 74}},  // G
    }};
    // Indexes into a chord's tones: up and back down twice, one per half beat.
    constexpr std::array<int, 8> kArpeggio{0, 1, 2, 1, 0, 1, 2, 1};
    Buffer b = silence(4 * kBar);
    for (std::size_t bar = 0; bar < kChords.size(); ++bar) {
        const Chord& c = kChords[bar];
        double t0 = kBar * static_cast<double>(bar);
        for (int beat = 0; beat < 4; ++beat) {
            double t = t0 + beat * kBeat;
            add_tone(b, {.start = t, .length = 0.55, .f0 = midi_hz(c.root), .amp = 0.35, .attack = 0.01,
                         .decay = 0.25, .release = 0.08, .wave = Wave::Triangle});
            // Kick on the first and third beats only.
            if (beat % 2 == 0)
                add_tone(b, {.start = t, .length = 0.2, .f0 = 120, .f1 = 45, .amp = 0.35, .attack = 0.002,
                             .decay = 0.06});
            // The hat falls half a beat late, between the bass notes, with its own seed for each
            // beat (200 to 215).
            add_noise(b, {.start = t + kBeat / 2, .length = 0.05, .amp = 0.05, .attack = 0.001, .decay = 0.015,
                          .highpass = 6000, .seed = 200u + static_cast<std::uint32_t>(bar * 4 + beat)});
        }
        // The pad sits an octave below the written tones and the arpeggio an octave above, leaving
        // the middle open.
        for (int tone : c.tones)
            add_tone(b, {.start = t0, .length = kBar - 0.1, .f0 = midi_hz(tone - 12), .amp = 0.08, .attack = 0.3,
                         .release = 0.5, .wave = Wave::Triangle});
        // Each note lasts 0.28 s of its 0.3 s slot; the last one starts at 9.3 s and ends at 9.58,
        // inside the buffer.
        for (std::size_t i = 0; i < kArpeggio.size(); ++i)
            add_tone(b, {.start = t0 + static_cast<double>(i) * kBeat / 2, .length = 0.28,
                         .f0 = midi_hz(c.tones[kArpeggio[i]] + 12), .amp = 0.1, .attack = 0.005, .decay = 0.12,
                         .release = 0.05});
    }
    return finish("menu_music", std::move(b), 0.5f);
}

// Each maker's name is its clip's name; the length is the one its samples come out at.
struct Maker {
    const char* name;
    AudioClip (*make)();
    // Must match the buffer the function returns, since recipes() passes it on without measuring
    // any samples.
    double seconds;
};
// Takes the clip's name from the function's, while generate() uses the string given to finish().
// Keep both the same, or the two libraries will name the clip differently.
#define SP_CLIP(name, seconds) Maker{#name, name, seconds}
// A function not listed here reaches neither library.
constexpr std::array kMakers{
    SP_CLIP(click, 0.03), SP_CLIP(counter_tick, 0.035), SP_CLIP(explosion, 1.8), SP_CLIP(rocket_launch, 0.8),
    SP_CLIP(rotor_loop, 1.0),  // its 1.05 s less the crossfade folded into the start
    SP_CLIP(jet_whoosh, 2.6), SP_CLIP(victory, 1.5), SP_CLIP(victory_great_job, 1.3), SP_CLIP(purchase_success, 0.6),
    SP_CLIP(purchase_failure, 0.5), SP_CLIP(head_shot, 0.45), SP_CLIP(enemy_death, 0.6), SP_CLIP(player_death, 1.1),
    SP_CLIP(player_hit, 0.25), SP_CLIP(footstep, 0.14), SP_CLIP(shout, 0.55), SP_CLIP(reload, 0.5), SP_CLIP(pickup, 0.25),
    SP_CLIP(warning, 1.0), SP_CLIP(menu_music, 9.6)};
#undef SP_CLIP

ClipLibrary recipes() {
    ClipLibrary lib;
    // Captures the array element itself, not a loop copy, so the reference stays good after the
    // loop ends.
    for (const auto& r : kShots) lib.add_generated(r.name, [&r] { return shot(r); }, r.length);
    for (const Maker& m : kMakers) lib.add_generated(m.name, m.make, m.seconds);
    return lib;
}

}  // namespace

// Synthesizes every clip on the spot, where recipes() hands over makers and lengths instead. Both
// walk the same two tables in the same order.
ClipLibrary ClipLibrary::generate() {
    ClipLibrary lib;
    for (const auto& r : kShots) lib.add(shot(r));
    for (const Maker& m : kMakers) lib.add(m.make());
    return lib;
}

// Built on the first call and shared by all later ones; the language makes that first
// initialization happen once even with several threads.
const ClipLibrary& ClipLibrary::standard() {
    static const ClipLibrary library = recipes();
    return library;
}

}  // namespace sp
