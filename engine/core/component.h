#pragma once
// A behaviour attached to one object. The world calls its hooks; game code overrides the ones it
// needs. Hooks run only while the object is shown and the component enabled (creation excepted).

#include <algorithm>
#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/core/operations.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/type_ids.h"

namespace sp {

class Object;
class World;
struct Contact;
class Collider;

class Component {
public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual const char* class_name() const = 0;
    virtual const OperationTable& operations() const = 0;

    Object& object() const { return *object_; }
    World& world() const;
    const std::string& name() const;  // the object's name

    bool enabled() const { return enabled_; }
    void set_enabled(bool on);
    // Enabled, created and on a shown object: the hooks run.
    bool active_and_enabled() const;
    bool created() const { return created_; }

    // Calls a registered operation of this component after `delay` seconds of game time.
    void schedule(const std::string& operation, float delay);
    void cancel_scheduled(const std::string& operation);
    void cancel_all_scheduled();
    bool is_scheduled(const std::string& operation) const;
    // Starts a routine now; it runs until its first wait.
    void start_routine(Routine routine);
    void stop_all_routines();

    // Calls a registered operation by name; false when this class has none of that name.
    bool call(const std::string& operation);
    bool call(const std::string& operation, float value);
    bool call(const std::string& operation, const std::string& value);

    Lifetime& lifetime() { return lifetime_; }
    // The concrete class's id (set when the component is added to an object).
    TypeId type_id() const { return type_id_; }

    // Lifecycle hooks. The four run by every frame's walks note, when a class leaves them to
    // these defaults, that its components need not be visited for them again.
    virtual void on_create() {}
    virtual void on_enable() {}
    virtual void on_disable() {}
    virtual void on_start();
    virtual void on_frame();
    virtual void on_late_frame();
    virtual void on_physics_step();
    virtual void on_contact(const Contact&) {}
    virtual void on_trigger_enter(Collider&) {}
    virtual void on_trigger_stay(Collider&) {}
    virtual void on_trigger_exit(Collider&) {}
    virtual void on_destroy() {}

private:
    friend class Object;
    friend class World;
    Object* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enable_hook_ran_ = false;  // on_enable ran without a matching on_disable
    bool destroyed_ = false;
    bool in_active_ = false;  // filed in the world's hook lists while its object is shown
    TypeId type_id_ = 0;
    // Creation order of the object, then place on it: the order every walk of components keeps.
    std::uint64_t order_ = 0;
    Lifetime lifetime_;
};

template <class T>
T* TypeMatch<T>::cast(Component* c) {
    if (!c) return nullptr;
    const TypeId id = c->type_id();
    std::ptrdiff_t offset;
    if (id < kFixedClasses) {
        std::int32_t& known = fixed()[id];
        if (known == kUnknownSlot) {
            T* p = dynamic_cast<T*>(c);
            known = p ? static_cast<std::int32_t>(reinterpret_cast<char*>(p) - reinterpret_cast<char*>(c)) + 1 : kNoSlot;
        }
        if (known == kNoSlot) return nullptr;
        offset = known - 1;
    } else {
        auto& t = table();
        if (id >= t.size()) t.resize(std::max<std::size_t>(type_ids::class_count(), id + 1), kUnknown);
        std::ptrdiff_t& slot = t[id];
        if (slot == kUnknown) {
            T* p = dynamic_cast<T*>(c);
            slot = p ? reinterpret_cast<char*>(p) - reinterpret_cast<char*>(c) : kNo;
        }
        if (slot == kNo) return nullptr;
        offset = slot;
    }
    if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(c);
    else return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
}

}  // namespace sp
