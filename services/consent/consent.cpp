/*
 * Derives both networks' consent values from two stored flags. The polarity differs: a refusal
 * gives "1" for the request extra but "false" for the video metadata.
 */
#include "services/consent/consent.h"

#include "names/store_keys.h"
#include "services/adkit/video_kit.h"

namespace sp::game {

bool personalised_ads(Store& store) {
    return keys::read(store, keys::GDPRPenal) == 1 && keys::read(store, keys::AdmobGdpr) == 1;
}

const char* npa_value(Store& store) { return personalised_ads(store) ? "0" : "1"; }

void send_video_consent(adkit::VideoKit& video, Store& store) {
    video.set_metadata("gdpr", "consent", personalised_ads(store) ? "true" : "false");
}

}  // namespace sp::game
