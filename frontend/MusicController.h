#pragma once
// Background music and the player's music switch ("isMusicOff"). Survives scene loads like the
// sound player. Pause and resume mute and unmute without touching the stored switch.

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/ui/widgets.h"
#include "names/store_keys.h"

namespace sp::game {

class MusicController : public Component {
    SP_COMPONENT(MusicController)
public:
    static Ref<MusicController> Music;

    std::vector<std::string> MusicClips;  // entry 0: the menu music
    Ref<AudioSource> audiosource;
    float lowVolumeValue = 0.15f;
    std::string isMusicOff = keys::isMusicOff.name;
    Ref<Slider> MusicSlider;

    void on_create() override;
    void on_start() override;

    void MusicON();
    void MusicOFF();
    void changeState();
    void BG_menu();
    void lowVolume();
    void fullVolume();
    void MusicValue();
    void MusicMute();
    void MusicResume();

    static void register_operations(OperationTable& t) {
        SP_OP(t, MusicController, MusicON);
        SP_OP(t, MusicController, MusicOFF);
        SP_OP(t, MusicController, changeState);
        SP_OP(t, MusicController, BG_menu);
        SP_OP(t, MusicController, lowVolume);
        SP_OP(t, MusicController, fullVolume);
        SP_OP(t, MusicController, MusicValue);
        SP_OP(t, MusicController, MusicMute);
        SP_OP(t, MusicController, MusicResume);
    }

private:
    bool duplicate_ = false;
};

}  // namespace sp::game
