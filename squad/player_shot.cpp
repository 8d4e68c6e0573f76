#include "squad/player_shot.h"

#include "squad/hit_box.h"
#include "names/tags.h"

namespace sp::squad {

std::function<bool(const fw::Hit&)> player_shot_hook(ShotRule rule) {
    return [rule = std::move(rule)](const fw::Hit& hit) {
        if (!hit.object || !rule) return false;
        HitBox* box = hit.object->get<HitBox>();
        if (!box) return false;
        const Object* root = hit.object;
        while (root->parent()) root = root->parent();
        if (!root->compare_tag(tags::Enemy)) return false;
        rule(*box, hit);
        return true;
    };
}

}  // namespace sp::squad
