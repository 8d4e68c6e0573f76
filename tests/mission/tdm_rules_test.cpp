// Team deathmatch rules: the player's spawn and respawn, scores and the kill streak, badges and
// the match result.

#include <gtest/gtest.h>

#include <set>

#include "combat/CharacterDamage.h"
#include "combat/tdm/CustomAI_Enemy.h"
#include "mission/completion/victory.h"
#include "framework/player_controller.h"
#include "framework/weapon_behaviour.h"
#include "framework/weapon_inventory.h"
#include "mission/combat_tally.h"
#include "mission/tdm/Badges.h"
#include "squad/squad_health.h"
#include "tests/mission/tdm_match.h"

namespace sp::game {
namespace {

using testing::TdmMatch;

// A kill as the death step reports it.
void player_kill(GameController& gc, bool headShot = false) {
    // The order matters: `CheckBadges` works from the kill and streak counts, so both are raised
    // first, and the score is raised before `UpdateTDMScoreCounter`, which also decides the match.
    // From a fresh match the first call sees 1 kill and a streak of 1, the first-kill case.
    gc.playerKills += 1;
    gc.playerKillStreak += 1;
    gc.CheckBadges(headShot);
    if (headShot) gc.headShots += 1;
    gc.playerScore += 1;
    gc.UpdateTDMScoreCounter();
}

struct Rules : ::testing::Test {
    // Has to be declared first: `gc` and `badges` are references into this match and are bound in
    // declaration order.
    TdmMatch m;
    GameController& gc = m.gc();
    Badges& badges = *gc.object().get<Badges>();
    // Spawning also runs 3.1 s of match time, so each test body starts with the soldiers in play.
    void SetUp() override { m.spawn(); }
    bool badge(int i) { return badges.badges[i]->shown(); }
    // Indices 1 to 8 are the praise badges. The result lists those on screen in rising order and
    // is empty when there are none.
    std::vector<int> praise_shown() {
        std::vector<int> out;
        for (int i = 1; i <= 8; ++i)
            if (badge(i)) out.push_back(i);
        return out;
    }
};

TEST_F(Rules, SpawningStartsTheClockAndBringsTheSoldiersThreeSecondsLater) {
    // The fixture's match has already spawned, so the state before the spawn needs a second one.
    TdmMatch fresh;
    EXPECT_TRUE(fresh.shown("MultiplayerModePanel"));
    EXPECT_FALSE(fresh.shown("ObjectivesPanel")) << "the classic briefing stays away";
    EXPECT_EQ(fresh.text("ObjText"), "Kill Streak : 0");
    EXPECT_FALSE(fresh.gc().MultiCheck);
    float clock = fresh.get("CountDownTimer").get<CountDownTimer>()->totalTime;
    fresh.run_for(2.0);
    EXPECT_FLOAT_EQ(fresh.get("CountDownTimer").get<CountDownTimer>()->totalTime, clock) << "waits for the spawn";
    // Clicks the control directly because `spawn()` would run on past the 3 s wait, and the hidden
    // soldiers in between are part of the check.
    fresh.get("StartMatchBtn").get<Button>()->click();
    EXPECT_TRUE(fresh.gc().MultiCheck);
    EXPECT_FALSE(fresh.shown("MultiplayerModePanel"));
    EXPECT_FALSE(fresh.gc().agents->shown());
    fresh.run_for(3.05);
    EXPECT_TRUE(fresh.gc().agents->shown());
    EXPECT_EQ(fresh.text("TotalEnemies"), "30");
    EXPECT_GT(fresh.count_named("SquadMate"), 0);
}

TEST_F(Rules, FirstKillSecondKillAndAHeadShotShowTheirBadges) {
    player_kill(gc);
    EXPECT_EQ(gc.playerKills, 1);
    EXPECT_EQ(m.text("ObjText"), "Kill Streak : 1");
    EXPECT_EQ(m.text("playerKillStreakText"), "1") << "the top bar and the objective line agree";
    EXPECT_TRUE(badge(Badges::kFirstKill));
    m.run_for(badges.intervalDelay + 0.05);
    EXPECT_FALSE(badge(Badges::kFirstKill));

    player_kill(gc);  // the second in a row: the streak badge for 1 s, then two praise badges
    EXPECT_TRUE(badge(Badges::kKillStreak));
    EXPECT_EQ(m.text("playerKillStreakText"), "2");
    m.run_for(1.05);
    EXPECT_FALSE(badge(Badges::kKillStreak));
    std::vector<int> first = praise_shown();
    ASSERT_EQ(first.size(), 1u);
    m.run_for(badges.intervalDelay);
    std::vector<int> second = praise_shown();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NE(first[0], second[0]) << "the two praise badges of a kill differ";
    m.run_for(badges.intervalDelay);
    EXPECT_TRUE(praise_shown().empty());
}

TEST_F(Rules, KillsCloseTogetherNeverPrintTwoBadgesOverEachOther) {
    // Uses up the first-kill case, so the four kills below have streaks of 2 to 5 and run the
    // longer streak sequence.
    player_kill(gc);
    m.run_for(1.2);
    // Kills 0.4 s apart run overlapping sequences; each frame shows at most the newest badge.
    int most = 0;
    bool any = false;
    for (int k = 0; k < 4; ++k) {
        player_kill(gc, k == 2);
        // 24 frames of 1/60 s make the 0.4 s between kills. The third kill is a head shot, which
        // brings another kind of badge into the overlap.
        for (int f = 0; f < 24; ++f) {
            m.run_for(1.0 / 60.0);
            int up = 0;
            // Counts all 13 badges and not just the praise ones, so a streak or head shot badge
            // over a praise badge also raises the total to 2.
            for (int i = 0; i < 13; ++i) up += badge(i) ? 1 : 0;
            most = std::max(most, up);
            any = any || up > 0;
        }
    }
    EXPECT_TRUE(any);
    EXPECT_EQ(most, 1);
}

TEST(TdmBadges, FirstKillWithAHeadShotShowsTheHeadShotThenTheFirstKill) {
    TdmMatch m;
    m.spawn();
    GameController& gc = m.gc();
    Badges& b = *gc.object().get<Badges>();
    player_kill(gc, true);
    EXPECT_TRUE(b.badges[Badges::kHeadShot]->shown());
    EXPECT_FALSE(b.badges[Badges::kFirstKill]->shown());
    // A head shot updates this label even on the first kill; a plain first kill leaves it at 0.
    EXPECT_EQ(m.text("playerKillStreakText"), "1");
    m.run_for(b.intervalDelay + 0.05);
    EXPECT_FALSE(b.badges[Badges::kHeadShot]->shown());
    EXPECT_TRUE(b.badges[Badges::kFirstKill]->shown());
}

TEST_F(Rules, DeathDropsTheStreakAndTheRespawnPutsThePlayerBackOnce) {
    for (int i = 0; i < 4; ++i) player_kill(gc);
    fw::PlayerController& p = *gc.player;
    p.object().set_position({20, 0.9f, 20});
    for (auto& w : p.inventory->weaponOrder)  // he fell with every weapon dry
        if (w) w->bulletsLeft = w->ammo = 0;
    p.ApplyDamage(150);
    p.ApplyDamage(150);  // a second death before the restart is ignored
    EXPECT_EQ(gc.playerKillStreak, 0);
    EXPECT_EQ(m.text("ObjText"), "Kill Streak : 0") << "the death ends the streak on screen too";
    EXPECT_EQ(m.text("playerKillStreakText"), "0");
    EXPECT_EQ(m.text("TotalEnemies"), "30") << "the kill target stays while he is down";
    EXPECT_EQ(gc.playerDeaths, 1);
    EXPECT_FLOAT_EQ(p.hitPoints, 0.0f);
    m.run_for(3.05);
    EXPECT_FLOAT_EQ(p.hitPoints, 100.0f);
    EXPECT_NEAR(glm::distance(p.object().position(), gc.playerPos[0]->position()), 0.0f, 0.2f);
    for (auto& w : p.inventory->weaponOrder) {
        if (!w) continue;
        EXPECT_EQ(w->bulletsLeft, w->stats.magazine) << w->name() << " comes back loaded";
        EXPECT_EQ(w->ammo, w->stats.spareAmmo) << w->name();
    }
    EXPECT_FALSE(gc.player->crosshairObj->shown()) << "the crosshair comes 4.25 s after the restart";
    m.run_for(4.3);
    EXPECT_TRUE(gc.player->crosshairObj->shown());

    player_kill(gc);
    EXPECT_EQ(m.text("ObjText"), "Kill Streak : 1");
    EXPECT_FALSE(badge(Badges::kFirstKill)) << "kills above 1: praise badges";
    EXPECT_EQ(praise_shown().size(), 1u);
}

TEST_F(Rules, BothTeamsAt39AnEnemyPointLosesAndTheResultThenStands) {
    for (int i = 0; i < 6; ++i) player_kill(gc);  // a streak of 6
    gc.player->ApplyDamage(200);  // the streak since the death is 0; the best stays 6
    // The scores are overwritten, so the six kills above matter only for the best streak. The
    // enemy point then makes it 40 to 39.
    gc.playerScore = 39;
    gc.enemyScore = 39;
    gc.enemyScore += 1;
    gc.UpdateTDMScoreCounter();
    EXPECT_TRUE(gc.levelFailed);
    EXPECT_FALSE(gc.agents->shown());
    // Checks at 2.9, 3.1 and 5.1 s after the losing point: the defeat banner appears between the
    // first two, and the result card is up by the third.
    m.run_for(2.9);
    EXPECT_FALSE(m.shown("defeatGO"));
    m.run_for(0.2);
    EXPECT_TRUE(m.shown("defeatGO"));
    EXPECT_FALSE(m.shown("victoryGO"));
    EXPECT_FALSE(m.shown("CompletionUI"));
    m.run_for(2.0);
    EXPECT_TRUE(m.shown("CompletionUI"));
    EXPECT_TRUE(m.shown("cmpltDefeat"));
    EXPECT_EQ(m.text("redScoreText"), "40");
    EXPECT_EQ(m.text("blueScoreText"), "39");
    EXPECT_EQ(m.text("highestKillStreakText"), "6");

    // 45 is beyond the winning score of 40, so judging the match a second time would turn this
    // loss into a win.
    gc.playerScore = 45;  // later points change nothing but the labels
    gc.UpdateTDMScoreCounter();
    EXPECT_TRUE(gc.levelFailed);
    EXPECT_FALSE(gc.levelCompleted);
    EXPECT_FALSE(gc.matchWon());
    EXPECT_EQ(m.text("playerScoreText"), "45");
    EXPECT_EQ(m.world->time().scale, 1.0f);
}

// Everything a player reads off the match: the top bar, the counters and the result card.
struct MatchFigures {
    std::vector<std::string> labels;
    std::vector<int> counters;
};

MatchFigures figures(TdmMatch& m) {
    GameController& gc = m.gc();
    MatchFigures f;
    for (const char* name : {"playerScoreText", "enemyScoreText", "playerKillsText", "ObjText", "playerKillStreakText",
                             "blueScoreText", "redScoreText", "yourScoreText", "headShotsText", "highestKillStreakText"})
        f.labels.push_back(m.text(name));
    // Values are copied, so a set of figures stays fixed while the match runs on.
    // `CombatTally::kills()` is included because that count is kept outside the controller.
    f.counters = {gc.playerScore,       gc.enemyScore, gc.playerKills,  gc.playerKillStreak,
                  gc.highestKillStreak, gc.headShots,  gc.playerDeaths, CombatTally::kills()};
    return f;
}

// Keeps ids instead of pointers, so sets taken many seconds apart can be compared even if soldiers
// were destroyed in between.
std::set<std::uint64_t> soldier_ids(World& w, bool shownOnly) {
    std::set<std::uint64_t> ids;
    w.for_each_component<squad::SquadHealth>(
        [&](squad::SquadHealth& h) {
            if (!shownOnly || h.object().shown()) ids.insert(h.object().id());
        },
        true);
    return ids;
}

void kill_as_player(squad::SquadHealth& h) {
    // Set before the damage because the death is settled inside `ApplyDamage`: the caller sees the
    // point and the result as soon as it returns.
    h.hitByPlayer = true;
    h.ApplyDamage(10000.0f);
}

// The player fell just before the winning point: the restart and its call to bring the soldiers
// back, and the fallen enemy's respawn, all come due after the result.
TEST_F(Rules, AfterTheResultNothingScoresAndNoSoldierComesBack) {
    gc.player->ApplyDamage(200);
    m.run_for(3.05);  // restarted: the soldiers' return is due in 3 s
    gc.playerScore = 39;
    // Takes the score from 39 to 40 and ends the match with both returns still pending: the
    // soldiers' from the restart, and this enemy's own respawn.
    kill_as_player(*m.squad_soldier(true).get<squad::SquadHealth>());
    ASSERT_TRUE(gc.levelCompleted);
    Object& victim = m.squad_soldier(true, 1);  // alive, but hidden with the others
    m.run_for(5.1);
    ASSERT_TRUE(m.shown("CompletionUI"));
    const MatchFigures atResult = figures(m);
    // Hidden soldiers are included. Later ids need only be among these, so a soldier may
    // disappear, but a new one fails the test.
    const std::set<std::uint64_t> soldiersAtResult = soldier_ids(*m.world, false);
    EXPECT_EQ(m.text("blueScoreText"), "40");

    gc.player->ApplyDamage(200);                                // a late death changes no streak
    kill_as_player(*victim.get<squad::SquadHealth>());          // nor does a soldier felled by a hazard
    // Long enough for the 3 s restart and the soldiers' return to have come due several times
    // over.
    m.run_for(30.0);
    const MatchFigures later = figures(m);
    EXPECT_EQ(later.labels, atResult.labels);
    EXPECT_EQ(later.counters, atResult.counters);
    EXPECT_FALSE(gc.agents->shown());
    EXPECT_TRUE(soldier_ids(*m.world, true).empty()) << "every soldier stays off the field";
    for (std::uint64_t id : soldier_ids(*m.world, false))
        EXPECT_TRUE(soldiersAtResult.count(id)) << "soldier " << id << " was spawned after the result";
    EXPECT_FLOAT_EQ(gc.player->hitPoints, 0.0f) << "no restart once the match is over";
}

// A restart shortly before the result has the crosshair on its way; it never comes over the result
// card, nor when play is resumed from a pause on it.
TEST_F(Rules, TheCrosshairStaysAwayOnceAResultIsSet) {
    gc.player->ApplyDamage(200);
    m.run_for(3.05);  // restarted: the crosshair is due 4.25 s later
    ASSERT_FALSE(gc.player->crosshairObj->shown());
    gc.playerScore = 40;
    gc.UpdateTDMScoreCounter();
    m.run_for(10.0);
    ASSERT_TRUE(m.shown("CompletionUI"));
    EXPECT_FALSE(gc.player->crosshairObj->shown());
    gc.pauseGame();
    gc.resumeGame();
    EXPECT_FALSE(gc.player->crosshairObj->shown());
}

// The player's shots, on any part of a squad mate, do nothing: no wound, no point for the enemy.
TEST_F(Rules, ThePlayersShotsNeverHurtHisSquad) {
    Object& mate = m.squad_soldier(false);
    Object& enemy = m.squad_soldier(true);
    for (int i = 0; i < 6; ++i) {
        m.shoot(*mate.find_child("Body"), 40.0f);
        m.shoot(*mate.find_child("Head"), 40.0f);
    }
    EXPECT_FLOAT_EQ(mate.get<squad::SquadHealth>()->health, 100.0f);
    EXPECT_EQ(gc.enemyScore, 0);
    m.shoot(*enemy.find_child("Body"), 40.0f);
    EXPECT_LT(enemy.get<squad::SquadHealth>()->health, 100.0f) << "the enemy still takes them";
}

// A fallen soldier of either side is no target until it stands up again.
TEST_F(Rules, FallenSoldiersOfEitherSideAreNotHunted) {
    Object& hunter = m.squad_soldier(true);
    Object& mate = m.squad_soldier(false);
    Object& hunterOfTheEnemy = m.squad_soldier(false);
    Object& enemy = m.squad_soldier(true, 1);
    auto* enemySearch = hunter.get<CustomAI_Enemy>();
    auto* mateSearch = hunterOfTheEnemy.get<CustomAI_Enemy>();
    ASSERT_EQ(enemySearch->FindClosestPlayerTarget(), &mate) << "the nearest of the player's side";
    mate.get<squad::SquadHealth>()->ApplyDamage(1000.0f);
    enemy.get<squad::SquadHealth>()->ApplyDamage(1000.0f);
    Object* picked = enemySearch->FindClosestPlayerTarget();
    EXPECT_NE(picked, &mate);
    Object* other = mateSearch->FindClosestEnemyTarget();
    EXPECT_TRUE(!other || other->parent() != &enemy) << other->name();
    m.run_for(3.1);  // both stood up again: targets once more
    EXPECT_TRUE(mate.compare_tag("Player"));
    EXPECT_TRUE(enemy.find_child("Animator")->compare_tag("OtherPlayers"));
}

TEST_F(Rules, BothScoresReachingFortyTogetherIsAWin) {
    // Both scores are in place before the single update, so one call sees both sides at the target
    // and has to prefer the player's.
    gc.playerScore = 40;
    gc.enemyScore = 40;
    gc.UpdateTDMScoreCounter();
    EXPECT_TRUE(gc.levelCompleted);
    EXPECT_FALSE(gc.levelFailed);
}

TEST_F(Rules, TheKillTargetRunsTheVictorySequenceOnce) {
    CharacterDamage::EnemyCountForKills = 29;
    for (int k = 0; k < 3; ++k) {
        CharacterDamage::EnemyCountForKills += 1;
        if (claim_team_victory(CombatTally::kills())) VictoryRelay::start(*m.world, kTeamVictoryDelay);
        m.run_for(0.4);
    }
    m.run_for(5.0);
    EXPECT_TRUE(GameController::isLevelComplete);
    EXPECT_EQ(m.events_named("Team A got Victory"), 1);
}

}  // namespace
}  // namespace sp::game
