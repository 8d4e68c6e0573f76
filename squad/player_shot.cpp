#include "squad/player_shot.h"

#include "squad/hit_box.h"
#include "names/tags.h"
#include "squad/squad_health.h"

namespace sp::squad {

namespace {
// A hit on a soldier's root object (a scripted hit, say) lands where a shot at its chest would:
// on its hit box of multiplier 1.
HitBox* chest_box(Object& root) {
    if (!root.get<SquadHealth>()) return nullptr;
    for (Object* part : root.children())
        if (HitBox* box = part->get<HitBox>(); box && box->damageMultiplier == 1.0f) return box;
    return nullptr;
}
}  // namespace

std::function<bool(const fw::Hit&)> player_shot_hook(ShotRule rule) {
    return [rule = std::move(rule)](const fw::Hit& hit) {
        if (!hit.object || !rule) return false;
        HitBox* box = hit.object->get<HitBox>();
        bool on_root = false;
        if (!box) {
            box = chest_box(*hit.object);
            on_root = box != nullptr;
        }
        if (!box) return false;
        fw::Hit at_box = hit;
        at_box.object = &box->object();
        // The soldier's root: the object of its health (soldiers may stand under a group).
        const Object* root = box->healthRef ? &box->healthRef->object() : hit.object;
        if (!box->healthRef)
            while (root->parent()) root = root->parent();
        if (!root->compare_tag(tags::Enemy)) {
            if (!on_root) return false;
            box->TakeHit(at_box);  // a squad mate's root: its chest takes it as a shot would
            return true;
        }
        rule(*box, at_box);
        return true;
    };
}

}  // namespace sp::squad
