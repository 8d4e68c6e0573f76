#pragma once
// The player's answer to the consent question, as both ad networks read it. One rule: ads are
// personalised only after the question was answered with yes; before an answer, and after a
// no, every request of either network asks for non-personalised ads.

#include "engine/store/store.h"

namespace sp::game {

namespace adkit {
class VideoKit;
}

bool personalised_ads(Store& store);
// The primary network's request extra: "0" personalised, "1" not.
const char* npa_value(Store& store);
// The video network's consent metadata ("gdpr" / "consent"), from the stored answer.
void send_video_consent(adkit::VideoKit& video, Store& store);

}  // namespace sp::game
