#include "engine/ui/store_notice.h"

#include "engine/device/device.h"
#include "engine/store/store.h"
#include "engine/ui/widgets.h"

namespace sp {

namespace {
constexpr int kNoticeOrder = 1100;  // above the ad overlay: the one thing the player must read
}

void StoreNotice::Dismiss() { object().set_active(false); }

void StoreNotice::Quit() { world().device().quit(); }

void show_store_notice(World& world, const std::string& text, const char* on_tap) {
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
    card.add<Button>().bind(notice, on_tap);
    Object& label_object = world.create("StoreNoticeText", &card);
    label_object.add<RectLayout>().stretch(12);
    auto& label = label_object.add<Label>();
    label.text = text;
    label.color = Color::hex(0xf2f2f2);
}

void StoreNoticeSystem::after_frame(World& world) {
    if (told_ || !world.has_store() || !world.store().write_failed()) return;
    told_ = true;
    show_store_notice(world, StoreNotice::kText);
}

void install_store_notice(World& world) {
    if (!world.system<StoreNoticeSystem>()) world.add_system(std::make_unique<StoreNoticeSystem>());
}

}  // namespace sp
