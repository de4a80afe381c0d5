/*
 * Checks where an object's hit points come from and what happens as they run out. Level lists in a
 * Progression feed BaseStats, which picks a value by class and level, and Health takes its maximum
 * from there. The table and the modifiers are tested first, then Health is hit and healed while
 * its events, the animator and the action scheduler are watched. Stats have to be filled in before
 * Health is first read, because it keeps the values it found then.
 */
#include <gtest/gtest.h>

#include "game/Attributes/Health.h"
#include "game/Stats/BaseStats.h"
#include "game/Stats/IModifierProvider.h"
#include "World.h"

using namespace VantorGame;
using Stats::CharacterClass;
using Stats::Stat;

namespace {

// The two rows are lopsided on purpose of the lookups below: Player has health but no damage,
// Bandit has damage but no health, and other classes have no row. Tests that leave characterClass
// alone rely on its default reaching the Player row.
std::shared_ptr<Stats::Progression> Table(std::vector<float> playerHealth) {
    auto p = std::make_shared<Stats::Progression>();
    p->characterClasses = {{CharacterClass::Player, {{Stat::Health, std::move(playerHealth)}}},
                           {CharacterClass::Bandit, {{Stat::Damage, {1, 2}}}}};
    return p;
}

TEST(Progression, LevelsPastTheTableTakeTheLastValueAndMissingEntriesGiveZero) {
    struct Case {
        std::vector<float> levels;
        int level;
        float expected;
    };
    // Levels count from 1, so level 3 of three entries is the last one, 30. Level 5 is held at
    // that same entry and level 0 at the first, 10, while an empty list gives 0 whatever the
    // level.
    const Case cases[] = {{{10, 20, 30}, 1, 10}, {{10, 20, 30}, 3, 30}, {{10, 20, 30}, 5, 30}, {{}, 2, 0},
                          {{10, 20}, 0, 10}};
    for (const Case& c : cases) {
        auto p = Table(c.levels);
        EXPECT_EQ(p->GetStat(Stat::Health, CharacterClass::Player, c.level), c.expected) << "level " << c.level;
    }
    auto p = Table({5});
    EXPECT_EQ(p->GetStat(Stat::Health, CharacterClass::Bandit, 1), 0) << "a stat missing from a row";
    EXPECT_EQ(p->GetLevels(Stat::Damage, CharacterClass::Bandit), 2);
}

TEST(Progression, TheTableIsBuiltOnce) {
    auto p = Table({5});
    EXPECT_EQ(p->GetStat(Stat::Health, CharacterClass::Player, 1), 5);
    // The first lookup above has already built the table, so this edit of the source rows changes
    // nothing: the answer stays 5, not 99. Rows must be complete before anything asks for a stat.
    p->characterClasses[0].stats[0].levels = {99};
    EXPECT_EQ(p->GetStat(Stat::Health, CharacterClass::Player, 1), 5) << "edits after the first lookup are not seen";
}

// A class with no row, or stats with no table, must not leave an object dead from the
// start: it lives with one hit point, dies from a hit like any other, and the mistake is
// logged once however often the (per-frame) health bar reads it.
TEST(Progression, MissingStatDataKeepsTheObjectAliveAndIsLoggedOnce) {
    struct Case {
        const char* what;
        bool withTable;
        CharacterClass cls;
        const char* logged;
    };
    // Table has no BarrelIED row, which gives the first case; the second leaves the progression
    // pointer unset. Each has its own message, so the log check can tell them apart.
    const Case cases[] = {{"class without a row", true, CharacterClass::BarrelIED, "no row for character class BarrelIED"},
                          {"stats without a table", false, CharacterClass::Player, "no progression table"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::testing::World w;
        auto* go = w.Create("barrel");
        auto* stats = go->AddComponent<Stats::BaseStats>();
        if (c.withTable) stats->progression = Table({5});
        stats->characterClass = c.cls;
        auto* health = go->AddComponent<Attributes::Health>();
        int dies = 0;
        health->onDie.AddListener([&] { ++dies; });
        w.Step(3);
        for (int i = 0; i < 10; ++i) health->GetFraction();
        EXPECT_FALSE(health->IsDead());
        EXPECT_EQ(health->GetMaxHealthPoints(), 1);
        // The floor of one hit point does not extend to damage, which reads 0. This lookup comes
        // before the errors are counted, so it must not add a second message either.
        EXPECT_EQ(stats->GetStat(Stat::Damage), 0);
        int logged = 0;
        for (auto& e : w.log().Errors()) logged += e.find(c.logged) != std::string::npos;
        EXPECT_EQ(logged, 1);
        health->TakeDamage(nullptr, 1);
        EXPECT_TRUE(health->IsDead());
        EXPECT_EQ(dies, 1);
    }
}

// Gives one additive and one percentage modifier and ignores which stat is asked for, so the same
// pair applies to them all. BaseStats finds it as a component on its own object.
class Modifier : public engine::Component, public Stats::IModifierProvider {
public:
    float add = 0, percent = 0;
    std::vector<float> GetAdditiveModifiers(Stat) override { return {add}; }
    std::vector<float> GetPercentageModifiers(Stat) override { return {percent}; }
};

TEST(BaseStats, ModifiersApplyOnlyWhenAskedFor) {
    engine::testing::World w;
    auto* go = w.Create("spy");
    auto* stats = go->AddComponent<Stats::BaseStats>();
    stats->progression = Table({100});
    auto* m = go->AddComponent<Modifier>();
    m->add = 10;
    m->percent = 50;
    EXPECT_EQ(stats->GetStat(Stat::Health), 100);
    stats->shouldUseModifiers = true;
    // The additive part goes in before the percentage: (100 + 10) * 1.5 = 165. The other order
    // would give 100 * 1.5 + 10 = 160.
    EXPECT_FLOAT_EQ(stats->GetStat(Stat::Health), 165);
}

// One object with the given maximum, plus a record of what its Health raises: dies counts onDie
// and hits keeps the amounts passed to takeDamage. The listeners hold this, so a Target must stay
// where it was constructed.
struct Target {
    engine::testing::World w;
    Attributes::Health* health;
    int dies = 0;
    std::vector<float> hits;
    explicit Target(float maxHp) {
        auto* go = w.Create("barrel");
        auto* stats = go->AddComponent<Stats::BaseStats>();
        stats->progression = Table({maxHp});
        health = go->AddComponent<Attributes::Health>();
        health->onDie.AddListener([this] { ++dies; });
        health->takeDamage.AddListener([this](float d) { hits.push_back(d); });
        // One frame lets Health take its maximum from the table before a test starts hitting it.
        w.Step();
    }
};

TEST(Health, AHitBeyondTheRemainingPointsLeavesZeroAndRaisesOnlyOnDie) {
    Target t(100);
    t.health->TakeDamage(nullptr, 30);
    EXPECT_EQ(t.hits, std::vector<float>{30});
    t.health->TakeDamage(nullptr, 500);
    EXPECT_EQ(t.health->GetHealthPoints(), 0);
    EXPECT_TRUE(t.health->IsDead());
    EXPECT_EQ(t.dies, 1);
    // Still just the 30 from the first hit: the killing blow is reported through onDie alone.
    EXPECT_EQ(t.hits.size(), 1u);
    t.health->TakeDamage(nullptr, 1);
    EXPECT_EQ(t.dies, 2) << "every hit on the dead raises onDie again";
}

TEST(Health, HealClampsUnlessOverflowSetsTheValueExactly) {
    struct Case {
        float start, amount;
        bool overflow;
        float expected;
    };
    // Without overflow the amount is added and held at the maximum, so 95 + 10 becomes 100. With
    // overflow the amount replaces the current value, so 50 healed by 300 becomes 300, not 350 and
    // not 100.
    const Case cases[] = {{95, 10, false, 100}, {0, 3, true, 3}, {50, 300, true, 300}, {50, 10, false, 60}};
    for (const Case& c : cases) {
        Target t(100);
        // Brings the points down to start; for start 0 this is a killing hit, so that case also
        // covers healing the dead.
        t.health->TakeDamage(nullptr, 100 - c.start);
        t.health->Heal(c.amount, c.overflow);
        EXPECT_EQ(t.health->GetHealthPoints(), c.expected);
        // The fraction is not held at 1: 300 points out of 100 read as 3.
        EXPECT_EQ(t.health->GetFraction(), c.expected / 100);
    }
}

TEST(Health, AnEarlyReadInitialisesFromTheStatsAtThatMoment) {
    engine::testing::World w;
    w->BeginBatch();
    auto* go = w.Create("soldier");
    auto* stats = go->AddComponent<Stats::BaseStats>();
    stats->progression = Table({40, 80});
    stats->startingLevel = 2;
    auto* health = go->AddComponent<Attributes::Health>();
    w->EndBatch();
    // No frame has run since the batch ended, so this read itself has to initialise Health. Level
    // 2 of {40, 80} gives 80.
    EXPECT_EQ(health->GetHealthPoints(), 80);
    // Level 1 would give 40, so a second initialisation during the next frame would show up in
    // both checks below.
    stats->startingLevel = 1;
    w.Step();
    EXPECT_EQ(health->GetHealthPoints(), 80) << "initialised once";
    EXPECT_EQ(health->GetMaxHealthPoints(), 80) << "the level is also read once";

    auto* bare = w.Create("crate")->AddComponent<Attributes::Health>();
    EXPECT_EQ(bare->GetMaxHealthPoints(), 1) << "no stats: one hit point";
}

}  // namespace

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"

namespace {

TEST(Health, DeathSetsTheDieTriggerOnceAndRevivalRebindsTheAnimator) {
    using M = engine::AnimatorConditionMode;
    engine::testing::World w;
    w->AddSubsystem<engine::AnimationSystem>();
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddParameter("die", engine::AnimatorControllerParameterType::Trigger);
    controller->AddState("Idle");
    controller->AddState("Dead");
    controller->AddState("DeadAgain");
    controller->defaultState = "Idle";
    controller->AddTransition("Idle", "Dead").When(M::If, "die");
    // A second die trigger would carry the animator on to DeadAgain, which makes an extra trigger
    // visible as a state name.
    controller->AddTransition("Dead", "DeadAgain").When(M::If, "die");
    auto* go = w.Create("soldier");
    auto* animator = go->AddComponent<engine::Animator>();
    animator->SetRuntimeAnimatorController(controller);
    auto* health = go->AddComponent<Attributes::Health>();
    w.Step();
    // The soldier has no BaseStats and so a single hit point; 5 damage kills it.
    health->TakeDamage(nullptr, 5);
    w.Step(3);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "Dead");
    health->TakeDamage(nullptr, 5);  // already dead: no second trigger
    w.Step(3);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "Dead");
    // No transition leads back to Idle, so the state can only return there by the animator
    // starting over from its default state. Overflow also lets the 3 points stand above the
    // maximum of 1.
    health->Heal(3, true);
    w.Step();
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "Idle");
    EXPECT_EQ(health->GetHealthPoints(), 3);
}

}  // namespace

