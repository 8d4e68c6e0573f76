#pragma once
// The world: every object of the running scene (and those kept across loads), the frame loop,
// time, scheduled calls, routines, scenes, templates and the services the game calls.

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace sp {

class Store;
class Device;
class Analytics;

// Engine parts that follow the frame (physics, navigation, audio, UI input) plug in here.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void on_scene_unloading(World&) {}
    virtual void on_scene_loaded(World&) {}
    virtual void on_physics_step(World&, float step) {}
    virtual void before_frame(World&) {}
    virtual void after_frame(World&) {}
    virtual void on_object_destroyed(Object&) {}
};

// Logs an exception that escaped a component hook; play goes on.
void report_hook_error(Component& c, const char* hook, const char* what);

struct ScheduledCall {
    Ref<Component> target;
    std::string operation;
    double due = 0.0;
    std::uint64_t order = 0;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Services. The host (window, headless or test) installs them before the first scene.
    void set_store(std::unique_ptr<Store> s);
    void set_device(std::unique_ptr<Device> d);
    void set_analytics(std::unique_ptr<Analytics> a);
    Store& store() const;
    Device& device() const;
    Analytics& analytics() const;
    bool has_store() const { return store_ != nullptr; }

    template <class T>
    T& add_system(std::unique_ptr<T> s) {
        T& ref = *s;
        systems_.push_back(std::move(s));
        system_index_[std::type_index(typeid(T))] = &ref;
        return ref;
    }
    template <class T>
    T* system() const {
        auto it = system_index_.find(std::type_index(typeid(T)));
        return it == system_index_.end() ? nullptr : static_cast<T*>(it->second);
    }

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    Input& input() { return input_; }

    // Objects.
    Object& create(const std::string& name, Object* parent = nullptr);
    // Deferred to the end of the frame; the object and its children stop being found at once.
    void destroy(Object& o, float delay = 0.0f);
    // Finds a shown object by name, or an object with this path ("Parent/Child").
    Object* find(const std::string& name) const;
    // Finds by name including hidden objects (tests, scripted sessions, scene wiring).
    Object* find_any(const std::string& name) const;
    std::vector<Object*> find_all_named(const std::string& name, bool include_hidden = true) const;
    Object* find_with_tag(const std::string& tag) const;
    std::vector<Object*> find_all_with_tag(const std::string& tag) const;
    // Calls f for each shown object with this tag, in creation order, off an index kept as tags
    // change (built on the first ask for a tag), so a frame can ask without walking the world.
    template <class F>
    void for_each_with_tag(const std::string& tag, F&& f) const {
        const std::vector<Object*>& list = tagged(tag);
        for (std::size_t i = 0; i < list.size(); ++i)
            if (!list[i]->destroyed() && list[i]->shown()) f(*list[i]);
    }
    template <class T>
    T* find_component(bool include_hidden = false) const {
        for (Component* c : listed<T>())
            if (counts(*c, include_hidden)) return TypeMatch<T>::cast(c);
        return nullptr;
    }
    template <class T>
    std::vector<T*> find_components(bool include_hidden = false) const {
        std::vector<T*> out;
        find_components(out, include_hidden);
        return out;
    }
    // The same into a caller's buffer (cleared first), so a frame can reuse it.
    template <class T>
    void find_components(std::vector<T*>& out, bool include_hidden = false) const {
        out.clear();
        for_each_component<T>([&](T& c) { out.push_back(&c); }, include_hidden);
    }
    // Calls f for each component that is a T, in creation order, without copying the list.
    // Components that f adds or destroys may or may not be visited.
    template <class T, class F>
    void for_each_component(F&& f, bool include_hidden = false) const {
        listed<T>();
        const QueryId q = TypeMatch<T>::query();
        for (std::size_t i = 0; i < by_type_[q].list.size(); ++i) {
            Component* c = by_type_[q].list[i];
            if (counts(*c, include_hidden)) f(*TypeMatch<T>::cast(c));
        }
    }
    std::vector<Component*> find_components_by_class(const std::string& class_name, bool include_hidden = true) const;
    // Every live object in creation order.
    std::vector<Object*> objects() const;

    // Templates: builders instantiated under a parent at a position and rotation.
    Object& instantiate(const std::string& template_name, const glm::vec3& position = {},
                        const glm::quat& rotation = glm::quat(1, 0, 0, 0), Object* parent = nullptr);
    static bool has_template(const std::string& name);

    // Scenes.
    // Replaces the scene at the end of the running frame (at once when called between frames).
    void load_scene(int build_index);
    void load_scene(const std::string& name);
    // Loads over several frames; progress rises to 1 and done turns true when it replaced the scene.
    std::shared_ptr<SceneLoad> load_scene_async(int build_index);
    std::shared_ptr<SceneLoad> load_scene_async(const std::string& name);
    // The same for a scene this build may lack: a missing one is logged for `who` and not loaded
    // (false, or no load).
    bool load_scene_if_built(int build_index, const char* who);
    std::shared_ptr<SceneLoad> load_scene_async_if_built(int build_index, const char* who);
    std::shared_ptr<SceneLoad> load_scene_async_if_built(const std::string& name, const char* who);
    int scene_index() const { return scene_index_; }
    const std::string& scene_name() const { return scene_name_; }
    // Frames an asynchronous load takes.
    void set_async_load_frames(int frames) { async_frames_ = frames < 1 ? 1 : frames; }

