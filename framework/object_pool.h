#pragma once
// Reusable copies of one template, kept hidden under the pool's object: taking one shows it at
// a place, returning it hides it again. Saves building and destroying short-lived objects, so
// what appears in play (a missile, a rocket) reaches the heap only while the mission loads.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace sp::fw {

class ObjectPool : public Component {
    SP_COMPONENT(ObjectPool)
public:
    std::string templateName;
    int size = 8;       // built up front
    bool grow = true;   // build more when all are out

    // A pooled copy shown at the place; null when all are out and the pool may not grow.
    Object* Take(const glm::vec3& position, const glm::quat& rotation = glm::quat(1, 0, 0, 0));
    // Hides the copy again, now or after `delay` seconds of game time.
    void Return(Object& o, float delay = 0.0f);
    int available() const;
    int count() const { return static_cast<int>(items_.size()); }

    void on_create() override;

private:
    Object* build();
    Routine return_later(Ref<Object> o, float delay, unsigned lease);
    std::vector<Ref<Object>> items_;
};

// Marks a copy that came from a pool, so whoever ends it hands it back rather than destroying it.
class PooledCopy : public Component {
    SP_COMPONENT(PooledCopy)
public:
    Ref<ObjectPool> pool;
    // Counts the copy's turns out of the pool: a return timed for one turn leaves a later one be
    // (a drop picked up early and taken again must not vanish on the first drop's clock).
    unsigned lease = 0;
};

// Ends an object that is done (a spent missile): back to its pool when it came from one,
// otherwise destroyed; now, or after `delay` seconds of game time.
void release(Object& o, float delay = 0.0f);

}  // namespace sp::fw
