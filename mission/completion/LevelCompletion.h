#pragma once
// Victory and completion of a mission: the victory effects, the classic completion screen with
// its reward, payout and unlock, the team deathmatch victory screen, the doubled-reward request
// and the campaign-complete panel. It sits on the mission controller's object and works on the
// controller's fields; the controller's operations of the same names hand over to it.

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "services/ads/reward_links.h"

namespace sp {
class World;
}

namespace sp::game {

class GameController;

class LevelCompletion : public Component {
    SP_COMPONENT(LevelCompletion)
public:
    // The completion of the live mission controller, or null when there is none.
    static LevelCompletion* current();

    void VictoryEffects();
    void LevelComplete();
    void LevelCompleteMulti();
    void Vic();
    void HeadShotCount();
    void ShowRewardAds();
    Routine PopUPDelay();

    static void register_operations(OperationTable& t) {
        SP_OP(t, LevelCompletion, VictoryEffects);
        SP_OP(t, LevelCompletion, LevelComplete);
        SP_OP(t, LevelCompletion, LevelCompleteMulti);
        SP_OP(t, LevelCompletion, Vic);
        SP_OP(t, LevelCompletion, HeadShotCount);
        SP_OP(t, LevelCompletion, ShowRewardAds);
    }

private:
    GameController* controller() const;
    void hide_hud_tail(GameController& gc);
    void show_victory_effect(GameController& gc, bool on);
    void pay(GameController& gc, int coins);
};

// The live reward counter as the ad manager's doubling payout sees it (empty when there is none).
ScoreCounterLink score_counter_link();

// Puts completion into a mission scene: the completion component on the controller's object,
// and the reward counter (on an object that is shown from the start, so it registers before the
// completion screen is ever opened) with its two labels on the completion panel. Also binds the
// doubled-reward button to the reward request and points every ad manager's payout at the
// reward counter.
LevelCompletion& attach_level_completion(World& world, GameController& gc);

}  // namespace sp::game
