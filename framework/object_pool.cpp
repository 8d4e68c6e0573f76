/*
 * Lends out copies of one template and takes them back by switching them off, so a copy's own
 * active flag tells whether it is free. Take bumps the copy's lease before showing it, and a
 * delayed return compares leases to see whether its copy has since been lent again.
 */
#include "framework/object_pool.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace sp::fw {

void ObjectPool::on_create() {
    for (int i = 0; i < size; ++i)
        if (!build()) break;
}

Object* ObjectPool::build() {
    // A missing template gives null, which also ends the filling loop in on_create after one
    // logged error.
    if (!World::has_template(templateName)) {
        log::error("ObjectPool on '{}': no template named '{}'", name(), templateName);
        return nullptr;
    }
    Object& o = world().instantiate(templateName, object().position(), object().rotation(), &object());
    o.set_active(false);
    // The mark by which release finds the way back to this pool.
    o.add<PooledCopy>().pool = this;
    items_.emplace_back(&o);
    return &o;
}

int ObjectPool::available() const {
    int n = 0;
    for (auto& r : items_)
        if (r && !r->active_self()) ++n;
    return n;
}

Object* ObjectPool::Take(const glm::vec3& position, const glm::quat& rotation) {
    // Copies destroyed elsewhere leave empty refs, which the search below would otherwise
    // dereference.
    std::erase_if(items_, [](const Ref<Object>& r) { return !r; });
    Object* o = nullptr;
    for (auto& r : items_)
        if (!r->active_self()) {
            o = r.get();
            break;
        }
    // A pool that may not grow gives null when all copies are out, so callers must check.
    if (!o && grow) o = build();
    if (!o) return nullptr;
    o->set_position(position);
    o->set_rotation(rotation);
    if (auto* copy = o->get<PooledCopy>()) ++copy->lease;
    o->set_active(true);
    return o;
}

void ObjectPool::Return(Object& o, float delay) {
    if (delay <= 0.0f) {
        o.set_active(false);
        return;
    }
    auto* copy = o.get<PooledCopy>();
    start_routine(return_later(Ref<Object>(&o), delay, copy ? copy->lease : 0u));
}

void release(Object& o, float delay) {
    if (auto* copy = o.get<PooledCopy>(); copy && copy->pool) copy->pool->Return(o, delay);
    else o.world().destroy(o, delay);
}

Routine ObjectPool::return_later(Ref<Object> o, float delay, unsigned lease) {
    co_await seconds(delay);
    if (!o) co_return;
    auto* copy = o->get<PooledCopy>();
    // Say lease 1 is due back in 5 seconds, but the copy is returned early and taken again as
    // lease 2: 1 differs from 2, so the new use is left alone.
    if (!copy || copy->lease == lease) o->set_active(false);
}

}  // namespace sp::fw
