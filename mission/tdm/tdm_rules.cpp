// The team deathmatch rules of the mission controller: the player's spawn, both teams' scores,
// the kill streak and its badges, and the result by team score.

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "mission/GameController.h"
#include "mission/tdm/Badges.h"

namespace sp::game {

namespace {
constexpr int kWinningScore = 40;
constexpr float kConsoleDelay = 0.2f;
constexpr float kAgentsDelay = 3.0f;
constexpr float kBannerDelay = 3.0f;
constexpr float kResultDelay = 2.0f;

void put(const Ref<Label>& label, int value) {
    if (label) label->set_text(std::to_string(value));
}
}  // namespace

void GameController::InitPlayerfromMulti() {
    world().time().scale = 1.0f;
    if (!obj.empty()) set_range(0, obj.size() - 1, true);
    schedule(SP_OP_NAME(GameController, PrintConsoleFunc), kConsoleDelay);
    schedule(SP_OP_NAME(GameController, EnableAgents), kAgentsDelay);
    show(TDM, true);
    MultiCheck = true;
}

bool GameController::MatchDecided() const {
    return levelCompleted || levelFailed || isLevelComplete || isGameover;
}

// A player who fell just before the result restarts after it; the soldiers stay off the field.
void GameController::EnableAgents() {
    if (!MatchDecided()) show(agents, true);
}

void GameController::ShowTeamCrosshair() {
    if (player && !MatchDecided()) player->ShowCrosshair();
}

void GameController::UpdateTDMScoreCounter() {
    highestKillStreak = std::max(highestKillStreak, playerKillStreak);
    put(playerKillsText, playerKills);
    put(enemyScoreText, enemyScore);
    put(playerScoreText, playerScore);
    ShowKillStreak();
    LevelStatusCheck();
}

// One streak, shown alike in the objective line and the top bar whenever it changes.
void GameController::ShowKillStreak() {
    if (ObjText) ObjText->set_text("Kill Streak : " + std::to_string(playerKillStreak));
    put(playerKillStreakText, playerKillStreak);
}

void GameController::LevelStatusCheck() {
    if (playerScore >= kWinningScore && !levelFailed && !levelCompleted) {
        levelCompleted = true;
        status = true;
        start_routine(OnCompletion());
    }
    if (enemyScore >= kWinningScore && !levelFailed && !levelCompleted) {
        status = false;
        levelFailed = true;
        start_routine(OnCompletion());
    }
}

Routine GameController::OnCompletion() {
    show(agents, false);
    if (player) show(player->crosshairObj, false);
    co_await seconds(kBannerDelay);
    show(status ? victoryGO : defeatGO, true);
    show(status ? cmpltVictory : cmpltDefeat, true);
    co_await seconds(kResultDelay);
    put(blueScoreText, playerScore);
    put(redScoreText, enemyScore);
    put(yourScoreText, playerKills);
    put(headShotsText, headShots);
    // The best streak of the match, not the one since the last death.
    put(highestKillStreakText, std::max(highestKillStreak, playerKillStreak));
    show(CompletionUI, true);
}

void GameController::CheckBadges(bool isHeadShot) {
    if (auto* badges = object().get<Badges>()) {
        badges->showKillStreak = playerKillStreak >= 2;
        badges->showHeadShot = isHeadShot;
        badges->ShowBadges();
    } else {
        log::error("GameController: no badges on the controller");
    }
    ShowKillStreak();
}

void GameController::Announcement(int banner) {
    if (banner >= 0 && banner < static_cast<int>(announcements.size())) show(announcements[banner], true);
}

}  // namespace sp::game
