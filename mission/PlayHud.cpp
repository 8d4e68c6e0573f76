/*
 * Each frame polls the weapon in hand, the player and the kill tally, and compares them with the
 * values last seen to decide what to redraw or flash. Weapon switches are handled before hits are
 * looked for, because a switch resets the shot count that the hit check compares against. The hit
 * marker and the kill text each run on a countdown that a new event restarts.
 */
#include "mission/PlayHud.h"

#include <algorithm>
#include <cmath>

#include "mission/combat_tally.h"
#include "engine/core/world.h"
#include "framework/weapon_behaviour.h"
#include "names/layers.h"

namespace sp::game {

namespace {
void show_object(Object* o, bool on) {
    if (o && o->active_self() != on) o->set_active(on);
}
Object* object_of(const Ref<Label>& l) { return l ? &l->object() : nullptr; }
}  // namespace

void PlayHud::on_start() {
    // Kills already on the tally at this point count as seen, so they raise no confirmation.
    killsSeen_ = CombatTally::kills();
    show_object(hitMarker.get(), false);
    show_object(object_of(killText), false);
}

void PlayHud::on_frame() {
    fw::WeaponBehaviour* weapon = fw::WeaponBehaviour::current.get();
    show_health();
    show_weapon(weapon);
    watch_hits(weapon);
    watch_kills();
    show_aim();
}

void PlayHud::show_aim() {
    if (!crosshair) return;
    crosshair->color = player && player->aimOnEnemy ? enemyCrosshairColor : crosshairColor;
}

// Above the cut-off it rounds up: 1.2 reads 2, while 0.4 reads 0.
int health_shown(float hitPoints) {
    if (hitPoints < 1.0f) return 0;  // the player's own rule of death
    return static_cast<int>(std::ceil(hitPoints));
}

void PlayHud::show_health() {
    if (!player || !healthBar) return;
    float max = player->maximumHitPoints > 0.0f ? player->maximumHitPoints : 100.0f;
    float share = std::clamp(player->hitPoints / max, 0.0f, 1.0f);
    healthBar->filled = true;
    healthBar->set_fill(share);
    healthBar->color = share < lowHealthShare ? lowHealthColor : healthColor;
    int shown = health_shown(player->hitPoints);
    if (healthText && shown != shownHealth_) healthText->set_text(std::to_string(shown));
    shownHealth_ = shown;
}

void PlayHud::show_weapon(fw::WeaponBehaviour* weapon) {
    if (weapon != weapon_.get()) {
        weapon_ = weapon;
        // Forgetting the shown counts makes the ammo text rebuild for the new weapon, even if its
        // counts equal the old one's.
        shownLoaded_ = shownSpare_ = -1;
        // Shots this weapon fired earlier count as seen; otherwise drawing it again could flash
        // the marker for an old hit.
        shotsSeen_ = weapon ? weapon->shotsFired : 0;
        // The picture follows the weapon in hand; the briefing's choice only sets the first one.
        if (weapon && weaponPicture && weapon->weaponIndex >= 0 &&
            weapon->weaponIndex < static_cast<int>(weaponSprites.size()))
            weaponPicture->sprite = weaponSprites[weapon->weaponIndex];
    }
    if (!ammoText) return;
    if (!weapon) {
        // The -2 records that the text is already blank, so empty hands write it once.
        if (shownLoaded_ != -2) ammoText->set_text("");
        shownLoaded_ = -2;
        return;
    }
    // Rebuilt only when a count changes, not every frame.
    if (weapon->bulletsLeft == shownLoaded_ && weapon->ammo == shownSpare_) return;
    shownLoaded_ = weapon->bulletsLeft;
    shownSpare_ = weapon->ammo;
    ammoText->set_text(std::to_string(shownLoaded_) + " / " + std::to_string(shownSpare_));
}

void PlayHud::watch_hits(fw::WeaponBehaviour* weapon) {
    float dt = world().time().delta;
    if (markerLeft_ > 0.0f) {
        markerLeft_ -= dt;
        if (markerLeft_ <= 0.0f) show_object(hitMarker.get(), false);
    }
    if (!weapon || weapon->shotsFired == shotsSeen_) return;
    // Recorded before the layer test, so a miss is not examined again next frame. Several shots in
    // one frame give one marker.
    shotsSeen_ = weapon->shotsFired;
    if (weapon->lastHitLayer() != layer_index(Layer::Soldiers)) return;
    markerLeft_ = hitMarkerTime;
    show_object(hitMarker.get(), true);
}

void PlayHud::watch_kills() {
    float dt = world().time().delta;
    if (killLeft_ > 0.0f) {
        killLeft_ -= dt;
        if (killLeft_ <= 0.0f) show_object(object_of(killText), false);
    }
    int kills = CombatTally::kills();
    // Only a rise shows the text. If the tally drops from 5 to 0, the seen count follows it down
    // and the next kill still registers.
    bool killed = kills > killsSeen_;
    killsSeen_ = kills;
    if (!killed || !killText) return;
    // A head shot also raises the head-shot banner, so the two read together.
    killText->set_text("KILL");
    killLeft_ = killTextTime;
    show_object(object_of(killText), true);
}

}  // namespace sp::game
