#include "squad/player_shot.h"

#include "squad/hit_box.h"
#include "names/tags.h"
#include "squad/squad_health.h"

namespace sp::squad {

std::function<bool(const fw::Hit&)> player_shot_hook(ShotRule rule) {
    return [rule = std::move(rule)](const fw::Hit& hit) {
        if (!hit.object || !rule) return false;
        HitBox* box = hit.object->get<HitBox>();
        if (!box) {
            // A hit on a soldier's root (a scripted hit, say) lands where a shot at its chest would.
            SquadHealth* soldier = hit.object->get<SquadHealth>();
            box = soldier ? soldier->chest() : nullptr;
        }
        if (!box) return false;
        fw::Hit at_box = hit;
        at_box.object = &box->object();
        // The soldier's root: the object of its health (soldiers may stand under a group).
        const Object* root = box->healthRef ? &box->healthRef->object() : hit.object;
        if (!box->healthRef)
            while (root->parent()) root = root->parent();
        // A squad mate is the framework's to deliver to (on its root, the soldier's chest takes it).
        if (!root->compare_tag(tags::Enemy)) return false;
        rule(*box, at_box);
        return true;
    };
}

}  // namespace sp::squad