    // The frame. A host calls update(), draws, then end_frame(); step() does both.
    void step(float unscaled_dt);
    void update(float unscaled_dt);
    void end_frame();
    bool in_frame() const { return in_frame_; }

    // Between frames, destruction and scene loads happen at once, unless something holds them:
    // a caller walking objects or running an operation holds changes so that nothing it touches
    // is freed under it; they happen when the last hold ends.
    void hold_changes() { ++held_; }
    void release_changes();
    class ChangeHold {
    public:
        explicit ChangeHold(World& w) : w_(w) { w_.hold_changes(); }
        // Ends the hold now; a scene whose build fails reports it here.
        void release() {
            if (held_) {
                held_ = false;
                w_.release_changes();
            }
        }
        // A failure while ending the hold here can only be logged.
        ~ChangeHold();
        ChangeHold(const ChangeHold&) = delete;
        ChangeHold& operator=(const ChangeHold&) = delete;

    private:
        World& w_;
        bool held_ = true;
    };

    // Scheduling (used by Component).
    void schedule(Component& c, const std::string& operation, float delay);
    void cancel_scheduled(Component& c, const std::string& operation);
    bool is_scheduled(const Component& c, const std::string& operation) const;
    std::vector<ScheduledCall> scheduled() const;
    void start_routine(Component& c, Routine r);
    void stop_routines(Component& c);
    std::size_t routine_count() const { return routines_.size(); }

    // Creation pass for objects built while building was on.
    void begin_build() { ++building_; }
    void end_build();
    bool building() const { return building_ > 0; }

    // Runs a hook, logging (never propagating) an exception thrown by game code.
    template <class F>
    void guarded(Component& c, const char* hook, F&& f);

    // Bumped whenever components come or go, objects are shown, hidden, moved in the tree or
    // destroyed, or components are enabled or disabled: caches of what is on screen key on it.
    std::uint64_t structure_version() const { return structure_version_; }
    // A scene was loaded since the last frame ran (or one waits to load): what is on screen now is
    // not yet set up, and no frame of it has been drawn.
    bool scene_unstarted() const { return pending_scene_ != nullptr || loaded_at_frame_ == time_.frame; }

    // A per-world value of type T, built on first use: caches kept by the systems that read them.
    template <class T>
    T& cache() const {
        static const std::size_t slot = next_cache_slot();
        if (caches_.size() <= slot) caches_.resize(slot + 1);
        if (!caches_[slot]) caches_[slot] = std::make_shared<T>();
        return *static_cast<T*>(caches_[slot].get());
    }

    // Used by Object.
    void component_attached(Component& c);
    void retagged(Object& o, const std::string& old_tag);
    void shown_changed(Object& o);
    void structure_changed() { ++structure_version_; }
    void object_shown(Object& o);
    void object_hidden(Object& o);
    void component_enabled_changed(Component& c);
    // A root for the next destroy pass: an object just marked, or one marked that moved out
    // from under the root that would have taken it.
    void add_doomed_root(Object& o) {
        doomed_.push_back(&o);
        doomed_unsorted_ = true;
    }

private:
    struct RoutineEntry {
        Ref<Component> owner;
        Routine routine;
        WaitRequest wait;
        double wake = 0.0;
        std::uint64_t frame = 0;
    };

    void create_pending();
    void run_create(Component& c);
    void run_enable(Component& c);
    void run_disable(Component& c);
    void run_starts();
    void run_physics();
    void run_scheduled();
    void run_routines(bool end_of_frame);
    void advance_routine(RoutineEntry& e);
    void run_destroys();
    // Marks `o` and everything under it for the next destroy pass.
    void doom(Object& o);
    // Visits `root` and every object below it once, on a kept list (no recursion, and no heap
    // once warm).
    template <class Visit>
    void walk_subtree(Object& root, Visit&& visit);
    void destroy_now(Object& o);
    void replace_scene(const SceneEntry& entry);
    void run_pending_load();
    template <class F>
    void each_active(type_ids::Hook hook, F&& f);
    void list_for_hooks(Component& c);
    void refresh_hook_lists();
    static bool runs_hooks(const Component& c);
    void free_destroyed();
    static std::size_t next_cache_slot();

