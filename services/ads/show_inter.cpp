/*
 * Passes index 0 to the ad manager's ShowSequence on start, and does nothing without a manager.
 */
#include "services/ads/show_inter.h"

#include "services/ads/ad_manager.h"

namespace sp::game {

void ShowInter::on_start() {
    if (AdManager* manager = AdManager::Instance(world())) manager->ShowSequence(0);
}

}  // namespace sp::game
