#pragma once
// Scenes and templates are builder functions registered once per process: a scene under its
// build index and name, a template under its name.

#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <string>

namespace sp {

class World;
class Object;

using SceneBuilder = std::function<void(World&)>;
// Builds a template's root object (under `parent`, which may be null) and returns it.
using TemplateBuilder = std::function<Object&(World&, Object* parent)>;

struct SceneEntry {
    int index = -1;
    std::string name;
    SceneBuilder build;
};

struct SceneLoad {
    float progress = 0.0f;
    bool done = false;
    int index = -1;
};

class SceneRegistry {
public:
    static SceneRegistry& instance();
    void add(int index, const std::string& name, SceneBuilder build);
    const SceneEntry* by_index(int index) const;
    const SceneEntry* by_name(const std::string& name) const;
    // Forgets every scene: each test registers the scenes it builds, as the game does at start.
    void clear() { scenes_.clear(); }

private:
    std::map<int, SceneEntry> scenes_;
};

class TemplateRegistry {
public:
    static TemplateRegistry& instance();
    void add(const std::string& name, TemplateBuilder build);
    void remove(const std::string& name);
    const TemplateBuilder* find(const std::string& name) const;

private:
    std::map<std::string, TemplateBuilder> templates_;
};

}  // namespace sp
