#pragma once
// What the player reads during play beside the clock and counters: the health bar, the loaded
// and spare rounds of the weapon in hand, its picture (following every switch), a hit marker on
// the crosshair when a shot lands on a soldier, and a short kill confirmation (a head shot adds
// its own banner). It only watches: the weapon, the player and the kill counter stay as they are.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/widgets.h"
#include "framework/player_controller.h"
#include "names/palette.h"

namespace sp::fw {
class WeaponBehaviour;
}

namespace sp::game {

// Health as a whole number for the player to read: a living player never reads 0 (a sliver
// rounds up), and a dead one (below 1) always reads 0.
int health_shown(float hitPoints);

class PlayHud : public Component {
    SP_COMPONENT(PlayHud)
public:
    Ref<fw::PlayerController> player;
    Ref<Image> healthBar;  // a filled image: its fill is the share of health left
    Ref<Label> healthText;
    Ref<Label> ammoText;   // "loaded / spare"
    Ref<Image> weaponPicture;
    std::vector<std::string> weaponSprites;  // by weapon index
    Ref<Object> hitMarker;
    Ref<Image> crosshair;  // turns `enemyCrosshairColor` while the aim rests on an enemy
    Color crosshairColor = palette::Text;
    Color enemyCrosshairColor = palette::Red;
    Ref<Label> killText;
    float hitMarkerTime = 0.25f;
    float killTextTime = 1.6f;
    float lowHealthShare = 0.3f;  // below this the bar turns to the danger colour
    Color healthColor = palette::Green;
    Color lowHealthColor = palette::Red;

    void on_start() override;
    void on_frame() override;

private:
    void show_health();
    void show_weapon(fw::WeaponBehaviour* weapon);
    void watch_hits(fw::WeaponBehaviour* weapon);
    void watch_kills();
    void show_aim();

    Ref<fw::WeaponBehaviour> weapon_;
    int shownLoaded_ = -1, shownSpare_ = -1, shownHealth_ = -1;
    int shotsSeen_ = 0;
    int killsSeen_ = 0;
    float markerLeft_ = 0.0f, killLeft_ = 0.0f;
};

}  // namespace sp::game
