#pragma once

namespace sp::content {

// The menu scene (build index 1): main menu, mode and level selection, the weapon shop, settings.
void register_menu_scene();

}  // namespace sp::content
