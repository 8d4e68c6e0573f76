#include "engine/core/world.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "engine/analytics/analytics.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/store/store.h"

namespace sp {

void report_hook_error(Component& c, const char* hook, const char* what) {
    log::error("{} on '{}' failed in {}: {}", c.class_name(), c.name(), hook, what);
}

World::World() {
    destroy_stack_.reserve(256);
    scheduled_.reserve(kScheduleCapacity);
    due_.reserve(kScheduleCapacity);
    spare_names_.reserve(kSpareNames);
    routines_.reserve(kScheduleCapacity);
    new_routines_.reserve(kScheduleCapacity);
    prepare(object_lists_);
    prepare(component_lists_);
}

World::~World() {
    // Tear down without hooks mattering to anyone: end every lifetime so Refs read empty.
    routines_.clear();
    new_routines_.clear();
    // Every lifetime ends before the first object is freed, so a Ref used in a destructor reads
    // empty whatever the order of freeing.
    for (auto& o : objects_) {
        for (auto& c : o->components_) c->lifetime_.end();
        o->lifetime_.end();
    }
    objects_.clear();
}

void World::set_store(std::unique_ptr<Store> s) { store_ = std::move(s); }
void World::set_device(std::unique_ptr<Device> d) { device_ = std::move(d); }
void World::set_analytics(std::unique_ptr<Analytics> a) { analytics_ = std::move(a); }

Store& World::store() const {
    if (!store_) throw std::logic_error("no preference store installed");
    return *store_;
}
Device& World::device() const {
    if (!device_) throw std::logic_error("no device service installed");
    return *device_;
}
Analytics& World::analytics() const {
    if (!analytics_) throw std::logic_error("no analytics service installed");
    return *analytics_;
}

// ---------------------------------------------------------------- objects

Object& World::create(const std::string& name, Object* parent) {
    // Ids only grow and objects are appended, so objects_ stays in ascending id order. The tag
    // lists' binary searches and the order of destruction use the id as creation order.
    objects_.push_back(std::make_unique<Object>(*this, name, next_id_++));
    Object& o = *objects_.back();
    for (TagList& t : by_tag_)
        if (t.tag == o.tag_) t.objects.push_back(&o);  // the newest object: last in creation order
    if (parent) o.set_parent(parent, false);
    return o;
}

// A delayed destroy leaves the object fully live until run_destroys finds its time reached: asked
// for at game time 10 with a delay of 2, it goes in the first pass at 12 or later. Game time is
// scaled, so a time scale of 0 holds it back. With no frame, build or hold open, an undelayed
// destroy can free the object before this returns, so the caller must not use the reference
// afterwards.
void World::destroy(Object& o, float delay) {
    if (o.destroy_pending_) return;
    if (delay > 0.0f) {
        destroy_queue_.emplace_back(&o, time_.time + delay);
        return;
    }
    doom(o);
    if (!in_frame_ && !building() && held_ == 0) run_destroys();
}

template <class Visit>
void World::walk_subtree(Object& root, Visit&& visit) {
    Scratch<Object*> scratch(object_lists_);
    auto& stack = scratch.list;
    stack.push_back(&root);
    while (!stack.empty()) {
        Object* x = stack.back();
        stack.pop_back();
        visit(*x);
        for (auto* c : x->children_) stack.push_back(c);
    }
}

void World::doom(Object& o) {
    if (o.destroy_pending_) return;
    add_doomed_root(o);
    structure_changed();
    walk_subtree(o, [](Object& x) { x.destroy_pending_ = true; });
}

// A plain name gives the oldest shown match. In "A/B/C", A is found that way, then B and C among
// direct children, and visibility is tested again only on the last. There is no backtracking: of
// two children named B the first is followed, even if only the second has a C. A trailing slash is
// ignored.
Object* World::find(const std::string& name) const {
    auto slash = name.find('/');
    if (slash != std::string::npos) {
        Object* root = find(name.substr(0, slash));
        std::string rest = name.substr(slash + 1);
        while (root && !rest.empty()) {
            auto next = rest.find('/');
            std::string part = rest.substr(0, next);
            Object* found = nullptr;
            for (auto* c : root->children_)
                if (c->name_ == part && !c->destroy_pending_) { found = c; break; }
            root = found;
            rest = next == std::string::npos ? "" : rest.substr(next + 1);
        }
        return root && root->shown() ? root : nullptr;
    }
    for (auto& o : objects_)
        if (!o->destroy_pending_ && o->name_ == name && o->shown()) return o.get();
    return nullptr;
}

Object* World::find_any(const std::string& name) const {
    for (auto& o : objects_)
        if (!o->destroy_pending_ && o->name_ == name) return o.get();
    return nullptr;
}

std::vector<Object*> World::find_all_named(const std::string& name, bool include_hidden) const {
    std::vector<Object*> out;
    for (auto& o : objects_)
        if (!o->destroy_pending_ && o->name_ == name && (include_hidden || o->shown())) out.push_back(o.get());
    return out;
}

Object* World::find_with_tag(const std::string& tag) const {
    for (Object* o : tagged(tag))
        if (!o->destroy_pending_ && o->shown()) return o;
    return nullptr;
}

std::vector<Object*> World::find_all_with_tag(const std::string& tag) const {
    std::vector<Object*> out;
    for_each_with_tag(tag, [&](Object& o) { out.push_back(&o); });
    return out;
}

// A tag's list is built the first time it is asked for, then kept current by create, retagged and
// free_destroyed. It holds hidden and doomed objects too, so callers filter. It is the live list:
// retagging an object changes it under a caller still walking it.
const std::vector<Object*>& World::tagged(const std::string& tag) const {
    for (const TagList& t : by_tag_)
        if (t.tag == tag) return t.objects;
    TagList& t = by_tag_.emplace_back();
    t.tag = tag;
    // Room for every object of the scene, so that retagging in play (a soldier marked hit)
    // never grows the list.
    t.objects.reserve(objects_.size());
    // An object already torn down stays in objects_ until free_destroyed runs, so a list first
    // built from an on_destroy hook has to leave it out.
    for (auto& o : objects_)
        if (!o->gone_ && o->tag_ == tag) t.objects.push_back(o.get());
    return t.objects;
}

// Expects o.tag_ to hold the new tag already and to differ from old_tag; with equal tags the first
// branch would drop the object and nothing would add it back. Searching by id keeps creation
// order: object 5 joins a list of 2, 4, 9 between 4 and 9. A tag without a list needs no work, as
// tagged() will pick the object up.
void World::retagged(Object& o, const std::string& old_tag) {
    auto before = [](const Object* a, const Object* b) { return a->id_ < b->id_; };
    for (TagList& t : by_tag_) {
        if (t.tag == old_tag) {
            auto it = std::lower_bound(t.objects.begin(), t.objects.end(), &o, before);
            if (it != t.objects.end() && *it == &o) t.objects.erase(it);
        } else if (t.tag == o.tag_) {
            t.objects.insert(std::lower_bound(t.objects.begin(), t.objects.end(), &o, before), &o);
        }
    }
}

std::vector<Component*> World::find_components_by_class(const std::string& class_name, bool include_hidden) const {
    std::vector<Component*> out;
    for (auto& o : objects_) {
        if (o->destroy_pending_ || (!include_hidden && !o->shown())) continue;
        for (auto& c : o->components_)
            if (!c->destroyed_ && class_name == c->class_name()) out.push_back(c.get());
    }
    return out;
}

// Probes every component once; after that component_attached and free_destroyed keep the list
// current. The walk goes by object, then by component, which is the order component_attached
// relies on when it inserts by order_. Hidden and destroyed components are included. q must come
// from TypeMatch::query, which registers the probe read here.
const std::vector<Component*>& World::build_list(QueryId q) const {
    if (by_type_.size() <= q) by_type_.resize(q + 1);
    TypeList& t = by_type_[q];
    type_ids::Probe probe = type_ids::probes()[q];
    t.list.clear();
    for (auto& o : objects_)
        for (auto& c : o->components_)
            if (probe(*c)) t.list.push_back(c.get());
    t.built = true;
    return t.list;
}

// Slots are numbered across the whole process, so different worlds share one numbering.
std::size_t World::next_cache_slot() {
    static std::size_t n = 0;
    return n++;
}

std::vector<Object*> World::objects() const {
    std::vector<Object*> out;
    out.reserve(objects_.size());
    for (auto& o : objects_)
        if (!o->destroy_pending_) out.push_back(o.get());
    return out;
}

bool World::has_template(const std::string& name) { return TemplateRegistry::instance().find(name) != nullptr; }

// The build stays open until the root is placed, so on_create and on_enable already see the final
// position and rotation. Inside another build the hooks wait for that one to end, and the returned
// object has not been created yet in that sense.
Object& World::instantiate(const std::string& template_name, const glm::vec3& position, const glm::quat& rotation,
                           Object* parent) {
    const TemplateBuilder* build = TemplateRegistry::instance().find(template_name);
    if (!build) throw std::invalid_argument("no template named '" + template_name + "'");
    begin_build();
    Object* root = nullptr;
    try {
        root = &(*build)(*this, parent);
        root->set_position(position);
        root->set_rotation(rotation);
    } catch (...) {
        // Without this a throwing template would leave the build count raised, and creation,
        // destroys and loads would be put off from then on. The objects made before the throw stay
        // in the world.
        end_build();
        throw;
    }
    end_build();
    return *root;
}

// ---------------------------------------------------------------- lifecycle

void World::component_attached(Component& c) {
    // File it under every type already asked for; order_ only grows within an object, but an
    // older object can gain a component, so insert in place.
    const auto& probes = type_ids::probes();
    for (QueryId q = 0; q < by_type_.size(); ++q) {
        TypeList& t = by_type_[q];
        if (!t.built || !probes[q](c)) continue;
        auto at = std::upper_bound(t.list.begin(), t.list.end(), c.order_,
                                   [](std::uint64_t k, const Component* x) { return k < x->order_; });
        t.list.insert(at, &c);
    }
    // Listing a component before its on_create is harmless, because runs_hooks turns it down until
    // created_ is set.
    if (c.object_->shown_) list_for_hooks(c);
    structure_changed();
    pending_create_.push_back(&c);
    if (!building()) create_pending();
}

void World::end_build() {
    if (building_ > 0) --building_;
    // An inner build leaves creation to the outermost one, so the parts of nested templates are
    // created together, in the order they were added.
    if (!building()) create_pending();
}

void World::create_pending() {
    // Components are created in the order they were added, once their object is shown.
    // A component that removes its own object from on_create (a second copy of a singleton)
    // must not be freed while the pass still walks it.
    ChangeHold hold(*this);
    // The list is taken out first, because an on_create that adds a component pushes to
    // pending_create_ and can enter this function again.
    auto pending = std::exchange(pending_create_, {});
    std::vector<Component*> later;
    for (auto* c : pending) {
        if (c->destroyed_ || c->created_) continue;
        if (c->object_->shown() && !c->object_->destroy_pending_) {
            run_create(*c);
            // on_create may have disabled the component or hidden its object, so both are checked
            // again.
            if (c->enabled_ && c->object_->shown()) run_enable(*c);
        } else {
            later.push_back(c);
        }
    }
    // Creation may have queued more (components added by other components' creation steps).
    for (auto* c : pending_create_) later.push_back(c);
    pending_create_ = std::move(later);
}

// Releasing can run a scene builder that throws, and an exception leaving a destructor would end
// the program, so it is logged here instead.
World::ChangeHold::~ChangeHold() {
    try {
        release();
    } catch (const std::exception& e) {
        log::error("after a held change: {}", e.what());
    }
}

// Only the last hold to close does the work: with two nested, the count goes from 2 to 1 and
// returns, then to 0 and runs. Inside a frame it is left to end_frame. A build is served here too,
// since the creation pass that ends it takes a hold of its own.
void World::release_changes() {
    if (held_ > 0) --held_;
    if (held_ > 0 || in_frame_ || building()) return;
    run_destroys();
    run_pending_load();
}

void World::run_create(Component& c) {
    // Set before the hook runs, so a creation pass or a change of visibility started from
    // on_create does not create the component twice.
    c.created_ = true;
    guarded(c, "on_create", [&] { c.on_create(); });
}

// enable_hook_ran_ makes on_enable and on_disable alternate however often visibility or enabled_
// changes, and a component never enabled gets no on_disable. Callers must check enabled_ and
// visibility themselves.
void World::run_enable(Component& c) {
    if (c.enable_hook_ran_ || c.destroyed_) return;
    c.enable_hook_ran_ = true;
    guarded(c, "on_enable", [&] { c.on_enable(); });
}

void World::run_disable(Component& c) {
    if (!c.enable_hook_ran_) return;
    c.enable_hook_ran_ = false;
    guarded(c, "on_disable", [&] { c.on_disable(); });
}

void World::object_shown(Object& o) {
    // During a build, never-created components wait for the build's own creation pass.
    bool defer_creation = building();
    // Walk the newly shown subtree: create what was never created, enable the rest.
    ChangeHold hold(*this);
    Scratch<Object*> objects(object_lists_);
    Scratch<Component*> components(component_lists_);
    auto& stack = objects.list;
    auto& comps = components.list;
    stack.push_back(&o);
    while (!stack.empty()) {
        Object* x = stack.back();
        stack.pop_back();
        // An inactive object keeps everything below it hidden, so the whole branch is left out.
        if (!x->active_) continue;
        for (auto& c : x->components_) comps.push_back(c.get());
        // Pushed in reverse so that children are popped first to last, which puts parents before
        // children and siblings in order.
        for (auto it = x->children_.rbegin(); it != x->children_.rend(); ++it) stack.push_back(*it);
    }
    // The components were gathered beforehand because hooks may change the tree. Each is checked
    // again here, as an earlier hook may have destroyed it or hidden its object.
    for (auto* c : comps) {
        if (c->destroyed_ || !c->object_->shown()) continue;
        if (!c->created_) {
            if (defer_creation) continue;
            run_create(*c);  // its pending entry is dropped by the next creation pass
        }
        if (c->enabled_ && c->object_->shown()) run_enable(*c);
    }
}

void World::object_hidden(Object& o) {
    walk_subtree(o, [this](Object& x) {
        for (auto& c : x.components_) run_disable(*c);
    });
}

// Updates the hook lists for this object alone, not its children. Showing inserts at once, while
// hiding only sets a flag: walks already skip hidden objects, and one sweep can then drop many
// entries together.
void World::shown_changed(Object& o) {
    structure_changed();
    if (!o.shown_) {
        hooks_dirty_ = true;  // dropped on the next walk
        return;
    }
    for (auto& c : o.components_) list_for_hooks(*c);
}

void World::list_for_hooks(Component& c) {
    // One flag covers all the hook lists. A component hidden and shown again before the next sweep
    // still has its entries, and returning here keeps them from being doubled.
    if (c.in_active_ || c.destroyed_) return;
    c.in_active_ = true;
    const std::vector<std::uint8_t>& empty = type_ids::empty_hooks();
    // One bit per Hook value: 0b0110 stands for empty Frame and LateFrame hooks, so the component
    // is filed under Start and PhysicsStep only.
    const unsigned skip = c.type_id_ < empty.size() ? empty[c.type_id_] : 0u;
    auto before = [](std::uint64_t order, const Component* x) { return order < x->order_; };
    for (std::size_t h = 0; h < type_ids::kHookCount; ++h) {
        if ((skip >> h) & 1u) continue;
        if (h == static_cast<std::size_t>(type_ids::Hook::Start) && c.started_) continue;
        // The lists are short (the few classes that fill each hook): a sorted insert is cheap.
        auto& list = hook_lists_[h];
        if (list.empty() || list.back()->order_ < c.order_) list.push_back(&c);
        else list.insert(std::upper_bound(list.begin(), list.end(), c.order_, before), &c);
    }
}

void World::refresh_hook_lists() {
    const std::uint64_t learned = type_ids::empty_hooks_learned();
    // With nothing hidden and no empty hook newly learned, a walk pays only for this comparison.
    if (!hooks_dirty_ && hook_lists_learned_ == learned) return;
    hooks_dirty_ = false;
    hook_lists_learned_ = learned;
    const std::vector<std::uint8_t>& empty = type_ids::empty_hooks();
    for (std::size_t h = 0; h < type_ids::kHookCount; ++h)
        std::erase_if(hook_lists_[h], [&](Component* c) {
            if (c->destroyed_ || !c->object_->shown_) {
                c->in_active_ = false;  // listed again when shown again
                return true;
            }
            // An entry dropped for an empty hook leaves in_active_ set, since the component may
            // still be in the other lists.
            const unsigned skip = c->type_id_ < empty.size() ? empty[c->type_id_] : 0u;
            return ((skip >> h) & 1u) != 0;
        });
}

void World::component_enabled_changed(Component& c) {
    structure_changed();
    // No hook is due yet: creating the component or showing its object will read enabled_ later.
    if (!c.created_ || !c.object_->shown()) return;
    if (c.enabled_) run_enable(c);
    else run_disable(c);
}

// Component::active_and_enabled without the call: a walk asks it of every entry twice.
inline bool World::runs_hooks(const Component& c) {
    return c.enabled_ && c.created_ && !c.destroyed_ && c.object_ && c.object_->shown_;
}

// Walks a copy, since a hook may add or show components and so change the list itself. Entries are
// checked when copied and again just before their call, because an earlier call may have disabled,
// hidden or destroyed them. An object doomed during the pass can still get its call, as
// destroy_pending_ is read only while copying. The pointers stay valid because nothing is freed
// before end_frame.
template <class F>
void World::each_active(type_ids::Hook hook, F&& f) {
    // Objects or components added during the pass wait for the next frame.
    refresh_hook_lists();
    Scratch<Component*> scratch(component_lists_);
    auto& comps = scratch.list;
    const std::vector<Component*>& list = hook_lists_[static_cast<std::size_t>(hook)];
    // As much room as the hook's list: showing objects in play does not grow the copy.
    if (comps.capacity() < list.capacity()) comps.reserve(list.capacity());
    for (Component* c : list)
        if (!c->object_->destroy_pending_ && runs_hooks(*c)) comps.push_back(c);
    for (auto* c : comps)
        if (c->lifetime_.alive() && runs_hooks(*c)) f(*c);
}

void World::run_starts() {
    each_active(type_ids::Hook::Start, [&](Component& c) {
        if (c.started_) return;
        c.started_ = true;
        guarded(c, "on_start", [&] { c.on_start(); });
    });
    // Started components leave the list for good.
    std::erase_if(hook_lists_[static_cast<std::size_t>(type_ids::Hook::Start)], [](const Component* c) { return c->started_; });
}

// ---------------------------------------------------------------- the frame

void World::step(float unscaled_dt) {
    update(unscaled_dt);
    end_frame();
}

void World::update(float unscaled_dt) {
    // Stays set until end_frame, so destroys and scene loads asked for by hooks wait until the
    // walks are over.
    in_frame_ = true;
    time_.advance(unscaled_dt);
    run_starts();
    run_physics();
    for (auto& s : systems_) s->before_frame(*this);
    each_active(type_ids::Hook::Frame, [&](Component& c) { guarded(c, "on_frame", [&] { c.on_frame(); }); });
    run_scheduled();
    run_routines(false);
    for (auto& s : systems_) s->after_frame(*this);
    each_active(type_ids::Hook::LateFrame, [&](Component& c) { guarded(c, "on_late_frame", [&] { c.on_late_frame(); }); });
}

void World::end_frame() {
    run_routines(true);
    // Comes before in_frame_ is cleared, so a scene load asked for by an on_destroy hook still
    // waits for run_pending_load below.
    run_destroys();
    in_frame_ = false;
    // Asynchronous loads advance once per frame.
    for (auto it = async_loads_.begin(); it != async_loads_.end();) {
        it->frames_done++;
        // With async_frames_ at 3, progress reads 0.3 and 0.6 after the first two frames; on the
        // third it is 0.9 while the scene is built and 1.0 once it is in place.
        it->load->progress = std::min(0.9f, 0.9f * it->frames_done / async_frames_);
        if (it->frames_done >= async_frames_) {
            // Copied because the erase destroys the entry, while the shared SceneLoad still has to
            // be marked afterwards. If the builder throws, the entry is already gone and done
            // stays false.
            auto done = *it;
            it = async_loads_.erase(it);
            replace_scene(*done.entry);
            done.load->progress = 1.0f;
            done.load->done = true;
        } else {
            ++it;
        }
    }
    // Runs last, so a load_scene made in the same frame replaces a scene the loop above has just
    // built.
    run_pending_load();
}

// Turns uneven frames into fixed steps. Starting from an empty accumulator, a 0.05 s frame with
// 0.02 s steps runs two and carries 0.01 s over. The 1e-7 tolerance keeps a sum that rounding left
// just short of a step from losing it.
void World::run_physics() {
    physics_accumulator_ += time_.delta;
    int steps = 0;
    // Bounded so a long stall cannot snowball into ever more steps.
    while (physics_accumulator_ + 1e-7 >= time_.fixed_delta && steps < 8) {
        physics_accumulator_ -= time_.fixed_delta;
        ++steps;
        time_.in_physics_step = true;
        each_active(type_ids::Hook::PhysicsStep, [&](Component& c) { guarded(c, "on_physics_step", [&] { c.on_physics_step(); }); });
        for (auto& s : systems_) s->on_physics_step(*this, time_.fixed_delta);
        time_.in_physics_step = false;
    }
    // Time beyond the limit is dropped: after a 1 s stall eight steps cover 0.16 s, and the other
    // 0.84 s is never simulated.
    if (steps == 8) physics_accumulator_ = 0.0;
}

// ---------------------------------------------------------------- destruction

void World::run_destroys() {
    for (auto it = destroy_queue_.begin(); it != destroy_queue_.end();) {
        if (it->second <= time_.time) {
            // Entries never outlive their object: the pass that frees one drops its entry.
            Object* o = it->first;
            it = destroy_queue_.erase(it);
            doom(*o);
        } else {
            ++it;
        }
    }
    // Roots of doomed subtrees go first, oldest first; destroy_now takes their children with
    // them. A hook that destroys something while this pass runs adds it to this pass.
    if (destroying_ || doomed_.empty()) return;
    // A nested call made by a hook returns above and leaves its roots to this loop, so nothing is
    // freed while destroy_now is still working on it.
    destroying_ = true;
    bool any = false;
    auto newer_first = [](const Object* a, const Object* b) { return a->id_ > b->id_; };
    while (!doomed_.empty()) {
        // Checked on each turn, because a hook may have added roots. Newest first lets the oldest
        // be popped from the back: ids 7, 3, 5 become 7, 5, 3 and go as 3, 5, 7.
        if (doomed_unsorted_) {
            std::sort(doomed_.begin(), doomed_.end(), newer_first);
            doomed_unsorted_ = false;
        }
        Object* o = doomed_.back();
        doomed_.pop_back();
        // Skips an object that already went with its parent, and one whose parent is doomed as
        // well, since the parent's turn takes it.
        if (o->gone_ || (o->parent_ && o->parent_->destroy_pending_)) continue;
        destroy_now(*o);
        any = true;
    }
    destroying_ = false;
    if (any) free_destroyed();
}

void World::destroy_now(Object& o) {
    // Children first, so a component's on_destroy still sees its parents. They are copied to a
    // stack kept by the world (a hook may change the list), each level above the one it runs on.
    const std::size_t base = destroy_stack_.size(), count = o.children_.size();
    destroy_stack_.insert(destroy_stack_.end(), o.children_.begin(), o.children_.end());
    // Read by index, because the nested call appends to the same vector and may move its storage;
    // it cuts the vector back to its own base before returning.
    for (std::size_t i = 0; i < count; ++i) destroy_now(*destroy_stack_[base + i]);
    destroy_stack_.resize(base);
    for (auto& c : o.components_) o.destroy_component(*c);
    // Systems are told before the object is unlinked, so they can still read its parent.
    for (auto& s : systems_) s->on_object_destroyed(o);
    // A parent going too drops its whole child list at once.
    if (o.parent_ && !o.parent_->destroy_pending_) {
        auto& sib = o.parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &o), sib.end());
    }
    o.parent_ = nullptr;
    o.children_.clear();
    // Torn down but not yet freed: free_destroyed finds the object in every list by this flag.
    o.gone_ = true;
    o.lifetime_.end();
}

void World::free_destroyed() {
    // One pass over each list drops everything the destroys above took.
    auto gone = [](const Component* c) { return c->object_->gone_; };
    for (auto& t : by_type_) std::erase_if(t.list, gone);
    for (auto& t : by_tag_) std::erase_if(t.objects, [](const Object* o) { return o->gone_; });
    for (auto& list : hook_lists_) std::erase_if(list, gone);
    std::erase_if(pending_create_, gone);
    std::erase_if(destroy_queue_, [](auto& d) { return d.first->gone_; });
    // Must come after the sweeps above, whose tests read gone_ from the objects freed here.
    std::erase_if(objects_, [](const std::unique_ptr<Object>& o) { return o->gone_; });
    structure_changed();
}

}  // namespace sp
