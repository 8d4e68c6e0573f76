#include "squad/player_shot.h"

#include "squad/hit_box.h"
#include "names/tags.h"
#include "squad/squad_health.h"

namespace sp::squad {

std::optional<BoxHit> enemy_box_hit(const fw::Hit& hit) {
    if (!hit.object) return std::nullopt;
    HitBox* box = hit.object->get<HitBox>();
    if (!box) {
        // A hit on a soldier's root (a scripted hit, say) lands where a shot at its chest would.
        SquadHealth* soldier = hit.object->get<SquadHealth>();
        box = soldier ? soldier->chest() : nullptr;
    }
    if (!box) return std::nullopt;
    // The soldier's root: the object of its health (soldiers may stand under a group).
    const Object* root = box->healthRef ? &box->healthRef->object() : hit.object;
    if (!box->healthRef)
        while (root->parent()) root = root->parent();
    // A squad mate is the framework's to deliver to (on its root, the soldier's chest takes it).
    if (!root->compare_tag(tags::Enemy)) return std::nullopt;
    BoxHit at{box, hit};
    at.hit.object = &box->object();
    return at;
}

}  // namespace sp::squad
