#pragma once
// The consent screen of the start-up scene. It asks once whether the player agrees to
// personalised ads, tells the video network, keeps the answer, and hands over to the profile
// panel or, once a profile exists, to the loading screen.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace sp {
class Object;
}

namespace sp::game {

class GDPRScript : public Component {
    SP_COMPONENT(GDPRScript)
public:
    Ref<Object> PrivacyPanel;
    Ref<Object> LoadingPanel;
    Ref<Object> ProfilePanel;
    // Clears the whole store each time the screen is created (for trying the first run again).
    bool resetPrefs = false;

    void on_create() override;
    void AcceptGdprButton();
    void RejectGdprButton();
    void PrivacyPolicyLink();
    void Continue();

    static void register_operations(OperationTable& t) {
        SP_OP(t, GDPRScript, AcceptGdprButton);
        SP_OP(t, GDPRScript, RejectGdprButton);
        SP_OP(t, GDPRScript, PrivacyPolicyLink);
        SP_OP(t, GDPRScript, Continue);
    }

private:
    void answer(bool accepted);
    void hand_over();
};

}  // namespace sp::game
