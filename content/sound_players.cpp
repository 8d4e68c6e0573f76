/*
 * Creates one object for sound effects and one for looping menu music, each pairing an audio
 * source with a controller that is handed that source and its clip names. The names from both then
 * go to the audio system, if the world has one, to be prepared.
 */
#include "content/sound_players.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "frontend/MusicController.h"
#include "frontend/SoundController.h"

namespace sp::content {

void build_sound_players(World& w) {
    using namespace sp::game;
    Object& sound = w.create("SoundController");
    auto& sfx = sound.add<AudioSource>();
    auto& sc = sound.add<SoundController>();
    sc.SoundClips = {"click", "victory", "purchase_failure", "purchase_success", "counter_tick", "victory_great_job"};
    sc.audiosource = &sfx;

    Object& music = w.create("MusicController");
    auto& src = music.add<AudioSource>();
    src.set_clip("menu_music");
    src.loop = true;
    src.play_on_enable = true;
    src.volume = 0.4f;
    auto& mc = music.add<MusicController>();
    mc.MusicClips = {"menu_music"};
    mc.audiosource = &src;
    // Ready before the scene's first frame, as are its buttons' clicks and fanfares.
    if (auto* audio = w.system<AudioSystem>()) {
        // A copy, so appending the effect names leaves the music controller's own list holding
        // music alone.
        std::vector<std::string> clips = mc.MusicClips;
        clips.insert(clips.end(), sc.SoundClips.begin(), sc.SoundClips.end());
        audio->prepare_clips(clips);
    }
}

}  // namespace sp::content
