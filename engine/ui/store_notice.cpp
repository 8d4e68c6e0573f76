#include "engine/ui/store_notice.h"

#include "engine/store/store.h"
#include "engine/ui/widgets.h"

namespace sp {

namespace {
constexpr int kNoticeOrder = 1100;  // above the ad overlay: the one thing the player must read
}

void StoreNotice::Dismiss() { object().set_active(false); }

void StoreNoticeSystem::after_frame(World& world) {
    if (told_ || !world.has_store() || !world.store().write_failed()) return;
    told_ = true;
    Object& root = world.create("StoreNotice");
    root.keep_across_loads();
    root.add<Canvas>().order = kNoticeOrder;
    root.add<RectLayout>().stretch();
    Object& card = world.create("StoreNoticeCard", &root);
    // Low on the screen, clear of the top bar and of every panel's title and primary button.
    card.add<RectLayout>().place(Anchor::Bottom, 0, 24, 640, 64);
    auto& image = card.add<Image>();
    image.color = Color::hex(0xe0453a, 0.92f);
    image.corner_radius = 12;
    auto& notice = card.add<StoreNotice>();
    card.add<Button>().bind(notice, "Dismiss");
    Object& text = world.create("StoreNoticeText", &card);
    text.add<RectLayout>().stretch(12);
    auto& label = text.add<Label>();
    label.text = StoreNotice::kText;
    label.color = Color::hex(0xf2f2f2);
}

void install_store_notice(World& world) {
    if (!world.system<StoreNoticeSystem>()) world.add_system(std::make_unique<StoreNoticeSystem>());
}

}  // namespace sp
