/*
 * Connects an ad manager to the mission's state by address, so it works on the live statics rather
 * than on copies taken at link time.
 */
#include "content/ad_links.h"

#include "mission/GameController.h"
#include "mission/completion/LevelCompletion.h"
#include "services/ads/ad_manager.h"
#include "frontend/LevelSelection.h"

namespace sp::content {

void link_ad_rewards(game::AdManager& ads) {
    using game::GameController;
    ads.links.Completex2Reward = &GameController::Completex2Reward;
    ads.links.x2Reward = &GameController::x2Reward;
    ads.links.TotalGold = &GameController::TotalGold;
    ads.links.isLevelComplete = &GameController::isLevelComplete;
    ads.links.selectedLevel = &game::LevelSelection::selectedLvlIdx;
    ads.links.scoreCounter.set(game::score_counter_link);
    // Looked up on each call, because the controller can change or be absent; null then means no
    // label.
    ads.links.missionCoinLabel.set([]() -> Label* {
        GameController* gc = GameController::instance.get();
        return gc ? gc->Totalgold.get() : nullptr;
    });
}

}  // namespace sp::content
