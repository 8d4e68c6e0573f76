#pragma once
// The ears of the scene, usually on the main camera. The most recently enabled listener hears;
// without one, every sound is heard as 2D.

#include "engine/core/component.h"

namespace sp {

class AudioListener : public Component {
    SP_COMPONENT(AudioListener)
public:
    // Global volume for every sound except sources that ignore it (the music, for one).
    static float volume;

    void on_enable() override;
    void on_disable() override;
};

}  // namespace sp
