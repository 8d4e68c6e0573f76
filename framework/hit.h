#pragma once
// One hit as the framework delivers it (a weapon's shot, a blast, a damage zone, a melee swing),
// and the interface of the components that take such hits. Health components of the game
// implement Damageable; the framework finds them on the struck object and calls them in their
// hit order, so an object with several of them receives the hit once per component.

#include <glm/glm.hpp>
#include <initializer_list>

#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace sp::fw {

struct Hit {
    float damage = 0.0f;
    glm::vec3 direction{0.0f};    // travel direction of the shot or blast (zero when none)
    glm::vec3 attackerPos{0.0f};  // the shooter's eye, the blast centre
    Ref<Object> attacker;         // empty for mines and damage zones
    bool isPlayer = false;
    bool isExplosion = false;
    bool isMelee = false;
    // Where it struck; the object is the collider's own object.
    Object* object = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
};

// The kinds of component that take hits, in the order the components of one object take one:
// the soldier's own health first, then its body-part zones, then simple damageable targets, the
// player, scene props, then anything else.
enum class HitOrder : int { Character = 0, Location = 1, Simple = 2, Player = 3, Prop = 4, Other = 5 };

// Which kinds a hit is for: some fire only hurts some kinds (the player's shot on a prop's layer
// hurts props only).
using HitTakers = unsigned;
constexpr HitTakers takers_of(std::initializer_list<HitOrder> kinds) {
    HitTakers m = 0;
    for (HitOrder k : kinds) m |= 1u << static_cast<int>(k);
    return m;
}
inline constexpr HitTakers kAllTakers = ~0u;

class Damageable {
public:
    virtual ~Damageable() = default;
    virtual HitOrder hit_order() const { return HitOrder::Other; }
    virtual void TakeHit(const Hit& hit) = 0;
};

// The one way a hit lands: hands it to every Damageable on `target` of the kinds in `only`
// (enabled or not: a dead soldier's health still hears later hits), ordered by hit order and
// then by the order the components were added. Returns how many took it.
int deliver_hit(Object& target, const Hit& hit, HitTakers only = kAllTakers);

}  // namespace sp::fw
