/*
 * Keeps the transform tree, shown flags and components of scene objects in step. Setters for pose,
 * parent and layer end in moved(), which marks cached world transforms stale down the subtree;
 * world_matrix(), rotation() and inverse_transform_point() rebuild them on the next read, pulling
 * from the parent first. Showing, hiding and reparenting recompute the shown flags, then report
 * one change to the world for the object at its top. Messages go through deliver() to the
 * components, and component hooks run inside the world's guarded().
 */
#include "engine/core/object.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace sp {

namespace {
// fmod keeps the sign, so -90 becomes 270. A tiny negative angle would round up to 360 itself, so
// values from 359.9999 fold to 0 and the result stays below 360.
float wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 359.9999f) r = 0.0f;
    return r;
}
}  // namespace

glm::quat quat_from_euler(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

glm::vec3 euler_from_quat(const glm::quat& q) {
    // R = Ry * Rx * Rz; m[col][row].
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto R = [&](int row, int col) { return m[col][row]; };
    float sx = std::clamp(-R(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx), y, z;
    // Near a pitch of ±90 degrees yaw and roll turn about the same axis and cannot be told apart,
    // so roll is set to 0 and yaw takes both: pitch 90, yaw 30, roll 10 comes back as pitch 90,
    // yaw 20, roll 0.
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(R(0, 2), R(2, 2));
        z = std::atan2(R(1, 0), R(1, 1));
    } else {
        y = std::atan2(-R(2, 0), R(0, 0));
        z = 0.0f;
    }
    glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
    return {wrap360(d.x), wrap360(d.y), wrap360(d.z)};
}

Object::Object(World& world, std::string name, std::uint64_t id) : world_(&world), id_(id), name_(std::move(name)) {}

void Object::set_tag(std::string t) {
    if (t == tag_) return;
    std::string old = std::exchange(tag_, std::move(t));
    world_->retagged(*this, old);
}

Object::~Object() { lifetime_.end(); }

void Object::set_layer(int layer) {
    if (layer < 0 || layer > 31) {
        log::error("object '{}': layer {} is outside 0..31; kept {}", name_, layer, layer_);
        return;
    }
    layer_ = layer;
    // The pose is unchanged, but this bumps the version and wakes the move watches, so a back end
    // that syncs on them looks at the object again.
    moved();
}

void Object::refresh_shown() {
    const bool now = active_ && (!parent_ || parent_->shown_);
    // A child's flag depends only on its own switch and its parent's flag, so an unchanged flag
    // here means nothing below needs a visit.
    if (now == shown_) return;
    shown_ = now;
    world_->shown_changed(*this);
    for (auto* c : children_) c->refresh_shown();
}

void Object::set_active(bool on) {
    if (active_ == on) return;
    bool parent_shown = !parent_ || parent_->shown_;
    active_ = on;
    world_->structure_changed();
    refresh_shown();
    // Under a hidden parent only the object's own switch changes; it takes effect when the parent
    // is shown again.
    if (!parent_shown) return;
    if (on) world_->object_shown(*this);
    else world_->object_hidden(*this);
}

void Object::keep_across_loads() {
    if (parent_) set_parent(nullptr);
    keep_ = true;
}

void Object::set_parent(Object* parent, bool keep_world) {
    if (parent == parent_ || parent == this) return;
    // Refuses a loop in the tree: the recursive walks up and down it would never end.
    for (Object* p = parent; p; p = p->parent_)
        if (p == this) {
            log::error("object '{}': cannot be parented under its own descendant", name_);
            return;
        }
    // Read before relinking, because both are worked out through the current parent.
    glm::vec3 wp = position();
    glm::quat wr = rotation();
    bool was_shown = shown();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    // A doomed object moved out from under a doomed parent is no longer reached through it, so it
    // is listed as a root of its own.
    if (destroy_pending_ && (!parent_ || !parent_->destroy_pending_)) world_->add_doomed_root(*this);
    refresh_shown();
    world_->structure_changed();
    // Only position and rotation are kept; the local scale stays, so the world scale follows the
    // new parent.
    if (keep_world) {
        set_position(wp);
        set_rotation(wr);
    }
    // Needed when keep_world is false: rotation() above may have cached a value from the old
    // parent.
    moved();
    bool now_shown = shown();
    if (was_shown != now_shown) {
        if (now_shown) world_->object_shown(*this);
        else world_->object_hidden(*this);
    }
}

Object* Object::find_child(const std::string& name) const {
    for (auto* c : children_)
        if (c->name_ == name && !c->destroy_pending_) return c;
    // Each child's subtree is searched whole before the next child's, so a match at A/B/x wins
    // over one at C/x.
    for (auto* c : children_)
        if (auto* f = c->find_child(name)) return f;
    return nullptr;
}

glm::vec3 Object::local_euler() const { return euler_from_quat(local_rotation_); }
void Object::set_local_euler(const glm::vec3& d) { set_local_rotation(quat_from_euler(d)); }

// A set flag means no ancestor has moved since, because moved() clears it down the whole subtree.
glm::mat4 Object::world_matrix() const {
    if (!world_matrix_known_) {
        glm::mat4 m = glm::translate(glm::mat4(1.0f), local_position_) * glm::mat4_cast(local_rotation_) *
                      glm::scale(glm::mat4(1.0f), local_scale_);
        world_matrix_ = parent_ ? parent_->world_matrix() * m : m;
        world_matrix_known_ = true;
    }
    return world_matrix_;
}

glm::vec3 Object::position() const {
    return parent_ ? parent_->transform_point(local_position_) : local_position_;
}

void Object::set_position(const glm::vec3& p) {
    set_local_position(parent_ ? parent_->inverse_transform_point(p) : p);
}

glm::quat Object::rotation() const {
    if (!world_rotation_known_) {
        world_rotation_ = parent_ ? parent_->rotation() * local_rotation_ : local_rotation_;
        world_rotation_known_ = true;
    }
    return world_rotation_;
}

void Object::set_rotation(const glm::quat& q) {
    set_local_rotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

glm::vec3 Object::euler() const { return euler_from_quat(rotation()); }
void Object::set_euler(const glm::vec3& d) { set_rotation(quat_from_euler(d)); }

// Multiplies axis by axis and ignores rotation, so under a rotated child with uneven parent scale
// it is only an approximation.
glm::vec3 Object::lossy_scale() const { return parent_ ? parent_->lossy_scale() * local_scale_ : local_scale_; }

glm::vec3 Object::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Object::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Object::up() const { return rotation() * glm::vec3(0, 1, 0); }

void Object::look_at(const glm::vec3& target, const glm::vec3& up_hint) {
    glm::vec3 dir = target - position();
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    // With dir nearly parallel to the hint the cross product below would shrink to nothing, so +Z
    // stands in: looking straight up with the default hint gives right = -X and up = +Z.
    glm::vec3 upv = std::abs(glm::dot(dir, glm::normalize(up_hint))) > 0.9999f ? glm::vec3(0, 0, 1) : up_hint;
    // Build a basis whose +Z is dir and +Y is as close to up as possible.
    glm::vec3 right = glm::normalize(glm::cross(upv, dir));
    glm::vec3 real_up = glm::cross(dir, right);
    glm::mat3 basis(right, real_up, dir);
    set_rotation(glm::quat_cast(basis));
}

void Object::rotate(const glm::vec3& axis, float degrees, Space space) {
    glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    // Multiplying on the right turns about the object's own axis, on the left about the world's.
    if (space == Space::Self) set_local_rotation(local_rotation_ * q);
    else set_rotation(q * rotation());
}

// A Self delta is rotated but not scaled, so its length is in world units.
void Object::translate(const glm::vec3& delta, Space space) {
    set_position(position() + (space == Space::Self ? rotation() * delta : delta));
}

glm::vec3 Object::transform_point(const glm::vec3& local) const { return glm::vec3(world_matrix() * glm::vec4(local, 1.0f)); }

glm::vec3 Object::inverse_transform_point(const glm::vec3& w) const {
    if (!inverse_known_) {
        inverse_world_matrix_ = glm::inverse(world_matrix());
        inverse_known_ = true;
    }
    return glm::vec3(inverse_world_matrix_ * glm::vec4(w, 1.0f));
}

glm::vec3 Object::transform_direction(const glm::vec3& local) const { return rotation() * local; }

// Call after the local values are stored. It visits the whole subtree even when the caches are
// already stale, since each descendant has its own version and watches.
void Object::moved() {
    ++transform_version_;
    ++transform_epoch_;
    // Watches run before the flags below are cleared, so a pose read inside object_moved() can
    // still be the old one.
    for (MoveWatch* w = move_watches_; w; w = w->next_watch) w->object_moved();
    world_matrix_known_ = inverse_known_ = world_rotation_known_ = false;
    for (auto* c : children_) c->moved();
}

// The chain runs through the watch itself and owns nothing: a watch can sit on one object at a
// time, once, and must be removed before it dies.
void Object::add_move_watch(MoveWatch& w) {
    w.next_watch = move_watches_;
    move_watches_ = &w;
}

void Object::remove_move_watch(MoveWatch& w) {
    for (MoveWatch** at = &move_watches_; *at; at = &(*at)->next_watch)
        if (*at == &w) {
            *at = w.next_watch;
            w.next_watch = nullptr;
            return;
        }
}

void Object::attach(std::unique_ptr<Component> c) {
    c->object_ = this;
    // Sorts by object id, then by order of adding: the second component of object 3 gets 3 * 65536
    // + 1 = 196609.
    c->order_ = (id_ << 16) | components_.size();
    Component& ref = *c;
    // A class's operation table is built on first use; building it here, with the scene, keeps
    // that out of the frame that first schedules or sends one of its operations.
    ref.operations();
    components_.push_back(std::move(c));
    world_->component_attached(ref);
}

Component* Object::get_by_class_name(const std::string& class_name) const {
    for (auto& c : components_)
        if (!c->destroyed_ && class_name == c->class_name()) return c.get();
    return nullptr;
}

// on_disable runs only if the enable hook ran, and on_destroy only if the component was created.
// The component is marked, not erased, so references and indexes held by a running deliver() stay
// good.
void Object::destroy_component(Component& c) {
    if (c.destroyed_) return;
    if (c.enable_hook_ran_) {
        // Cleared before the hook, so a nested destroy of the same component does not run
        // on_disable twice.
        c.enable_hook_ran_ = false;
        world_->guarded(c, "on_disable", [&] { c.on_disable(); });
    }
    if (c.created_) world_->guarded(c, "on_destroy", [&] { c.on_destroy(); });
    c.destroyed_ = true;
    c.lifetime_.end();
    world_->structure_changed();
}

template <class F>
int Object::deliver(const std::string& name, F&& f) {
    int answered = 0;
    // Index loop: a handler may add components.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (!c.active_and_enabled()) continue;
        if (f(c)) ++answered;
    }
    return answered;
}

int Object::send_message(const std::string& name) {
    return deliver(name, [&](Component& c) {
        bool answered = false;
        world_->guarded(c, name.c_str(), [&] { answered = c.call(name); });
        return answered;
    });
}

int Object::send_message(const std::string& name, float value) {
    return deliver(name, [&](Component& c) {
        bool answered = false;
        // The float handler goes first; the plain one is tried only if that goes unanswered, so a
        // component with both runs one.
        world_->guarded(c, name.c_str(), [&] { answered = c.call(name, value) || c.call(name); });
        return answered;
    });
}

int Object::broadcast_message(const std::string& name) {
    int n = send_message(name);
    // Copied because a handler may reparent objects and change children_ during the loop. A child
    // switched off is skipped with its whole subtree.
    auto kids = children_;
    for (auto* ch : kids)
        if (ch->active_) n += ch->broadcast_message(name);
    return n;
}

int Object::broadcast_message(const std::string& name, float value) {
    int n = send_message(name, value);
    auto kids = children_;
    for (auto* ch : kids)
        if (ch->active_) n += ch->broadcast_message(name, value);
    return n;
}

}  // namespace sp
