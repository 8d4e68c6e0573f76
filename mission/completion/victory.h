#pragma once
// When a mission is won: the check that follows every counted kill (combat reports its tally),
// and the victory step itself.

#include <optional>

#include "engine/core/component.h"

namespace sp {
class World;
}

namespace sp::game {

// Delays from the deciding kill to the victory step.
inline constexpr float kClassicVictoryDelay = 2.0f;
inline constexpr float kTeamVictoryDelay = 1.0f;
// Counted kills that win a team deathmatch.
inline constexpr int kTeamKillTarget = 30;

// Classic mode: the last enemy is down while the clock still runs and the mission is not lost.
bool classic_victory_due(int enemiesLeft);
// Team deathmatch: the kill target is reached and no victory screen is up yet.
bool team_victory_due(int countedKills);
// The same, but true only once per match: the kills after the deciding one (before the victory
// screen is up) start no second victory sequence.
bool claim_team_victory(int countedKills);
// The check after a soldier's counted kill, for the chosen mode: the delay to the victory step
// when this kill decided the mission (a classic one also stops the clock), or nothing.
std::optional<float> victory_after_kill(int enemiesLeft, int countedKills);

// The victory step: the victory sounds, then the mission's victory effects.
void run_victory(World& world);

// Runs the victory step for a kill whose own object does not outlive it (a simple target that is
// destroyed at death): it waits on an object of its own, which goes with the scene like any other.
class VictoryRelay : public Component {
    SP_COMPONENT(VictoryRelay)
public:
    // Creates a relay that runs the victory step after `delay` seconds of game time.
    static VictoryRelay& start(World& world, float delay);

    void Victory();

    static void register_operations(OperationTable& t) { SP_OP(t, VictoryRelay, Victory); }
};

}  // namespace sp::game
