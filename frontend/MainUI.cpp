#include "frontend/MainUI.h"

#include "engine/core/object.h"
#include "engine/core/statics.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "frontend/LevelSelection.h"
#include "frontend/SoundController.h"
#include "names/store_keys.h"
#include "services/analytics/events.h"

namespace sp::game {

Ref<MainUI> MainUI::Instance;
int MainUI::TotalGold = 0;
bool MainUI::isNextPressed = false;
bool MainUI::isHomePressed = false;
SP_STATIC(MainUI, Instance);
SP_STATIC(MainUI, TotalGold);
SP_STATIC(MainUI, isNextPressed);
SP_STATIC(MainUI, isHomePressed);

void MainUI::Game(int level) {
    SoundController::ClickIfAny();
    Store& store = world().store();
    if (level != 1 && keys::read(store, keys::complete(level)) == 0) return;
    keys::write(store, keys::LastLevel, level);
    LevelSelection::selectedLvlIdx = level;
    send_logged_event(world(), events::level_selected(level));
    send_custom_event(world(), events::user_started_level(LevelSelection::selectedLvlIdx));
}

void MainUI::TakeOverInstance() {
    if (Instance && Instance.get() != this) world().destroy(Instance->object());
    object().keep_across_loads();
    Instance = this;
}

MainUI& MainUI::Record(World& world) {
    if (Instance) return *Instance;
    Object& o = world.create("MainUIRecord");
    MainUI& record = o.add<MainUI>();
    record.TakeOverInstance();
    return record;
}

}  // namespace sp::game
