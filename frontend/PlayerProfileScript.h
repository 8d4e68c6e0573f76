#pragma once
// The player's profile: on the first run a panel to pick a picture, a country flag and a name;
// wherever else it is placed, the stored profile on show.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace sp {
class Object;
class Image;
class Label;
class InputField;
}  // namespace sp

namespace sp::game {

class PlayerProfileScript : public Component {
    SP_COMPONENT(PlayerProfileScript)
public:
    static constexpr int kPictures = 12;
    static constexpr const char* kNoFlag = "null";

    Ref<Object> ProfilePanel;
    std::vector<std::string> allPics;   // sprite names
    std::vector<std::string> allFlags;  // sprite names; entry 0 is the default flag
    std::vector<Ref<Object>> imgs_profile;  // one picture each; one shown while choosing
    Ref<InputField> nameField;
    std::vector<Ref<Image>> playerPics;  // the display: the stored picture's entry is shown
    Ref<Image> playerFlag;
    Ref<Label> playerName;

    void on_start() override;
    void AssignValues();
    void goRight();
    void goLeft();
    void selectCountry(Image& _imgOfFlag);
    void confirmProfile();

    static void register_operations(OperationTable& t) {
        SP_OP(t, PlayerProfileScript, AssignValues);
        SP_OP(t, PlayerProfileScript, goRight);
        SP_OP(t, PlayerProfileScript, goLeft);
        SP_OP(t, PlayerProfileScript, confirmProfile);
    }

private:
    Ref<Object> picture(int index) const;
    void step_picture(int by);
    int imageNumber = 0;
};

// A flag button: passes its own flag to the profile and marks itself as the chosen one.
class FlagButton : public Component {
    SP_COMPONENT(FlagButton)
public:
    Ref<PlayerProfileScript> profile;
    Ref<Image> flag;
    Ref<Object> mark;
    std::vector<Ref<Object>> otherMarks;

    void Choose();
    static void register_operations(OperationTable& t) { SP_OP(t, FlagButton, Choose); }
};

}  // namespace sp::game
