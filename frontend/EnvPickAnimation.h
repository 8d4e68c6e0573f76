#pragma once
// The team deathmatch environment pick: the cards light up in turn for a while, then the chosen
// one stays lit and the owner hears that the pick is over.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/widgets.h"
#include "names/palette.h"

namespace sp::game {

class EnvPickAnimation : public Component {
    SP_COMPONENT(EnvPickAnimation)
public:
    std::vector<Ref<Image>> cards;       // one per environment
    Color lit = palette::Amber;
    Color unlit = palette::SecondaryButton;
    float length = 3.0f;                 // seconds of the pick
    float step = 0.25f;                  // seconds each card stays lit while picking
    Ref<Component> listener;             // told "OnRandomAnimationCompletion" at the end

    void on_enable() override;
    void on_frame() override;
    // The animator's integer parameter "SelectedLevel": the card that stays lit.
    void SetInteger(const std::string& name, int value);
    int selectedLevel() const { return selected_; }
    bool finished() const { return done_; }

private:
    void light(int index);
    float t_ = 0.0f;
    int selected_ = -1;
    bool done_ = false;
};

}  // namespace sp::game
