#pragma once
// The menu's settings panel: music, sound and vibration switches, look sensitivity and autofire,
// each kept in the store so that the player's choice survives a restart.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/widgets.h"

namespace sp::game {

class MenuSettings : public Component {
    SP_COMPONENT(MenuSettings)
public:
    Ref<Label> musicState, soundState, vibrationState, autofireState, sensitivityValue;
    Ref<Slider> sensitivitySlider;
    float defaultSensitivity = 4.0f;

    void on_enable() override;
    void MusicOn();
    void MusicOff();
    void SoundOn();
    void SoundOff();
    void VibOn();
    void VibOff();
    void AutoFireOn();
    void AutoFireOff();
    void ChangeSensitivity();

    static void register_operations(OperationTable& t) {
        SP_OP(t, MenuSettings, MusicOn);
        SP_OP(t, MenuSettings, MusicOff);
        SP_OP(t, MenuSettings, SoundOn);
        SP_OP(t, MenuSettings, SoundOff);
        SP_OP(t, MenuSettings, VibOn);
        SP_OP(t, MenuSettings, VibOff);
        SP_OP(t, MenuSettings, AutoFireOn);
        SP_OP(t, MenuSettings, AutoFireOff);
        SP_OP(t, MenuSettings, ChangeSensitivity);
    }

private:
    void Refresh();
};

}  // namespace sp::game
