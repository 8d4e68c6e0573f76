/*
 * Draws a random picture index on enable and later uses the same index to choose the link. The
 * order of Ad must therefore match the order of the manager's PromotionLink list.
 */
#include "services/ads/native_ad.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/ui/widgets.h"
#include "services/ads/ad_manager.h"

namespace sp::game {

void NativeAd::on_enable() {
    MaxAdvertisement = static_cast<int>(Ad.size());
    number = world().random().range(0, MaxAdvertisement);
    if (MaxAdvertisement > 0)
        if (auto* image = object().get<Image>()) image->sprite = Ad[number];
    log::info("native ad: {} pictures", MaxAdvertisement);
}

// Checked against the manager's list, not against Ad: with three links configured, picture index 3
// only logs a warning.
void NativeAd::PromotionLink() {
    AdManager* manager = AdManager::Instance(world());
    // A tile with more pictures than configured links opens nothing rather than a wrong link.
    if (!manager || number < 0 || number >= static_cast<int>(manager->PromotionLink.size())) {
        log::warn("native ad: no promotion link for picture {}", number);
        return;
    }
    world().device().open_url(manager->PromotionLink[number]);
}

}  // namespace sp::game
