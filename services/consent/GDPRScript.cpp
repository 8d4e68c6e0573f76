/*
 * Records the answer to the consent question and switches between the privacy, profile and loading
 * panels. GDPRPenal is the gate: while it is not 1, neither on_create nor Continue leaves the
 * question.
 */
#include "services/consent/GDPRScript.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "names/store_keys.h"
#include "services/adkit/ad_kits.h"
#include "services/ads/ad_manager.h"
#include "services/consent/consent.h"

namespace sp::game {

void GDPRScript::on_create() {
    Store& store = world().store();
    // Clearing comes before the read below, so with resetPrefs set an earlier answer is gone when
    // it is checked.
    if (resetPrefs) store.clear_all();
    if (keys::read(store, keys::GDPRPenal) == 1) hand_over();
}

// The order matters: send_video_consent reads the answer back from the store, and Continue hands
// over only once GDPRPenal is 1, so both keys must be written first.
void GDPRScript::answer(bool accepted) {
    Store& store = world().store();
    keys::write(store, keys::AdmobGdpr, accepted ? 1 : 0);
    if (accepted) keys::write(store, keys::Welcomegift, 0);
    keys::write(store, keys::GDPRPenal, 1);
    // Kept on disk at once, so a crash right after the tap does not ask again.
    store.save();
    send_video_consent(adkit::ad_kits(world()).video(), store);
    Continue();
}

void GDPRScript::AcceptGdprButton() { answer(true); }
void GDPRScript::RejectGdprButton() { answer(false); }

void GDPRScript::PrivacyPolicyLink() {
    AdManager* manager = AdManager::Instance(world());
    if (!manager || manager->PrivacyLink.empty()) {
        log::error("GDPRScript: no privacy policy link configured");
        return;
    }
    world().device().open_url(manager->PrivacyLink);
}

void GDPRScript::Continue() {
    if (keys::read(world().store(), keys::GDPRPenal) != 1) return;
    hand_over();
}

// Shows exactly one of the two follow-up panels: loading when ProfileConfirm is 1, profile for any
// other value.
void GDPRScript::hand_over() {
    show(PrivacyPanel, false);
    bool confirmed = keys::read(world().store(), keys::ProfileConfirm) == 1;
    show(LoadingPanel, confirmed);
    show(ProfilePanel, !confirmed);
}

}  // namespace sp::game
