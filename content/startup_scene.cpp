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

}  // namespace sp::content
