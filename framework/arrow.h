#pragma once
// An arrow stuck in a body. When the body goes, the arrow is let go: it drops from its parent,
// its rigid body turns loose, its box collider turns solid, and it can be picked up ("Usable").

#include "engine/core/component.h"

namespace sp::fw {

class Arrow : public Component {
    SP_COMPONENT(Arrow)
public:
    bool falling = false;
    void Release();
    static void register_operations(OperationTable& t) { SP_OP(t, Arrow, Release); }
};

// Releases every arrow below `root`, hidden ones too. Returns how many.
int release_arrows(Object& root);

}  // namespace sp::fw
