#pragma once
// A soldier's animation state: named integer, float and bool parameters and triggers, and the
// enabled flag (a disabled animator leaves the body to physics). The drawing side reads it to
// pose the soldier; game code sets "AnimState" and fires "Hitted".

#include <map>
#include <string>

#include "engine/core/component.h"

namespace sp::fw {

class Animator : public Component {
    SP_COMPONENT(Animator)
public:
    void SetInteger(const std::string& name, int value) { ints_[name] = value; }
    int GetInteger(const std::string& name) const;
    void SetFloat(const std::string& name, float value) { floats_[name] = value; }
    float GetFloat(const std::string& name) const;
    void SetBool(const std::string& name, bool value) { bools_[name] = value; }
    bool GetBool(const std::string& name) const;
    // A trigger stays set until something consumes it (or it is reset).
    // Triggers keep their slot once set, so setting one again after a reset allocates nothing.
    void SetTrigger(const std::string& name) { triggers_[name] = true; }
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;
    // Every trigger cleared, as on a soldier just built.
    void ResetTriggers();
    // Reads and clears a trigger, as a state machine taking a transition would.
    bool ConsumeTrigger(const std::string& name);

private:
    std::map<std::string, int> ints_;
    std::map<std::string, float> floats_;
    std::map<std::string, bool> bools_;
    std::map<std::string, bool> triggers_;
};

}  // namespace sp::fw