#include "game/Core/ActionScheduler.h"

namespace {

// An action that counts its cancellations (a fighter's attack, say).
class CountedAction : public engine::Component, public Core::IAction {
public:
    int cancels = 0;
    // Counts and does nothing else, so clearing the current action is left to the scheduler.
    void Cancel() override { ++cancels; }
    bool WantsUpdates() const override { return false; }
};

TEST(Health, DyingCancelsTheCurrentActionOnceAndAReviveDoesNot) {
    Target t(10);
    auto* go = t.health->gameObject();
    auto* scheduler = go->AddComponent<Core::ActionScheduler>();
    auto* attack = go->AddComponent<CountedAction>();
    scheduler->StartAction(attack);
    t.health->TakeDamage(nullptr, 4);
    EXPECT_EQ(attack->cancels, 0) << "a hit that leaves it alive";
    // 10 - 4 leaves 6, so this hit of 20 is the one that kills.
    t.health->TakeDamage(nullptr, 20);
    EXPECT_EQ(attack->cancels, 1);
    EXPECT_EQ(scheduler->CurrentAction(), nullptr);
    // Puts an action on the dead object so that a second cancellation, from the next hit or from
    // the revival, would have something to cancel and be counted.
    scheduler->StartAction(attack);
    t.health->TakeDamage(nullptr, 1);
    EXPECT_EQ(attack->cancels, 1) << "a hit on the dead is no new death";
    t.health->Heal(3, true);
    EXPECT_EQ(scheduler->CurrentAction(), attack) << "coming back to life leaves the action alone";
}

}  // namespace
