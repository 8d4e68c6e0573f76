#pragma once
// A soldier's gun, as its brain sees it: the brain decides when to open fire and calls Fire on
// its own rhythm; the gun keeps its burst, aim, trace and damage to itself (game code).

namespace sp::fw {

class Gunfire {
public:
    virtual ~Gunfire() = default;
    virtual void Fire() = 0;
};

}  // namespace sp::fw
