#pragma once
// The program's one player of interface and reward sounds. The first one created survives scene
// loads; a later scene's copy removes itself.

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"

namespace sp {
class World;
}

namespace sp::game {

class SoundController : public Component {
    SP_COMPONENT(SoundController)
public:
    static Ref<SoundController> Sound;

    // 0 click, 1 victory, 2 purchase failed, 3 purchase success, 4 counter, 5 "great job".
    std::vector<std::string> SoundClips;
    Ref<AudioSource> audiosource;

    void on_create() override;
    void on_start() override;

    void Click() { PlayClip(0); }
    void Victory() { PlayClip(1); }
    void PurchaseFailed() { PlayClip(2); }
    void PurchaseSuccess() { PlayClip(3); }
    void Counter() { PlayClip(4); }
    void VictoryGreatJob() { PlayClip(5); }
    // Both keep the choice in the store ("isSoundOff").
    void SoundON();
    void SoundOFF();
    static bool IsOff(World& world);
    bool isPlayingSound() const;
    void stopSound();

    // Click on the live controller, if any: callers never fail for want of a sound player.
    static void ClickIfAny();

    static void register_operations(OperationTable& t) {
        SP_OP(t, SoundController, Click);
        SP_OP(t, SoundController, Victory);
        SP_OP(t, SoundController, PurchaseFailed);
        SP_OP(t, SoundController, PurchaseSuccess);
        SP_OP(t, SoundController, Counter);
        SP_OP(t, SoundController, VictoryGreatJob);
        SP_OP(t, SoundController, SoundON);
        SP_OP(t, SoundController, SoundOFF);
        SP_OP(t, SoundController, stopSound);
    }

private:
    void PlayClip(std::size_t index);
};

}  // namespace sp::game
