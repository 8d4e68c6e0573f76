#pragma once
// A scene object: name, tag, layer, shown flag, transform tree and components.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace sp {

class World;

enum class Space { Self, World };

// Hears when an object or one above it moves, so a back end that mirrors poses (physics) re-reads
// only what moved instead of walking everything it mirrors. One object can carry several: they chain.
class MoveWatch {
public:
    virtual void object_moved() = 0;
    MoveWatch* next_watch = nullptr;

protected:
    ~MoveWatch() = default;
};

class Object {
public:
    Object(World& world, std::string name, std::uint64_t id);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    World& world() const { return *world_; }
    std::uint64_t id() const { return id_; }
    Lifetime& lifetime() { return lifetime_; }

    const std::string& name() const { return name_; }
    void set_name(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string t);
    bool compare_tag(const std::string& t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void set_layer(int layer);

    // Shown: this object's own flag; shown_in_hierarchy: it and every parent are shown.
    bool active_self() const { return active_; }
    // Kept up to date by show/hide of this object and its ancestors, so asking is free.
    bool shown() const { return shown_; }
    void set_active(bool on);
    bool destroyed() const { return destroy_pending_; }
    // Survives scene loads (only meaningful on root objects).
    void keep_across_loads();
    bool kept_across_loads() const { return keep_; }

    // Transform tree.
    Object* parent() const { return parent_; }
    void set_parent(Object* parent, bool keep_world = true);
    const std::vector<Object*>& children() const { return children_; }
    Object* child(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    Object* find_child(const std::string& name) const;  // direct children first, then deeper

    glm::vec3 local_position() const { return local_position_; }
    void set_local_position(const glm::vec3& p) { local_position_ = p; moved(); }
    glm::quat local_rotation() const { return local_rotation_; }
    void set_local_rotation(const glm::quat& q) { local_rotation_ = glm::normalize(q); moved(); }
    // Both at once: one move for whatever follows this object, not two.
    void set_local_pose(const glm::vec3& p, const glm::quat& q) {
        local_position_ = p;
        local_rotation_ = glm::normalize(q);
        moved();
    }
    glm::vec3 local_scale() const { return local_scale_; }
    void set_local_scale(const glm::vec3& s) { local_scale_ = s; moved(); }
    // Euler angles in degrees, applied Z, then X, then Y (yaw outermost).
    glm::vec3 local_euler() const;
    void set_local_euler(const glm::vec3& degrees);

    glm::vec3 position() const;
    void set_position(const glm::vec3& p);
    glm::quat rotation() const;
    void set_rotation(const glm::quat& q);
    glm::vec3 euler() const;
    void set_euler(const glm::vec3& degrees);
    glm::mat4 world_matrix() const;
    glm::vec3 lossy_scale() const;

    // Directions: +Z forward, +X right, +Y up.
    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;
    void look_at(const glm::vec3& target, const glm::vec3& up = {0, 1, 0});
    void rotate(const glm::vec3& axis, float degrees, Space space = Space::Self);
    void translate(const glm::vec3& delta, Space space = Space::World);
    glm::vec3 transform_point(const glm::vec3& local) const;
    glm::vec3 inverse_transform_point(const glm::vec3& world) const;
    glm::vec3 transform_direction(const glm::vec3& local) const;

    // Components.
    template <class T, class... Args>
    T& add(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        c->type_id_ = class_id<T>();
        attach(std::move(c));
        return ref;
    }
    template <class T>
    T* get() const {
        for (auto& c : components_)
            if (auto* t = TypeMatch<T>::cast(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> get_all() const {
        std::vector<T*> out;
        get_all(out);
        return out;
    }
    // The same into a caller's buffer (cleared first).
    template <class T>
    void get_all(std::vector<T*>& out) const {
        out.clear();
        for (auto& c : components_)
            if (auto* t = TypeMatch<T>::cast(c.get()); t && !c->destroyed_) out.push_back(t);
    }
    // Searches this object and its descendants (hidden ones too when include_hidden).
    template <class T>
    T* get_in_children(bool include_hidden = false) const {
        if (auto* t = get<T>()) return t;
        for (auto* ch : children_)
            if (include_hidden || ch->active_self())
                if (auto* t = ch->get_in_children<T>(include_hidden)) return t;
        return nullptr;
    }
    // The first live T here for which pred holds (no list is built).
    template <class T, class Pred>
    T* find(Pred&& pred) const {
        for (auto& c : components_)
            if (auto* t = TypeMatch<T>::cast(c.get()); t && !c->destroyed_ && pred(*t)) return t;
        return nullptr;
    }
    template <class T>
    void get_all_in_children(std::vector<T*>& out, bool include_hidden = false) const {
        for (auto& c : components_)
            if (auto* t = TypeMatch<T>::cast(c.get()); t && !c->destroyed_) out.push_back(t);
        for (auto* ch : children_)
            if (include_hidden || ch->active_self()) ch->get_all_in_children<T>(out, include_hidden);
    }
    // Calls f on each live T in this object and its descendants, building no list.
    template <class T, class F>
    void each_in_children(F&& f, bool include_hidden = false) const {
        for (auto& c : components_)
            if (auto* t = TypeMatch<T>::cast(c.get()); t && !c->destroyed_) f(*t);
        for (auto* ch : children_)
            if (include_hidden || ch->active_self()) ch->each_in_children<T>(f, include_hidden);
    }
    template <class T>
    T* get_in_parent() const {
        for (const Object* o = this; o; o = o->parent_)
            if (auto* t = o->get<T>()) return t;
        return nullptr;
    }
    Component* get_by_class_name(const std::string& class_name) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    void destroy_component(Component& c);

    // Sends a message to every enabled component on this object that answers it.
    // Nobody answering is not an error. Returns how many answered.
    int send_message(const std::string& name);
    int send_message(const std::string& name, float value);
    // The same, to this object and every descendant.
    int broadcast_message(const std::string& name);
    int broadcast_message(const std::string& name, float value);

    // Bumped whenever the transform changes, so back ends can sync lazily.
    std::uint64_t transform_version() const { return transform_version_; }
    // Bumped whenever any object's transform changes, so a back end can skip a sync when nothing moved.
    static std::uint64_t transform_epoch() { return transform_epoch_; }
    void add_move_watch(MoveWatch& w);
    void remove_move_watch(MoveWatch& w);

private:
    friend class World;
    void attach(std::unique_ptr<Component> c);
    void moved();
    // Recomputes the shown flag from this object's own and its parent's, down the subtree.
    void refresh_shown();
    template <class F>
    int deliver(const std::string& name, F&& f);

    World* world_;
    std::uint64_t id_;
    Lifetime lifetime_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_ = true;
    bool shown_ = true;
    bool keep_ = false;
    bool destroy_pending_ = false;
    bool gone_ = false;  // destroyed, freed at the end of the destroy pass
    Object* parent_ = nullptr;
    std::vector<Object*> children_;
    glm::vec3 local_position_{0.0f};
    glm::quat local_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 local_scale_{1.0f};
    std::uint64_t transform_version_ = 0;
    MoveWatch* move_watches_ = nullptr;
    static inline std::uint64_t transform_epoch_ = 0;
    // The world transform, kept until this object or a parent moves (moved() clears the flags
    // down the subtree): frames ask for positions far more often than things move.
    mutable glm::mat4 world_matrix_{1.0f};
    mutable glm::mat4 inverse_world_matrix_{1.0f};
    mutable glm::quat world_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool world_matrix_known_ = false;
    mutable bool inverse_known_ = false;
    mutable bool world_rotation_known_ = false;
    std::vector<std::unique_ptr<Component>> components_;
};

// Shows or hides an object a scene setting may leave empty.
inline void show(const Ref<Object>& o, bool on) {
    if (Object* x = o.get()) x->set_active(on);
}

// Euler helpers in degrees with the same Z-X-Y order as objects.
glm::quat quat_from_euler(const glm::vec3& degrees);
glm::vec3 euler_from_quat(const glm::quat& q);

}  // namespace sp
