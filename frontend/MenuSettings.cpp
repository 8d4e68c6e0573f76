/*
 * Carries the player's settings between the panel's widgets and the store. Every switch handler
 * changes the stored value first and then calls Refresh, which reads the store again, so the
 * labels show what was kept and not what was pressed. Music and sound go through their live
 * controller when there is one, because it mutes or unmutes its audio source as well; without one,
 * the handler writes the key itself.
 */
#include "frontend/MenuSettings.h"

#include <cstdio>

#include "engine/core/world.h"
#include "frontend/MusicController.h"
#include "frontend/SoundController.h"
#include "frontend/Vibration.h"
#include "names/store_keys.h"

namespace sp::game {

namespace {
// Refresh treats every stored value except this one as on, so a new value added here would read as
// on too.
constexpr int kAutoFireOff = 1;  // manual fire buttons
constexpr int kAutoFireOn = 2;
const char* on_off(bool on) { return on ? "ON" : "OFF"; }
}  // namespace

void MenuSettings::on_enable() {
    // A stored 0 means never set: the first mission will start at the default.
    float s = keys::read(world().store(), keys::Sensitivity);
    // The default only places the slider. Nothing is stored until ChangeSensitivity runs.
    if (sensitivitySlider) sensitivitySlider->set_value_silently(s > 0.0f ? s : defaultSensitivity);
    Refresh();
}

void MenuSettings::Refresh() {
    Store& store = world().store();
    if (musicState) musicState->set_text(on_off(keys::read(store, keys::isMusicOff) == 0));
    if (soundState) soundState->set_text(on_off(!SoundController::IsOff(world())));
    if (vibrationState) vibrationState->set_text(on_off(!Vibration::IsOff(world())));
    // Autofire is on unless the player switched it off; the mission's own default agrees.
    if (autofireState) autofireState->set_text(on_off(keys::read(store, keys::AutoFire) != kAutoFireOff));
    if (sensitivityValue && sensitivitySlider) {
        char text[16];
        // One decimal place, so 4.26 shows as 4.3; snprintf cuts a longer text to fit the buffer.
        std::snprintf(text, sizeof text, "%.1f", sensitivitySlider->value());
        sensitivityValue->set_text(text);
    }
}

void MenuSettings::MusicOn() {
    // Both branches leave the stored switch at 0.
    if (MusicController* m = MusicController::Music.get()) m->MusicON();
    else keys::write(world().store(), keys::isMusicOff, 0);
    Refresh();
}
void MenuSettings::MusicOff() {
    if (MusicController* m = MusicController::Music.get()) m->MusicOFF();
    else keys::write(world().store(), keys::isMusicOff, 1);
    Refresh();
}
void MenuSettings::SoundOn() {
    if (SoundController* s = SoundController::Sound.get()) s->SoundON();
    else keys::write(world().store(), keys::isSoundOff, 0);
    Refresh();
}
void MenuSettings::SoundOff() {
    if (SoundController* s = SoundController::Sound.get()) s->SoundOFF();
    else keys::write(world().store(), keys::isSoundOff, 1);
    Refresh();
}
void MenuSettings::VibOn() {
    Vibration::Switch(world(), true);
    Refresh();
}
void MenuSettings::VibOff() {
    Vibration::Switch(world(), false);
    Refresh();
}
void MenuSettings::AutoFireOn() {
    keys::write(world().store(), keys::AutoFire, kAutoFireOn);
    Refresh();
}
void MenuSettings::AutoFireOff() {
    keys::write(world().store(), keys::AutoFire, kAutoFireOff);
    Refresh();
}
void MenuSettings::ChangeSensitivity() {
    if (!sensitivitySlider) return;
    keys::write(world().store(), keys::Sensitivity, sensitivitySlider->value());
    Refresh();
}

}  // namespace sp::game
