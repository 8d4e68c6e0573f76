#include "framework/animator.h"

namespace sp::fw {

namespace {
template <class Map, class V>
V value_or(const Map& m, const std::string& name, V fallback) {
    auto it = m.find(name);
    return it == m.end() ? fallback : it->second;
}
}  // namespace

int Animator::GetInteger(const std::string& name) const { return value_or(ints_, name, 0); }
float Animator::GetFloat(const std::string& name) const { return value_or(floats_, name, 0.0f); }
bool Animator::GetBool(const std::string& name) const { return value_or(bools_, name, false); }
bool Animator::IsTriggerSet(const std::string& name) const { return value_or(triggers_, name, false); }

bool Animator::clear_trigger(const std::string& name) {
    auto it = triggers_.find(name);
    if (it == triggers_.end() || !it->second) return false;
    it->second = false;
    return true;
}

}  // namespace sp::fw
