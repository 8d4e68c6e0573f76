#pragma once
// Whether an object is another one or lies below it: a soldier's parts, say.

#include "engine/core/object.h"

namespace sp::game {

inline bool is_within(const Object* part, const Object* whole) {
    for (const Object* o = part; o; o = o->parent())
        if (o == whole) return true;
    return false;
}

}  // namespace sp::game
