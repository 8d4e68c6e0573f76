#pragma once
// Installing sound into a world. Call once, before the first scene: the clips are generated here.

namespace sp {

class World;
class AudioSystem;

// Headless: no SDL at all; what plays is recorded and listed in snapshots under "audio".
AudioSystem& install_headless_audio(World& world);
// Window: SDL2 output (silent, with a warning, when no output device opens).
AudioSystem& install_window_audio(World& world);

}  // namespace sp
