#pragma once
// The game's generated pictures, registered under stable names (stored profile data keeps them):
//   Picture0..Picture11    profile pictures, 128 x 128
//   Flag0..Flag11          flags, 96 x 64
//   Weapon0..Weapon5       the weapon catalogue in order, 256 x 96; WeaponPistol, WeaponGrenade
//   Lock, Coin, Crosshair, Star, Check
//   ButtonPrimary, ButtonSecondary (256 x 88), ButtonRound (128 x 128)
//   JoystickBase, JoystickKnob
//   IconFire, IconJump, IconCrouch, IconReload, IconSwitch, IconPause, IconBack,
//   ArrowLeft, ArrowRight
//   AutoOn, AutoOff, ClickedOn, ClickedOff   the autofire button pictures
//   Badge0..Badge12        kill-streak and praise badges

#include <string>
#include <vector>

#include "engine/ui/sprites.h"

namespace sp {

void register_generated_sprites(Sprites& sprites = Sprites::instance());
const std::vector<std::string>& generated_sprite_names();

}  // namespace sp
