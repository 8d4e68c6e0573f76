// Soldier hit points, retaliation, back stabs, the health bar, death as a ragdoll or a corpse,
// kill accounting, tags and the victory gate.

#include <gtest/gtest.h>

#include "combat/BloodSpray.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/nav/nav_agent.h"
#include "engine/store/store.h"
#include "framework/animator.h"
#include "framework/body_remover.h"
#include "framework/player_movement.h"
#include "framework/soldier_registry.h"
#include "framework/weapon_behaviour.h"
#include "framework/weapon_inventory.h"
#include "frontend/MainUI.h"
#include "tests/combat/combat_fixture.h"
#include "tests/support/alloc_counter.h"

namespace sp::game::testing {
namespace {

using CharacterDamageTest = CombatTest;

// An onDie listener.
class DeathCounter : public Component {
    SP_COMPONENT(DeathCounter)
public:
    // Counts the calls, so a test can tell one run of the death listeners from two.
    int n = 0;
    void Bump() { ++n; }
    // Registers Bump under its name. The onDie binding further down holds only the component and
    // the text "Bump", so the listener is reached through this table and not by a direct call.
    static void register_operations(OperationTable& t) { SP_OP(t, DeathCounter, Bump); }
};

// Checks the border from both sides. Both soldiers start at 100 hit points: 99.99 leaves about
// 0.01 and the soldier stands, 100 leaves 0 and it dies.
TEST_F(CharacterDamageTest, HitLeavingExactlyZeroKillsAndAnyMoreLeftDoesNot) {
    floor();
    player({0, 0.9f, -20});
    CharacterDamage& lives = soldier("Lives", {-3, 0, 0});
    CharacterDamage& dies = soldier("Dies", {3, 0, 0});
    w.frames(1);
    fw::Animator& anim = *lives.AIComponent->animator;
    EXPECT_FALSE(anim.IsTriggerSet("Hitted"));
    lives.ApplyDamage(99.99f, {}, {}, nullptr, true, false, nullptr, 0);
    dies.ApplyDamage(100.0f, {}, {}, nullptr, true, false, nullptr, 0);

    // Needs a tolerance because 99.99 has no exact float form, whereas 100 - 100 below is exact
    // and can be compared with ==.
    EXPECT_NEAR(lives.hitPoints, 0.01f, 1e-4f);
    EXPECT_FALSE(lives.ragdollActive);
    EXPECT_EQ(anim.GetInteger("AnimState"), 4);
    EXPECT_TRUE(anim.IsTriggerSet("Hitted"));

    EXPECT_EQ(dies.hitPoints, 0.0f);
    EXPECT_TRUE(dies.ragdollActive);
    // Two soldiers were hit but one died, so a hit alone must not raise the kill count.
    EXPECT_EQ(CharacterDamage::EnemyCountForKills, 1);
}

// The hit trigger is made with the soldier, so the frame of its first hit adds nothing for it.
TEST_F(CharacterDamageTest, ASoldiersAnimatorKnowsTheHitTriggerBeforeTheFirstHit) {
    // Without the counting operator new both readings would tell nothing and the zero difference
    // below would pass for no reason, so the test is skipped instead.
    if (!sp::testing::counting_allocations()) GTEST_SKIP() << "this build's sanitizer owns operator new";
    CharacterDamage& cd = soldier("Soldier", {0, 0, 0});
    w.frames(1);
    fw::Animator& anim = *cd.AIComponent->animator;
    // Read after the frame and after the animator is looked up, so that only SetTrigger lies
    // between the two readings.
    const std::uint64_t before = sp::testing::allocations();
    anim.SetTrigger("Hitted");
    EXPECT_EQ(sp::testing::allocations() - before, 0u);
    EXPECT_TRUE(anim.IsTriggerSet("Hitted"));
    // Consuming reports the trigger and clears it in one step, so one hit can start only one
    // reaction. The second call returns false.
    EXPECT_TRUE(anim.ConsumeTrigger("Hitted"));
    EXPECT_FALSE(anim.IsTriggerSet("Hitted")) << "consumed";
    EXPECT_FALSE(anim.ConsumeTrigger("Hitted")) << "once";
}

// The scene's enemy death sound plays at every kill, also when the scene has replaced it.
TEST_F(CharacterDamageTest, EveryKillPlaysTheScenesEnemyDeathSound) {
    floor();
    player({0, 0.9f, -20});
    // Each call makes a new object under the same name, which lets the test swap the scene's sound
    // for another with nothing but the name in common.
    auto death_sound = [&] {
        auto& s = w->create("dieEnemySound").add<AudioSource>();
        s.set_clip("explosion");
        return &s;
    };
    AudioSource* first = death_sound();
    CharacterDamage& a = soldier("A", {-3, 0, 0});
    CharacterDamage& b = soldier("B", {3, 0, 0});
    w.frames(1);
    a.ApplyDamage(500.0f, {}, {}, nullptr, true, false, nullptr, 0);
    EXPECT_TRUE(first->is_playing());
    w->destroy(first->object());
    // Destruction takes effect at the end of a frame. Running one here removes the old object
    // before its namesake is made, so the second kill can't find the old source. The pointer
    // `first` is dead from here on.
    w.frames(1);
    AudioSource* second = death_sound();
    b.ApplyDamage(500.0f, {}, {}, nullptr, true, false, nullptr, 0);
    EXPECT_TRUE(second->is_playing());
}

// The turn depends on the share of hit points held before a hit. Traced from 100: a hit of 60 is
// judged at 100 % and leaves 40, the explosion leaves 39 without turning it, and the next plain
// hit is judged at 39 % and turns it.
TEST_F(CharacterDamageTest, TurnsOnAnAttackerOnlyFromTheSecondHitBelowTheThreshold) {
    floor();
    fw::PlayerController& p = player({0, 0.9f, -20});
    CharacterDamage& cd = soldier("Soldier", {0, 0, 0});
    fw::SoldierBrain& brain = *cd.AIComponent;
    w.frames(1);

    // The first hit drops it to 40 %, but the share is taken before the hit lands.
    cd.ApplyDamage(60, {}, {}, &p.object(), true, false, nullptr, 0);
    EXPECT_FALSE(brain.damaged);
    // Explosions never turn it.
    cd.ApplyDamage(1, {}, {}, &p.object(), false, true, nullptr, 0);
    EXPECT_FALSE(brain.damaged);
    cd.ApplyDamage(1, {}, {}, &p.object(), true, false, nullptr, 0);
    EXPECT_TRUE(brain.damaged);
    EXPECT_TRUE(brain.playerAttacked);
    EXPECT_EQ(brain.target.get(), brain.playerObj.get());
    // The player is no soldier, so there is no brain to aim at. The reference must be empty, and
    // the eye height comes from a quarter of the player's capsule instead.
    EXPECT_FALSE(brain.targetBrain);
    EXPECT_FLOAT_EQ(brain.targetEyeHeight, p.movement->capsule->height() * 0.25f);
}

TEST_F(CharacterDamageTest, AnotherSoldierIsAnsweredOnlyWhenOfAnotherFaction) {
    floor();
    player({0, 0.9f, -20});
    CharacterDamage& cd = soldier("Soldier", {0, 0, 0}, 100);
    CharacterDamage& friendly = soldier("Friend", {4, 0, 0}, 100, false, 2);
    // Friend and foe differ in the last argument, 2 against 3, and in where they stand. Their hits
    // are otherwise alike.
    CharacterDamage& foe = soldier("Foe", {-4, 0, 0}, 100, false, 3);
    foe.AIComponent->eyeHeight = 1.7f;
    fw::SoldierBrain& brain = *cd.AIComponent;
    w.frames(1);
    // Set directly so that the first hit already finds the soldier below the threshold. Only the
    // attacker's faction is then left to decide whether it turns.
    cd.hitPoints = 50;

    // The friendly hit has to come first: once the foe's hit has set `damaged`, a wrongly answered
    // friend could no longer be told apart.
    cd.ApplyDamage(1, {}, {}, &friendly.object(), false, false, nullptr, 0);
    EXPECT_FALSE(brain.damaged);
    cd.ApplyDamage(1, {}, {}, &foe.object(), false, false, nullptr, 0);
    EXPECT_TRUE(brain.damaged);
    EXPECT_EQ(brain.target.get(), &foe.object());
    EXPECT_EQ(brain.targetBrain.get(), foe.AIComponent.get());
    // A soldier's own eye height is taken over as it is, unlike the player's, which is worked out
    // from the capsule.
    EXPECT_FLOAT_EQ(brain.targetEyeHeight, 1.7f);
}

TEST_F(CharacterDamageTest, IgnoringFriendlyFireOrHuntingThePlayerKeepsTheTarget) {
    floor();
    fw::PlayerController& p = player({0, 0.9f, -20});
    CharacterDamage& ignoring = soldier("Ignoring", {-3, 0, 0});
    CharacterDamage& hunting = soldier("Hunting", {3, 0, 0});
    ignoring.AIComponent->ignoreFriendlyFire = true;
    hunting.AIComponent->huntPlayer = true;
    w.frames(1);
    for (CharacterDamage* cd : {&ignoring, &hunting}) {
        // At 50 of 100 a plain soldier would answer this hit, as the faction test shows, so it is
        // the flag alone that holds each of these two back.
        cd->hitPoints = 50;
        cd->ApplyDamage(1, {}, {}, &p.object(), true, false, nullptr, 0);
        EXPECT_FALSE(cd->AIComponent->damaged) << cd->name();
        EXPECT_FALSE(cd->AIComponent->playerAttacked) << cd->name();
    }
}

TEST_F(CharacterDamageTest, MeleeFromBehindMultipliesTheDamage) {
    floor();
    fw::PlayerController& p = player({0, 0.9f, -20});
    // Given 1000 so that it outlives the multiplied stab and the remainder can be measured.
    CharacterDamage& stabbed = soldier("Stabbed", {-3, 0, 0}, 1000);
    CharacterDamage& shot = soldier("Shot", {3, 0, 0});
    w.frames(1);
    fw::WeaponBehaviour* weapon = fw::WeaponBehaviour::current.get();
    ASSERT_NE(weapon, nullptr);
    stabbed.AIComponent->playerIsBehind = true;
    shot.AIComponent->playerIsBehind = true;

    // Comes before the swing delay is set, because both hits read the same current weapon. Being
    // behind is not enough by itself: without a swing the full hit is just 10.
    shot.ApplyDamage(10, {}, {}, &p.object(), true, false, nullptr, 0);
    EXPECT_FLOAT_EQ(shot.hitPoints, 90);

    // A swing delay above zero is what marks the player's next hit as melee.
    weapon->meleeSwingDelay = 0.3f;
    stabbed.ApplyDamage(10, {}, {}, &p.object(), true, false, nullptr, 0);
    // The multiplier is 32, so 10 becomes 320 and 680 remain.
    EXPECT_FLOAT_EQ(stabbed.hitPoints, 1000 - 320);
    // A stab leaves the bar as it was.
    EXPECT_FLOAT_EQ(stabbed.healthofEnemyBar->local_scale().x, 1.0f);
    stabbed.ApplyDamage(700, {}, {}, &p.object(), true, false, nullptr, 0);  // 680 left: this one kills
    EXPECT_TRUE(stabbed.ragdollActive);
}

TEST_F(CharacterDamageTest, HealthBarScaleIsHitPointsOverOneHundred) {
    floor();
    player({0, 0.9f, -20});
    CharacterDamage& tough = soldier("Tough", {0, 0, 0}, 200);
    w.frames(1);
    // A hit of 0 still refreshes the bar. 200 / 100 gives a scale of 2, which shows that the
    // divisor is a fixed 100 and not the soldier's own starting points.
    tough.ApplyDamage(0, {}, {}, nullptr, true, false, nullptr, 0);
    EXPECT_FLOAT_EQ(tough.healthofEnemyBar->local_scale().x, 2.0f);
    // 200 - 130 leaves 70, hence 0.7.
    tough.ApplyDamage(130, {}, {}, nullptr, true, false, nullptr, 0);
    EXPECT_FLOAT_EQ(tough.healthofEnemyBar->local_scale().x, 0.7f);
}

TEST_F(CharacterDamageTest, HitSoldiersAreTaggedAndSquadMatesKeepTheirTag) {
    floor();
    player({0, 0.9f, -20});
    CharacterDamage& enemy = soldier("Enemy", {-3, 0, 0});
    CharacterDamage& mate = soldier("SoldierGoodNPC(Clone)", {3, 0, 0});
    w.frames(1);
    // The second round hits soldiers that the first has already tagged. Both end at 80 hit points,
    // so the "DeadEnemy" tag comes with a hit and doesn't mean that the soldier is dead.
    for (int i = 0; i < 2; ++i) {
        enemy.ApplyDamage(10, {}, {}, nullptr, true, false, nullptr, 0);
        mate.ApplyDamage(10, {}, {}, nullptr, true, false, nullptr, 0);
    }
    EXPECT_EQ(enemy.object().tag(), "DeadEnemy");
    EXPECT_EQ(mate.object().tag(), "OtherPlayers");
    EXPECT_EQ(enemy.Blood->plays(), 2);
}

// Follows one kill through everything it must change: the static counters, the store, the label,
// the tag, the bar, the soldier's parts and the registry. The second soldier stays alive so that
// the count drops from 2 to 1 and no victory follows.
TEST_F(CharacterDamageTest, RagdollDeathCountsOnceStopsTheSoldierAndPushesTheStruckLimb) {
    floor();
    player({0, 0.9f, -20});
    mission();
    CharacterDamage& cd = soldier("Soldier", {0, 0, 0}, 80);
    CharacterDamage& other = soldier("Other", {10, 0, 0});
    (void)other;
    w.frames(2);
    ASSERT_EQ(CharacterDamage::EnemyCount, 2);
    ASSERT_EQ(CharacterDamage::totalEnemies, 2);
    fw::SoldierBrain& brain = *cd.AIComponent;
    ASSERT_TRUE(registry.Contains(brain));
    RigidBody& arm = *cd.object().find_child("ArmL")->get<RigidBody>();
    // Limbs follow the animation while the soldier lives. Checked here so that the later change to
    // non-kinematic is known to come from the death.
    ASSERT_TRUE(arm.is_kinematic());
    auto& counter = w->create("Listener").add<DeathCounter>();
    cd.onDie.push_back(UiBinding{Ref<Component>(&counter), "Bump", false});

    // The hit points along +z and names the left arm as the struck body, which is what the
    // velocity checks below rely on.
    cd.ApplyDamage(100, {0, 0, 1}, {0, 1.6f, -20}, nullptr, true, false, &arm, 2.75f);
    EXPECT_EQ(CharacterDamage::EnemyCount, 1);
    EXPECT_EQ(CharacterDamage::EnemyCountForKills, 1);
    EXPECT_EQ(w->store().get_int("TotalKilledEnemy", 0), 1);
    EXPECT_EQ(GameController::instance->EnemiesLeft->text, "1");
    EXPECT_EQ(cd.object().tag(), "DeadEnemy");
    EXPECT_FALSE(cd.healthofEnemyBar->active_self());
    EXPECT_FALSE(cd.healthofEnemyBarBG->active_self());
    EXPECT_EQ(cd.healthofEnemyBar->local_scale().x, 0.0f);
    EXPECT_FALSE(brain.enabled());
    EXPECT_FALSE(brain.agent->enabled());
    EXPECT_FALSE(brain.animator->enabled());
    EXPECT_FALSE(brain.gun->enabled());
    EXPECT_FALSE(registry.Contains(brain));
    EXPECT_TRUE(cd.object().get<fw::BodyRemover>()->enabled());
    EXPECT_EQ(played("enemy_death"), 1);

    w.frames(3);  // limbs go limp, then the push lands
    EXPECT_FALSE(arm.is_kinematic());
    RigidBody& other_arm = *cd.object().find_child("ArmR")->get<RigidBody>();
    EXPECT_GT(arm.velocity().z, 0.2f);
    // Comparing with the other arm shows that the push went to the struck limb and didn't just
    // move the whole body.
    EXPECT_GT(arm.velocity().z, other_arm.velocity().z);

    // Later hits run the death listeners again but count nothing more.
    cd.ApplyDamage(10, {}, {}, nullptr, true, false, nullptr, 0);
    // One call from the kill and one from the later hit. A listener on onDie must therefore cope
    // with being run more than once for the same soldier.
    EXPECT_EQ(counter.n, 2);
    EXPECT_EQ(CharacterDamage::EnemyCountForKills, 1);
    EXPECT_EQ(CharacterDamage::EnemyCount, 1);
    EXPECT_FALSE(scheduled("Victory"));  // one enemy is still up
}

// A corpse that has come to rest stops being simulated: every limb falls asleep long before the
// body is removed, though its limbs tremble against their joints as they settle.
TEST_F(CharacterDamageTest, ASettledRagdollFallsAsleep) {
    floor();
    player({0, 0.9f, -20});
    mission();
    CharacterDamage& cd = soldier("Soldier", {0, 0, 0}, 80);
    w.frames(2);
    RigidBody& chest = *cd.object().find_child("Chest")->get<RigidBody>();
    cd.ApplyDamage(100, {0, 0, 1}, {0, 1.6f, -20}, nullptr, true, false, &chest, 2.75f);
    w.seconds(1.0f);
    std::vector<RigidBody*> limbs;
    cd.object().get_all_in_children<RigidBody>(limbs);
    ASSERT_EQ(limbs.size(), 6u);
    // Guards the final check: limbs that had never moved would also count as asleep.
    EXPECT_FALSE(chest.is_sleeping());  // still falling
    w.seconds(9.0f);
    // The body must still be there after ten seconds in all, or the limbs would be gone or hidden
    // rather than settled.
    ASSERT_TRUE(cd.object().shown());
    for (RigidBody* limb : limbs) EXPECT_TRUE(limb->is_sleeping()) << limb->object().name();
}

TEST_F(CharacterDamageTest, SingleBodySoldierLeavesItsCorpseAndCountsNoKill) {
    floor();
    player({0, 0.9f, -20});
    mission();
    CharacterDamage& cd = single_body_soldier("Lone", {2, 0, 5}, 50);
    w.frames(1);
    // One body part means there are no limbs to go limp, which is why this soldier is replaced by
    // a corpse object instead of turning into a ragdoll.
    ASSERT_EQ(cd.body_parts().size(), 1u);
    ASSERT_EQ(CharacterDamage::EnemyCount, 1);
    Ref<Object> soldier_obj(&cd.object());
    // Turned away from the default so that the corpse's heading shows whether the rotation was
    // carried over.
    cd.object().set_euler({0, 90, 0});

    Ref<Object> corpse;
    during_frame([&] {
        cd.ApplyDamage(60, {0, 0, 1}, {2, 1.6f, -20}, nullptr, true, false, nullptr, 0);
        // Fetched inside the same frame, since the soldier and `cd` with it are gone once the
        // frame ends. The reference to the corpse outlives them.
        corpse = cd.corpse();
    });
    EXPECT_FALSE(soldier_obj);  // gone at the end of that frame
    ASSERT_TRUE(corpse);
    EXPECT_EQ(corpse->name(), kSoldierCorpseTemplate);
    EXPECT_NEAR(glm::distance(corpse->position(), glm::vec3(2, 0, 5)), 0.0f, 1e-4f);
    EXPECT_NEAR(corpse->euler().y, 90.0f, 1e-3f);
    EXPECT_TRUE(corpse->get<fw::BodyRemover>()->enabled());
    w.frames(2);
    // This death leaves the enemy count at 1 as well as the kills at 0, so the victory gate stays
    // shut though nobody is left standing.
    EXPECT_EQ(CharacterDamage::EnemyCount, 1);
    EXPECT_EQ(CharacterDamage::EnemyCountForKills, 0);
    EXPECT_FALSE(scheduled("Victory"));
    // The corpse's chest is shoved away from the shooter.
    EXPECT_GT(corpse->find_child("Chest")->get<RigidBody>()->velocity().z, 0.05f);
}

// The two roots are paired as given, whatever their names; below them children are matched by name
// at each level. Arm ends at (1, 3, 3), the root's (1, 2, 3) plus its local (0, 1, 0).
TEST_F(CharacterDamageTest, CopyTransformsRecurseMatchesChildrenByName) {
    Object& src = w->create("Src");
    Object& src_arm = w->create("Arm", &src);
    Object& src_hand = w->create("Hand", &src_arm);
    Object& dst = w->create("Dst");
    Object& dst_arm = w->create("Arm", &dst);
    Object& dst_hand = w->create("Hand", &dst_arm);
    Object& dst_extra = w->create("Extra", &dst);
    src.set_position({1, 2, 3});
    src_arm.set_local_position({0, 1, 0});
    src_hand.set_local_euler({0, 45, 0});
    dst_extra.set_local_position({9, 9, 9});

    CharacterDamage::CopyTransformsRecurse(src, dst);
    EXPECT_NEAR(glm::distance(dst.position(), src.position()), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(dst_arm.position(), src_arm.position()), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(dst_hand.euler(), src_hand.euler()), 0.0f, 1e-3f);
    EXPECT_EQ(dst_extra.local_position(), glm::vec3(9, 9, 9));  // no match: untouched
}

TEST_F(CharacterDamageTest, ClassicVictoryNeedsTimeLeftAndTheMissionNotLost) {
    struct Case {
        const char* what;
        float seconds_left;
        bool lost;
        bool victory;
    };
    // Any time above zero is enough, as 0.3 s shows, while a lost mission blocks victory even with
    // 50 s to spare.
    for (const Case& c : {Case{"in time", 0.3f, false, true}, Case{"time up", 0.0f, false, false},
                          Case{"lost", 50.0f, true, false}}) {
        SCOPED_TRACE(c.what);
        // A scene of its own for each case, so that no soldier, schedule or hidden HUD carries
        // over from the case before.
        CombatScene t;
        t.floor();
        t.player({0, 0.9f, -20});
        GameController& gc = t.mission(c.seconds_left);
        gc.ObjCheck = true;  // the clock stands still
        CharacterDamage& cd = t.soldier("Last", {0, 0, 0});
        t.w.frames(1);
        // Static, so it is written in every case, also to false, or a lost case could spill into
        // the next.
        GameController::isGameover = c.lost;
        cd.ApplyDamage(100, {}, {}, nullptr, true, false, nullptr, 0);
        EXPECT_EQ(t.scheduled("Victory"), c.victory);
        // Long enough for a scheduled Victory to run, so the HUD check covers its effect and not
        // just the schedule.
        t.w.seconds(2.1f);
        EXPECT_EQ(gc.HUD->active_self(), !c.victory);  // the victory effects hide the HUD
    }
}

TEST_F(CharacterDamageTest, TeamKillsFromTheThirtiethScheduleVictoryUntilTheScreenIsUp) {
    floor();
    player({0, 0.9f, -20});
    Object& record = w->create("MainUIRecord");
    record.add<MainUI>().MultiplayerMode = true;
    MainUI::Instance = record.get<MainUI>();
    std::vector<CharacterDamage*> squad;
    for (int i = 0; i < 3; ++i) squad.push_back(&soldier("Soldier" + std::to_string(i), {i * 3.0f, 0, 0}));
    w.frames(1);

    // Seeded so that three kills cross the limit: 29 is too few, 30 schedules victory, and 31
    // would too if the level weren't already complete.
    CharacterDamage::EnemyCountForKills = 28;
    squad[0]->ApplyDamage(100, {}, {}, nullptr, true, false, nullptr, 0);  // 29th
    EXPECT_FALSE(w->is_scheduled(*squad[0], "Victory"));
    squad[1]->ApplyDamage(100, {}, {}, nullptr, true, false, nullptr, 0);  // 30th
    // The schedule belongs to the soldier that died, so each check asks about that soldier and not
    // about the world as a whole.
    EXPECT_TRUE(w->is_scheduled(*squad[1], "Victory"));
    GameController::isLevelComplete = true;
    squad[2]->ApplyDamage(100, {}, {}, nullptr, true, false, nullptr, 0);  // 31st, screen up
    EXPECT_FALSE(w->is_scheduled(*squad[2], "Victory"));
}

TEST_F(CharacterDamageTest, LateKillRuleLeavesACorpseAndStillCountsTheRagdoll) {
    floor();
    player({0, 0.9f, -20});
    Object& record = w->create("MainUIRecord");
    record.add<MainUI>().MultiplayerMode = true;
    MainUI::Instance = record.get<MainUI>();
    CharacterDamage& chosen = soldier("Chosen", {0, 0, 0});
    // A chance of 1 takes the luck out of the rule.
    chosen.sloMoDeathChance = 1.0f;
    // The name has to match a template registered below, from which the corpse is made.
    chosen.deadReplacement = kSoldierCorpseTemplate;
    register_soldier_templates();
    w.frames(1);
    CharacterDamage::EnemyCountForKills = 30;
    log::clear_lines();

    Ref<Object> corpse;
    during_frame([&] {
        chosen.ApplyDamage(100, {0, 0, 1}, {0, 1.6f, -20}, nullptr, true, false, nullptr, 0);
        corpse = chosen.corpse();
        // Here the soldier becomes a ragdoll and leaves a corpse as well, unlike the single-body
        // soldier, and so the kill counts: 30 becomes 31.
        EXPECT_TRUE(chosen.ragdollActive);
    });
    EXPECT_TRUE(corpse);
    EXPECT_EQ(CharacterDamage::EnemyCountForKills, 31);
    auto lines = log::peek_lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "info: ######## slow mo #############"), lines.end());
}

TEST_F(CharacterDamageTest, EveryCreationResetsTheBatchAndSetsThePlayersWeapon) {
    floor();
    fw::PlayerController& p = player({0, 0.9f, -20});
    w->store().set_int("SelectedWeapon", 3);
    soldier("A", {0, 0, 0});
    soldier("B", {3, 0, 0});
    w.frames(1);
    EXPECT_EQ(CharacterDamage::EnemyCount, 2);
    EXPECT_EQ(p.inventory->currentWeapon, 3);
    // Changed away from 3 so that finding 3 again can only mean that the next soldier's creation
    // set it.
    p.inventory->currentWeapon = 0;

    // A group shown later starts a new batch.
    soldier("C", {6, 0, 0});
    w.frames(1);
    // A and B are still alive, yet the count is 1 and not 3: a new batch replaces the old numbers
    // instead of adding to them.
    EXPECT_EQ(CharacterDamage::EnemyCount, 1);
    EXPECT_EQ(CharacterDamage::totalEnemies, 1);
    EXPECT_EQ(p.inventory->currentWeapon, 3);
    EXPECT_EQ(CharacterDamage::Instance->name(), "C");
}

}  // namespace
}  // namespace sp::game::testing
