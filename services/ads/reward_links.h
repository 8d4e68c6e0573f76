#pragma once
// The mission and menu state a paid rewarded video touches. Those scenes own it; whoever builds
// the ad manager points these links at it. Every link is optional and an empty one is skipped, so
// the payout works in any scene that lacks some of it.

#include "engine/core/hook.h"
#include "engine/ui/widgets.h"

namespace sp::game {

// The mission's reward counter: its reward total and the label that shows it.
struct ScoreCounterLink {
    int* total = nullptr;
    Label* ScoreText = nullptr;
};

struct RewardLinks {
    bool* Completex2Reward = nullptr;       // the mission's doubled-reward request flag
    int* x2Reward = nullptr;                // coins added by the last doubling
    int* TotalGold = nullptr;               // the mission's copy of the balance
    const bool* isLevelComplete = nullptr;  // a victory screen is up
    const int* selectedLevel = nullptr;     // the level selection, named in the doubling's event
    Hook<ScoreCounterLink()> scoreCounter;  // the running mission's counter, if any
    Hook<Label*()> menuCoinLabel;           // the main menu's coin label, if shown
    Hook<Label*()> missionCoinLabel;        // the completion screen's coin label
};

}  // namespace sp::game
