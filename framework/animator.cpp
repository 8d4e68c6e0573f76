/*
 * Looks up named parameters without adding them: a name that was never set reads as zero or false.
 * A trigger goes from SetTrigger to ConsumeTrigger, which reports it once and clears it, while
 * IsTriggerSet looks without clearing.
 */
#include "framework/animator.h"

namespace sp::fw {

int Animator::GetInteger(const std::string& name) const {
    auto it = ints_.find(name);
    return it == ints_.end() ? 0 : it->second;
}

float Animator::GetFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

void Animator::ResetTrigger(const std::string& name) {
    // Clears the flag but keeps the entry; an unknown name is left unadded.
    if (auto it = triggers_.find(name); it != triggers_.end()) it->second = false;
}

bool Animator::IsTriggerSet(const std::string& name) const {
    auto it = triggers_.find(name);
    return it != triggers_.end() && it->second;
}

void Animator::ResetTriggers() {
    for (auto& [name, set] : triggers_) set = false;
}

bool Animator::ConsumeTrigger(const std::string& name) {
    auto it = triggers_.find(name);
    if (it == triggers_.end() || !it->second) return false;
    it->second = false;
    return true;
}

}  // namespace sp::fw
