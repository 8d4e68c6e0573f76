#include "content/startup_scene.h"

#include "engine/core/world.h"
#include "engine/ui/widgets.h"
#include "services/ads/ad_manager.h"

namespace sp::content {

// For now the start-up scene shows the title card; the consent, profile and loading flow are
// added to it as they are built.
void register_startup_scene() {
    SceneRegistry::instance().add(0, "Startup", [](World& world) {
        // The ad manager lives for the whole run from the first scene that holds it.
        world.create("AdManager").add<game::AdManager>();
        Object& canvas = world.create("StartupCanvas");
        canvas.add<Canvas>();
        canvas.add<RectLayout>().stretch();
        Object& bg = world.create("Background", &canvas);
        bg.add<RectLayout>().stretch();
        bg.add<Image>().color = Color::hex(0x14171c);
        Object& title = world.create("TitleText", &canvas);
        title.add<RectLayout>().place(Anchor::Center, 0, -40, 800, 80);
        auto& label = title.add<Label>();
        label.text = "STRIKEPOINT";
        label.font_size = 40;
        label.color = Color::hex(0xffb000);
    });
}

}  // namespace sp::content
