/*
 * Runs once at scene start: takes the player from the camera rig, adds an audio source for
 * PlayButtonFx, picks an NPC group and sends the started event, then disables itself.
 */
#include "frontend/MainMenu.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "framework/camera_rig.h"
#include "framework/player_controller.h"
#include "names/store_keys.h"
#include "services/analytics/events.h"

namespace sp::game {

void MainMenu::on_start() {
    if (fw::CameraRig* rig = fw::CameraRig::main(world()))
        if (rig->playerObj) player = rig->playerObj->get<fw::PlayerController>();
    AudioSource& src = object().add<AudioSource>();
    src.spatial_blend = 0.0f;
    src.volume = 1.0f;
    src.play_on_enable = false;
    audioSource = &src;
    hungerThirstActive = player && player->usePlayerThirst;

    // Only the first three entries are checked; if one is empty, no group is switched.
    bool usable = NpcGroups.size() >= 3 && NpcGroups[0] && NpcGroups[1] && NpcGroups[2];
    if (usable) {
        for (auto& g : NpcGroups) show(g, false);
        int type = keys::read(world().store(), keys::GameType);
        // A type outside the list, such as 3 with three groups, leaves them all hidden.
        if (type >= 0 && type < static_cast<int>(NpcGroups.size())) show(NpcGroups[type], true);
    } else {
        npcGoupsNull = true;
    }
    set_enabled(false);
    send_logged_event(world(), events::kGameStarted);
}

void MainMenu::PlayButtonFx(const std::string& clip, float vol) {
    if (audioSource) audioSource->play_one_shot(clip, vol);
}

}  // namespace sp::game
