#pragma once
// Tells the player, once, that progress could not be saved: a card on a top canvas kept across
// scenes, shown the frame the store reports a failed write, until it is tapped.

#include "engine/core/world.h"

namespace sp {

class StoreNotice : public Component {
    SP_COMPONENT(StoreNotice)
public:
    static constexpr const char* kText = "Progress could not be saved. Tap to close.";
    void Dismiss();
    // For a notice the game cannot go on past: the tap ends the run.
    void Quit();
    static void register_operations(OperationTable& t) {
        SP_OP(t, StoreNotice, Dismiss);
        SP_OP(t, StoreNotice, Quit);
    }
};

// The notice card on a top canvas kept across scenes, with `text`; a tap calls `on_tap`
// ("Dismiss" or "Quit").
void show_store_notice(World& world, const std::string& text, const char* on_tap = "Dismiss");

class StoreNoticeSystem : public WorldSystem {
public:
    void after_frame(World& world) override;

private:
    bool told_ = false;
};

void install_store_notice(World& world);

}  // namespace sp
