#pragma once
// The game's colours, one value per named colour, so every scene looks like one game.

#include "engine/ui/widgets.h"

namespace sp::palette {

constexpr Color rgb(unsigned hex, float alpha = 1.0f) {
    return {((hex >> 16) & 0xff) / 255.0f, ((hex >> 8) & 0xff) / 255.0f, (hex & 0xff) / 255.0f, alpha};
}
constexpr Color with_alpha(Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }

// Interface.
inline constexpr Color Card = rgb(0x14171c);
inline constexpr float kCardAlpha = 0.85f;
inline constexpr Color CardTranslucent = with_alpha(Card, kCardAlpha);
inline constexpr Color Text = rgb(0xf2f2f2);
inline constexpr Color Amber = rgb(0xffb000);  // primary buttons and coins
inline constexpr Color Green = rgb(0x3fbf5f);  // success
inline constexpr Color Red = rgb(0xe0453a);    // danger and damage
inline constexpr Color SecondaryButton = rgb(0x2a2f38);
inline constexpr Color Backdrop = rgb(0x0b0d10);  // behind a full-screen ad
inline constexpr Color PanelDim = rgb(0x000000, 0.45f);  // the screen behind a panel's card
inline constexpr Color DebugText = with_alpha(Text, 0.55f);  // the frame-rate readout

// World.
inline constexpr Color Sand = rgb(0xc8b27d);
inline constexpr Color Concrete = rgb(0x9a9a92);
inline constexpr Color Building = rgb(0xb5a58a);
inline constexpr Color Brick = rgb(0x9c6a54);
inline constexpr Color Roof = rgb(0x6e604c);
inline constexpr Color Water = rgb(0x2f6f9f);
inline constexpr Color Grass = rgb(0x6f7d4f);
inline constexpr Color Window = rgb(0x2c3440);
inline constexpr Color Door = rgb(0x5a4632);
inline constexpr Color RoofTrim = rgb(0x8c7d64);
inline constexpr Color Hill = rgb(0xa89868);
inline constexpr Color FarHill = rgb(0x9fa9a0);  // hazy with distance
inline constexpr Color GroundShadow = rgb(0x2a2214, 0.32f);

// Soldiers and their kit.
inline constexpr Color Khaki = rgb(0xb8a475);
inline constexpr Color DeadKhaki = rgb(0x6e6247);  // dead bodies darken
inline constexpr Color Armband = Red;
inline constexpr Color SquadBlue = rgb(0x3e5a6b);
// Team deathmatch: the player's side, on soldiers and in the interface; an arena's walls and cars.
inline constexpr Color TeamBlue = rgb(0x3a6fd8);
inline constexpr Color TeamBlueText = rgb(0x4f8fef);
inline constexpr Color Wall = rgb(0x8a8578);
inline constexpr Color CarBody = rgb(0x5d6b78);
// Side colours of the ragdoll soldiers: dark against the sand, told apart by the accent.
inline constexpr Color EnemyUniform = rgb(0x56602f);  // olive
inline constexpr Color EnemyTrousers = rgb(0x3f4624);
inline constexpr Color SquadTrousers = rgb(0x2a3c47);
inline constexpr Color SquadAccent = Text;
inline constexpr Color DeadUniform = rgb(0x3a3826);
inline constexpr Color Skin = rgb(0xd9b38c);
inline constexpr Color GunBody = rgb(0x3a3d42);
inline constexpr Color GrenadeBody = rgb(0x3b4a2f);
inline constexpr Color GunMetal = rgb(0x2b2d30);
inline constexpr Color MuzzleFlash = rgb(0xffd24a);

// The shop's turning gun models, one finish per gun.
inline constexpr Color GunWood = rgb(0x8a5a34);
inline constexpr Color GunRifle = rgb(0x33363a);
inline constexpr Color GunOlive = rgb(0x4a5040);
inline constexpr Color GunSniper = rgb(0x5a5f46);
inline constexpr Color GunGreen = rgb(0x3c4a3a);

// Props.
inline constexpr Color Crate = rgb(0x8a6a3f);
inline constexpr Color Barrel = rgb(0xb3352b);
inline constexpr Color Mine = rgb(0x3a3f2a);
inline constexpr Color Bark = rgb(0x5a4632);
inline constexpr Color Coconut = rgb(0x6b4a2a);
inline constexpr Color Fire = rgb(0xff7a1f);

// Machines: aircraft, the car, what they leave behind.
inline constexpr Color HeliGreen = rgb(0x5f6648);
inline constexpr Color JetGrey = rgb(0x8d96a0);
inline constexpr Color LightPlane = rgb(0xdfe3e6);
inline constexpr Color CarRed = rgb(0xc94f3a);
inline constexpr Color Cabin = rgb(0xd8d8d0);
inline constexpr Color Tyre = rgb(0x1e1e1e);
inline constexpr Color Rotor = rgb(0x3a3c40);
inline constexpr Color Marking = Red;  // fins, wing tips
inline constexpr Color Wreck = rgb(0x3a3631);
inline constexpr Color SmokeTrail = with_alpha(LightPlane, 0.45f);
inline constexpr Color Smoke = rgb(0x4a4a4a, 0.5f);

}  // namespace sp::palette
