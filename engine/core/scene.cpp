/*
 * Keeps two process-wide tables of builder functions, scenes ordered by index and templates by
 * name. Adding under an existing key replaces the entry; lookups return a pointer into the map, or
 * null.
 */
#include "engine/core/scene.h"

namespace sp {

SceneRegistry& SceneRegistry::instance() {
    static SceneRegistry r;
    return r;
}

void SceneRegistry::add(int index, const std::string& name, SceneBuilder build) {
    scenes_[index] = SceneEntry{index, name, std::move(build)};
}

const SceneEntry* SceneRegistry::by_index(int index) const {
    auto it = scenes_.find(index);
    return it == scenes_.end() ? nullptr : &it->second;
}

const SceneEntry* SceneRegistry::by_name(const std::string& name) const {
    // Goes through the scenes in ascending index order, so if two share a name the lower index
    // wins.
    for (auto& [i, e] : scenes_)
        if (e.name == name) return &e;
    return nullptr;
}

TemplateRegistry& TemplateRegistry::instance() {
    static TemplateRegistry r;
    return r;
}

void TemplateRegistry::add(const std::string& name, TemplateBuilder build) { templates_[name] = std::move(build); }

void TemplateRegistry::remove(const std::string& name) { templates_.erase(name); }

const TemplateBuilder* TemplateRegistry::find(const std::string& name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : &it->second;
}

}  // namespace sp
