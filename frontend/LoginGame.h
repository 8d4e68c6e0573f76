#pragma once
// A simple name entry: a typed name is stored and shown, and marks that a name was entered.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace sp {
class Label;
class InputField;
}  // namespace sp

namespace sp::game {

class LoginGame : public Component {
    SP_COMPONENT(LoginGame)
public:
    Ref<InputField> inputfield;
    Ref<Label> PlayerName;

    void on_start() override;
    void OnLoginClick();

    static void register_operations(OperationTable& t) { SP_OP(t, LoginGame, OnLoginClick); }
};

}  // namespace sp::game
