// The world's scene changes: loads now, at the end of the frame or over several frames, and the
// replacement of one scene's objects by the next one's.

#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace sp {

// An unknown index throws before anything changes. A later request replaces one still pending, so
// the last one wins. The load runs here only outside a frame, with no hold and no build under way;
// otherwise the entry stays in pending_scene_.
void World::load_scene(int build_index) {
    const SceneEntry* e = SceneRegistry::instance().by_index(build_index);
    if (!e) throw std::invalid_argument("no scene with build index " + std::to_string(build_index));
    pending_scene_ = e;
    if (!in_frame_ && held_ == 0 && !building()) run_pending_load();
}

void World::load_scene(const std::string& name) {
    const SceneEntry* e = SceneRegistry::instance().by_name(name);
    if (!e) throw std::invalid_argument("no scene named '" + name + "'");
    pending_scene_ = e;
    if (!in_frame_ && held_ == 0 && !building()) run_pending_load();
}

std::shared_ptr<SceneLoad> World::load_scene_async(int build_index) {
    const SceneEntry* e = SceneRegistry::instance().by_index(build_index);
    if (!e) throw std::invalid_argument("no scene with build index " + std::to_string(build_index));
    auto load = std::make_shared<SceneLoad>();
    load->index = build_index;
    // The caller and this queue share the SceneLoad, so its progress can be read while the entry
    // counts up from 0 frames.
    async_loads_.push_back(AsyncLoad{load, e, 0});
    return load;
}

std::shared_ptr<SceneLoad> World::load_scene_async(const std::string& name) {
    const SceneEntry* e = SceneRegistry::instance().by_name(name);
    if (!e) throw std::invalid_argument("no scene named '" + name + "'");
    return load_scene_async(e->index);
}

bool World::load_scene_if_built(int build_index, const char* who) {
    // Checked first because load_scene throws on an index the registry lacks.
    if (!SceneRegistry::instance().by_index(build_index)) {
        log::error("{}: no scene with build index {} in this build", who, build_index);
        return false;
    }
    load_scene(build_index);
    return true;
}

std::shared_ptr<SceneLoad> World::load_scene_async_if_built(int build_index, const char* who) {
    if (SceneRegistry::instance().by_index(build_index)) return load_scene_async(build_index);
    log::error("{}: no scene with build index {} in this build", who, build_index);
    return nullptr;
}

std::shared_ptr<SceneLoad> World::load_scene_async_if_built(const std::string& name, const char* who) {
    if (SceneRegistry::instance().by_name(name)) return load_scene_async(name);
    log::error("{}: no scene named \"{}\" in this build", who, name);
    return nullptr;
}

void World::run_pending_load() {
    while (pending_scene_) {
        // Cleared before the replacement, so a scene requested meanwhile is kept for the next pass
        // and an entry whose build throws is not retried.
        const SceneEntry* e = std::exchange(pending_scene_, nullptr);
        replace_scene(*e);
    }
}

// Systems hear of the unloading while the old objects still exist, and of the new scene only after
// its creation pass.
void World::replace_scene(const SceneEntry& entry) {
    for (auto& s : systems_) s->on_scene_unloading(*this);
    structure_changed();
    // keep_ is read on roots only; a child goes with its root.
    for (auto& o : objects_)
        if (!o->parent_ && !o->keep_) doom(*o);
    run_destroys();
    // Runs after the destroys, which empty the targets' references; calls and routines owned by
    // kept objects carry over.
    std::erase_if(scheduled_, [](const ScheduledCall& s) { return !s.target; });
    std::erase_if(routines_, [](const RoutineEntry& e) { return !e.owner; });
    physics_accumulator_ = 0.0;
    scene_index_ = entry.index;
    scene_name_ = entry.name;
    // Makes scene_unstarted() true until the frame count moves on.
    loaded_at_frame_ = time_.frame;
    begin_build();
    try {
        entry.build(*this);
    } catch (const std::exception& ex) {
        log::error("scene '{}' failed to build: {}", entry.name, ex.what());
        // Balances begin_build(); otherwise building() would stay true and later loads would never
        // run at once.
        end_build();
        throw;
    }
    end_build();
    // Room for everything the scene built to be shown and tagged at once: showing and retagging
    // in play (a wreck, a soldier marked hit) then never grows these lists.
    std::size_t components = 0;
    // Kept objects count too. Each hook list gets the full total, since one component may be in
    // several: 3 objects with 2 components reserve 6 per list.
    for (auto& o : objects_) components += o->components_.size();
    for (auto& list : hook_lists_) list.reserve(components);
    doomed_.reserve(objects_.size());
    for (TagList& t : by_tag_) t.objects.reserve(objects_.size());
    for (auto& s : systems_) s->on_scene_loaded(*this);
}

}  // namespace sp
