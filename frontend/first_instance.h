#pragma once
// The run's sound and music players are made by every scene that may be the first to hold them:
// the first one made stays across scene loads as the class's instance, and any later copy
// removes itself.

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"

namespace sp::game {

// False for a later copy (already on its way out).
template <class T>
bool keep_first_instance(Ref<T>& instance, T& self) {
    if (!instance) {
        self.object().keep_across_loads();
        instance = &self;
    } else if (instance.get() != &self) {
        self.world().destroy(self.object());
        return false;
    }
    return true;
}

}  // namespace sp::game
