#include "content/startup_scene.h"

#include "content/ad_links.h"

#include "engine/core/world.h"
#include "engine/ui/widgets.h"
#include "services/ads/ad_manager.h"
#include "names/scenes.h"
#include "names/palette.h"

namespace sp::content {

namespace {

// Until the start-up screens are built, the title card's PLAY leads to the menu.
class TitleCard : public Component {
    SP_COMPONENT(TitleCard)
public:
    void Play() {
        if (SceneRegistry::instance().by_index(scenes::Menu.index)) world().load_scene(scenes::Menu.index);
    }
    static void register_operations(OperationTable& t) { SP_OP(t, TitleCard, Play); }
};

void build_title_card(World& world) {
    Object& canvas = world.create("StartupCanvas");
    canvas.add<Canvas>();
    canvas.add<RectLayout>().stretch();
    auto& card = canvas.add<TitleCard>();
    Object& bg = world.create("Background", &canvas);
    bg.add<RectLayout>().stretch();
    bg.add<Image>().color = palette::Card;
    Object& title = world.create("TitleText", &canvas);
    title.add<RectLayout>().place(Anchor::Center, 0, -80, 800, 80);
    auto& label = title.add<Label>();
    label.text = "STRIKEPOINT";
    label.font_size = 40;
    label.color = palette::Amber;
    Object& play = world.create("PlayBtn", &canvas);
    play.add<RectLayout>().place(Anchor::Center, 0, 40, 260, 88);
    auto& img = play.add<Image>();
    img.color = palette::Amber;
    img.corner_radius = 12;
    play.add<Button>().bind(card, "Play");
    auto& t = add_caption(play, "PlayBtnText", "PLAY");
    t.color = palette::Card;
}

}  // namespace

void register_startup_scene() {
    SceneRegistry::instance().add(scenes::Startup.index, scenes::Startup.name, [](World& world) {
        // The ad manager lives for the whole run from the first scene that holds it.
        link_ad_rewards(world.create("AdManager").add<game::AdManager>());
        build_title_card(world);
    });
}

}  // namespace sp::content
