#pragma once
// The main menu controller's record. The mission reads the chosen mode from it and asks it for
// the next level after the menu scene is gone, so the record sits on its own root object that is
// kept across loads: its references to menu objects simply read empty in other scenes. The
// menu's panels and buttons build on this class.

#include <string>

#include "engine/core/component.h"

namespace sp {
class World;
}

namespace sp::game {

class MainUI : public Component {
    SP_COMPONENT(MainUI)
public:
    static Ref<MainUI> Instance;
    static int TotalGold;
    // Set by the mission's next-level and home actions; read when the menu starts.
    static bool isNextPressed;
    static bool isHomePressed;

    // true: team deathmatch; false: classic.
    bool MultiplayerMode = false;

    // Starts a level if it is playable: stores "LastLevel" and the selection and reports it.
    // Touches only the store, statics, the sound player and the ad manager, so it works from
    // the mission scene too.
    void Game(int level);

    // Makes this record the live one, removing an older record kept from an earlier menu visit.
    void TakeOverInstance();
    // The live record, or a new classic-mode one when no menu has run (a mission started
    // directly).
    static MainUI& Record(World& world);
    // The mode as the mission reads it: classic when there is no record.
    static bool MultiplayerChosen() { return Instance && Instance->MultiplayerMode; }
};

}  // namespace sp::game
