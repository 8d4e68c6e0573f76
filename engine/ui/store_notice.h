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
    static void register_operations(OperationTable& t) { SP_OP(t, StoreNotice, Dismiss); }
};

class StoreNoticeSystem : public WorldSystem {
public:
    void after_frame(World& world) override;

private:
    bool told_ = false;
};

void install_store_notice(World& world);

}  // namespace sp
