/*
 * Offers a hit to the shot rules, then to the struck object's own damage components by layer;
 * without a player the rules are skipped.
 */
#include "framework/player_hit.h"

#include "framework/player_controller.h"
#include "framework/props.h"
#include "names/layers.h"

namespace sp::fw {

bool dispatch_player_hit(PlayerController* player, const Hit& hit) {
    if (!hit.object) return false;
    // Held as a Ref because a shot rule may destroy the object, which the check after the rules
    // catches.
    Ref<Object> struck(hit.object);
    if (player && player->hooks.shotRules.any(hit)) return true;
    if (!struck) return false;
    if (on_layer(*struck, Layer::Soldiers)) return deliver_hit(*struck, hit) > 0;
    if (on_layer(*struck, Layer::Props)) return deliver_hit(*struck, hit, takers_of({HitOrder::Prop})) > 0;
    return false;
}

}  // namespace sp::fw