    static bool counts(const Component& c, bool include_hidden) {
        return !c.destroyed_ && !c.object_->destroy_pending_ && (include_hidden || c.object_->shown_);
    }
    // Every component that is a T, in creation order; built on the first ask, then kept.
    template <class T>
    const std::vector<Component*>& listed() const {
        const QueryId q = TypeMatch<T>::query();
        if (q < by_type_.size() && by_type_[q].built) return by_type_[q].list;
        return build_list(q);
    }
    const std::vector<Component*>& build_list(QueryId q) const;
    const std::vector<Object*>& tagged(const std::string& tag) const;

    std::unique_ptr<Store> store_;
    std::unique_ptr<Device> device_;
    std::unique_ptr<Analytics> analytics_;
    std::vector<std::unique_ptr<WorldSystem>> systems_;
    std::map<std::type_index, WorldSystem*> system_index_;

    Time time_;
    Random random_;
    Input input_;
    std::vector<std::unique_ptr<Object>> objects_;
    std::uint64_t next_id_ = 1;
    std::vector<Component*> pending_create_;
    std::vector<ScheduledCall> scheduled_;
    std::uint64_t schedule_order_ = 0;
    std::vector<RoutineEntry> routines_;
    std::vector<RoutineEntry> new_routines_;
    bool running_routines_ = false;  // routines_ is being walked: stopping only marks entries
    std::vector<std::pair<Object*, double>> destroy_queue_;
    std::vector<Object*> destroy_stack_;  // children awaiting destroy_now, reused
    std::vector<Object*> doomed_;  // roots marked for destruction since the last destroy pass
    bool doomed_unsorted_ = false;
    bool destroying_ = false;
    std::uint64_t structure_version_ = 0;

    // Per queried type: its components in creation order.
    struct TypeList {
        bool built = false;
        std::vector<Component*> list;
    };
    mutable std::vector<TypeList> by_type_;
    // Per tag asked for: its objects in creation order.
    struct TagList {
        std::string tag;
        std::vector<Object*> objects;
    };
    mutable std::vector<TagList> by_tag_;
    // Per frame hook: the components of shown objects whose class may do something in it (and,
    // for the start, that have not started), in creation order. A component joins as its object
    // is shown; those hidden or destroyed, or whose class turned out to leave the hook empty,
    // leave on the next walk.
    std::array<std::vector<Component*>, type_ids::kHookCount> hook_lists_;
    bool hooks_dirty_ = false;
    std::uint64_t hook_lists_learned_ = ~0ull;
    // Lists for walks that hooks may nest (one per depth, kept frame after frame, so walks do
    // not allocate; a deque, so a deeper walk growing the pool leaves outer lists in place).
    template <class T>
    struct ScratchPool {
        std::deque<std::vector<T>> lists;
        std::size_t depth = 0;
    };
    template <class T>
    struct Scratch {
        ScratchPool<T>& pool;
        std::vector<T>& list;
        explicit Scratch(ScratchPool<T>& p) : pool(p), list(take(p)) {}
        ~Scratch() { --pool.depth; }
        static std::vector<T>& take(ScratchPool<T>& p) {
            if (p.lists.size() <= p.depth) p.lists.emplace_back();
            std::vector<T>& l = p.lists[p.depth++];
            l.clear();
            return l;
        }
    };
    ScratchPool<Object*> object_lists_;
    ScratchPool<Component*> component_lists_;
    // Sized at creation: the first busy moment in play (many calls due at once, a panel's subtree
    // shown inside a nested walk) finds room rather than growing a list.
    static constexpr std::size_t kScheduleCapacity = 512;  // scheduled calls and routines
    static constexpr std::size_t kSpareNames = 256;  // more than any scene has in flight at once
    static constexpr std::size_t kScheduledNameRoom = 48;  // longer than any operation's name
    static constexpr std::size_t kScratchDepth = 4;
    static constexpr std::size_t kScratchCapacity = 256;
    template <class T>
    static void prepare(ScratchPool<T>& p) {
        for (std::size_t i = 0; i < kScratchDepth; ++i) p.lists.emplace_back().reserve(kScratchCapacity);
    }
    std::vector<ScheduledCall> due_;
    std::vector<std::string> spare_names_;  // operation names of calls that ran, for reuse
    mutable std::vector<std::shared_ptr<void>> caches_;
    double physics_accumulator_ = 0.0;
    int building_ = 0;
    // Holds under way (creation passes, outside calls): destruction and scene loads wait for them.
    int held_ = 0;
    bool in_frame_ = false;

    int scene_index_ = -1;
    std::string scene_name_;
    const SceneEntry* pending_scene_ = nullptr;
    std::uint64_t loaded_at_frame_ = ~0ull;  // the frame count when the last scene was built
    struct AsyncLoad { std::shared_ptr<SceneLoad> load; const SceneEntry* entry; int frames_done; };
    std::vector<AsyncLoad> async_loads_;
    int async_frames_ = 10;
};

template <class F>
void World::guarded(Component& c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        report_hook_error(c, hook, e.what());
    } catch (...) {
        report_hook_error(c, hook, "unknown error");
    }
}

}  // namespace sp
