#pragma once
// The mission scene's start report: it finds the player, may switch the enemy group the stored
// game type names, and reports that a mission has started. It does no per-frame work.

#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace sp::fw {
class PlayerController;
}

namespace sp::game {

class MainMenu : public Component {
    SP_COMPONENT(MainMenu)
public:
    Ref<fw::PlayerController> player;
    std::vector<Ref<Object>> NpcGroups;
    Ref<AudioSource> audioSource;
    bool hungerThirstActive = false;
    bool npcGoupsNull = false;

    void on_start() override;
    void PlayButtonFx(const std::string& clip, float vol);
};

}  // namespace sp::game
