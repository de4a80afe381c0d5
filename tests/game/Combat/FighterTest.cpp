/*
 * Drives a Fighter through its cadence, range, shot timing, cancelling, skin swaps and choice of
 * weapon. Some tests set a target and step the world, so that the fighter triggers the animator
 * and the Attack clip raises StartShoot and Shoot through the skin model; others call the model's
 * events or Hit directly to test one link. StartShoot slows the engine's global time and Shoot
 * restores it and deals the hit. Since that time scale is shared by the whole engine, several
 * tests check that it is back at 1 however the window ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CombatKit.h"
#include "game/Combat/Projectile.h"
#include "game/Combat/Weapon.h"
#include "game/Core/IAction.h"
#include "GameWorld.h"
#include "game/Inventories/Equipment.h"
#include "game/Inventories/SkinSuiteConfig.h"
#include "game/VantorGame.h"
#include "engine/core/Time.h"

using namespace VantorGame;
using combattest::Pistol;
using combattest::Shooter;
using combattest::Target;

namespace {

// Leaves the skin model's shot events unheard, so slow motion does not stretch the clock.
void Unhook(Shooter& s) {
    // Equipping a skin model hooks these two handlers up, so this must run after the Shooter is
    // built. With them left in place, a frame of 0.25 s would add just 0.05 s during the slow
    // window and the frame counts would no longer hold.
    s.suite->onStartShoot.RemoveListener(s.fighter, &Combat::Fighter::StartShoot);
    s.suite->onShoot.RemoveListener(s.fighter, &Combat::Fighter::Shoot);
}

// Counts the frames on which an attack starts.
struct AttackLog {
    std::vector<int64_t> frames;
    // The listener captures this log, so it has to stay in place while the fighter can still
    // attack.
    void Listen(Combat::Fighter* f) {
        f->OnTriggerAttack.AddListener([this] { frames.push_back(engine::Time::frameCount()); });
    }
};

TEST(FighterTest, AnInRangeTargetIsAttackedAtOnceThenAfterMoreThanTheCadence) {
    // Quarter-second frames add up exactly, so "more than 1 s" is testable to the frame.
    engine::testing::GameWorld g{RegisterAll, 0.25f};
    Shooter s(g.engine(), Pistol());
    s.fighter->timeBetweenAttacks = 1;
    Unhook(s);
    // One up and one ahead, so about 1.41 away and inside the range of 2. The direction is 45
    // degrees upwards, which gives the two values of sqrt(0.5) checked below.
    auto* target = Target(g.engine(), {0, 1, 1});
    AttackLog log;
    log.Listen(s.fighter);
    s.fighter->target.Reset(target);

    // The timer starts at infinity, so the first attack falls on frame 1. It then takes five
    // frames, 1.25 s, to pass 1 s, which gives frames 6 and 11.
    g.Step(11);
    // Frame 5 has exactly 1 s since the attack of frame 1: not more, so no attack yet.
    EXPECT_EQ(log.frames, (std::vector<int64_t>{1, 6, 11}));
    engine::Vector3 facing = s.root->transform()->forward();
    EXPECT_NEAR(facing.y, std::sqrt(0.5f), 1e-4f) << "the fighter pitches up at the target too";
    EXPECT_NEAR(facing.z, std::sqrt(0.5f), 1e-4f);
}

TEST(FighterTest, TheTimerRunsWithoutATargetAndTheAttackSetsTheAnimatorGoing) {
    engine::testing::GameWorld g{RegisterAll, 0.25f};
    Shooter s(g.engine(), Pistol());
    Unhook(s);
    AttackLog log;
    log.Listen(s.fighter);
    g.Step(3);
    EXPECT_TRUE(log.frames.empty());
    EXPECT_FLOAT_EQ(s.fighter->timeSinceLastAttack, INFINITY);
    // Replaces infinity with a known value. Frames of 0.25 s then take it to 0.75, to exactly 1,
    // which is not enough, and to 1.25, which attacks.
    s.fighter->timeSinceLastAttack = 0.5f;
    s.fighter->target.Reset(Target(g.engine(), {0, 0, 1}));
    g.Step(1);
    EXPECT_FLOAT_EQ(s.fighter->timeSinceLastAttack, 0.75f);
    g.Step(1);
    EXPECT_TRUE(log.frames.empty()) << "1 s is not more than 1 s";
    g.Step(1);
    EXPECT_EQ(log.frames.size(), 1u);
    // The attack trigger is consumed in the same step that starts the attack.
    EXPECT_EQ(s.animator->CurrentStateName(), "Attack");

    // Sends the trigger that leads from Attack to Idle; the animator acts on it in the next step.
    s.fighter->StopAttack();
    g.Step(1);
    EXPECT_EQ(s.animator->CurrentStateName(), "Idle");
}

TEST(FighterTest, ExactlyAtRangeIsOutOfRange) {
    struct Case {
        float distance;
        bool inRange;
    };
    for (Case c : {Case{1.999f, true}, Case{2.0f, false}, Case{2.5f, false}}) {
        // A new world for each distance, so neither log lines nor an earlier attack carry over.
        engine::testing::GameWorld g{RegisterAll};
        Shooter s(g.engine(), Pistol(0.25f, 2));
        auto* target = Target(g.engine(), {c.distance, 0, 0});
        EXPECT_EQ(s.fighter->GetIsInRange(target->transform()), c.inRange) << c.distance;
        EXPECT_EQ(s.fighter->CanAttack(target->gameObject()), c.inRange) << c.distance;
        // CanAttack logs its own message for a target out of range, different from the one the
        // fighter logs while it updates.
        EXPECT_EQ(g.log().Contains("目标不在武器范围内！"), !c.inRange) << c.distance;

        AttackLog log;
        log.Listen(s.fighter);
        s.fighter->target.Reset(target);
        // Cleared so that the message checked below can come from the two steps alone.
        g.log().Clear();
        g.Step(2);
        // Two frames are enough for the first attack and too few for a second, which needs more
        // than the cadence.
        EXPECT_EQ(log.frames.size(), c.inRange ? 1u : 0u) << c.distance;
        EXPECT_EQ(g.log().Contains("目标不在攻击范围内。"), !c.inRange) << "logged while out of range";
    }
}

TEST(FighterTest, CanAttackNeedsLivingHitPoints) {
    engine::testing::GameWorld g{RegisterAll};
    Shooter s(g.engine(), Pistol());
    auto* alive = Target(g.engine(), {1, 0, 0});
    // Stands on the same spot as the living target, so range cannot be what tells them apart.
    auto* dead = Target(g.engine(), {1, 0, 0}, "Dead");
    // Damage of 5 against 1 hit point kills it.
    dead->TakeDamage(nullptr, 5);
    // Has no Health at all. CanAttack refuses it, and refuses null, instead of failing.
    auto* prop = g->CreateGameObject("Prop");
    EXPECT_FALSE(s.fighter->CanAttack(nullptr));
    EXPECT_TRUE(s.fighter->CanAttack(alive->gameObject()));
    EXPECT_FALSE(s.fighter->CanAttack(dead->gameObject()));
    EXPECT_FALSE(s.fighter->CanAttack(prop));

    // A dead target is not attacked even in range.
    AttackLog log;
    log.Listen(s.fighter);
    s.fighter->target.Reset(dead);
    g.Step(3);
    EXPECT_TRUE(log.frames.empty());
}

TEST(FighterTest, TimeRunsSlowBetweenTheShotEventsAndTheShotHits) {
    engine::testing::GameWorld g{RegisterAll, 0.02f};
    // The shot events stay hooked here, since the slow window is what is being measured.
    Shooter s(g.engine(), Pistol(0.25f));
    auto* target = Target(g.engine(), {0, 0, 1});
    s.fighter->target.Reset(target);
    std::vector<float> scales;
    bool damagedBeforeShot = false;
    // Reads the hit points at the moment the slow window opens, when the shot has not been
    // released yet.
    s.suite->onStartShoot.AddListener([&] { damagedBeforeShot = target->GetHealthPoints() < 1; });
    // The loop ends on the hit. The limit of 60 leaves room for about 5 frames up to StartShoot at
    // 0.1 s and about 50 slow ones.
    for (int i = 0; i < 60 && target->GetHealthPoints() == 1; ++i) {
        g.Step();
        scales.push_back(engine::Time::timeScale());
    }
    ASSERT_FLOAT_EQ(target->GetHealthPoints(), 0.75f) << "one hit of the weapon's damage";
    EXPECT_FALSE(damagedBeforeShot) << "no damage before the shot event";
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    int slowFrames = 0;
    // Counts the frames that ended in slow motion: 0.2 s at 0.004 s a frame is 50, and the bounds
    // allow 5 either way.
    for (float sc : scales) slowFrames += sc == Combat::Fighter::slowMotionScale;
    // 0.2 s of clip between the events, at 0.2 × 0.02 s of game time per frame.
    EXPECT_GE(slowFrames, 45);
    EXPECT_LE(slowFrames, 55);
}

TEST(FighterTest, CancelInTheSlowWindowRestoresTimeAndDropsTheTarget) {
    engine::testing::GameWorld g{RegisterAll, 0.02f};
    Shooter s(g.engine(), Pistol(0.25f));
    auto* target = Target(g.engine(), {0, 0, 1});
    s.fighter->target.Reset(target);
    // Steps until StartShoot has slowed time, with a limit so that a missing event fails the
    // assertion instead of hanging.
    for (int i = 0; i < 30 && engine::Time::timeScale() == 1; ++i) g.Step();
    ASSERT_FLOAT_EQ(engine::Time::timeScale(), 0.2f);

    s.fighter->Cancel();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(s.fighter->target.Get(), nullptr);
    // 60 frames at normal speed are 1.2 s, longer than the whole clip of 0.5 s, so a shot still
    // pending would have landed by now.
    g.Step(60);
    EXPECT_EQ(s.animator->CurrentStateName(), "Idle") << "stopAttack sent";
    EXPECT_FLOAT_EQ(target->GetHealthPoints(), 1);
    g.log().Clear();
    s.suite->Shoot();  // a late release with no target hits nobody
    EXPECT_TRUE(g.log().Contains("攻击！"));
    EXPECT_FLOAT_EQ(target->GetHealthPoints(), 1);
}

TEST(FighterTest, ASkinSwapOrAFighterGoneMidShotGivesNormalTimeBack) {
    engine::testing::GameWorld g{RegisterAll};
    Shooter s(g.engine(), Pistol());
    Shooter other(g.engine(), Pistol(), "Other");
    // Raised directly on the model, which opens the window without an attack or an animation.
    s.suite->StartShoot();
    ASSERT_FLOAT_EQ(engine::Time::timeScale(), 0.2f);
    other.fighter->UpdateWeapon(other.suite);  // someone else's swap leaves our window alone
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.2f);
    // The release that would restore time belongs to the old model, and the swap stops listening
    // to it. The swap itself must therefore close the window.
    s.fighter->UpdateWeapon(s.Model(g.engine(), "Model 2"));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1) << "the old model's release is no longer heard";

    // `suite` still names the first model, so the current one is read from the fighter.
    s.fighter->currentSkinSuite->StartShoot();
    ASSERT_FLOAT_EQ(engine::Time::timeScale(), 0.2f);
    // Here no release can follow either, so the fighter has to give time back as it goes.
    g->Destroy(s.root);
    g.Step();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
}

TEST(FighterTest, AttackBecomesTheCurrentActionAndDeathCancelsIt) {
    // Counts its cancellations, to show that starting an attack ends the action that ran before.
    struct Walk : engine::Component, Core::IAction {
        int cancelled = 0;
        void Cancel() override { ++cancelled; }
    };
    engine::testing::GameWorld g{RegisterAll};
    Shooter s(g.engine(), Pistol());
    auto* walk = s.root->AddComponent<Walk>();
    auto* scheduler = s.root->GetComponent<Core::ActionScheduler>();
    scheduler->StartAction(walk);
    auto* target = Target(g.engine(), {0, 0, 1});

    // Goes through the scheduler, unlike setting `target` directly. That makes the fighter the
    // current action, which the death below relies on.
    s.fighter->Attack(target->gameObject());
    EXPECT_EQ(walk->cancelled, 1);
    EXPECT_EQ(scheduler->CurrentAction(), s.fighter);
    EXPECT_EQ(s.fighter->target.Get(), target);

    // The shooter dies in the slow window: its fighter is cancelled and time recovers.
    s.root->AddComponent<Attributes::Health>();
    // Set by hand to stand for an open window, as no StartShoot was raised.
    engine::Time::SetTimeScale(0.2f);
    // Death cancels the scheduler's current action. That is the fighter, whose Cancel restores
    // time and drops the target.
    s.root->GetComponent<Attributes::Health>()->TakeDamage(nullptr, 5);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(s.fighter->target.Get(), nullptr);
}

TEST(FighterTest, ANewSkinModelTakesOverTheShotEvents) {
    engine::testing::GameWorld g{RegisterAll};
    Shooter s(g.engine(), Pistol(0.25f));
    auto* target = Target(g.engine(), {0, 0, 1});
    s.fighter->target.Reset(target);
    Inventories::SkinSuite* old = s.suite;
    // Both models exist side by side, so the events of each can be raised after the swap to see
    // which one is heard.
    Inventories::SkinSuite* fresh = s.Model(g.engine(), "Model 2");
    s.fighter->UpdateWeapon(fresh);
    EXPECT_EQ(s.fighter->currentSkinSuite.Get(), fresh);

    old->Shoot();
    EXPECT_FLOAT_EQ(target->GetHealthPoints(), 1) << "the old model's animation deals nothing";
    old->StartShoot();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    fresh->StartShoot();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.2f);
    fresh->Shoot();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(target->GetHealthPoints(), 0.75f);

    // Re-equipping the same model keeps one listener, not two.
    s.fighter->UpdateWeapon(fresh);
    // Both calls hook up the model they are given. One shot takes 0.75 down to 0.5; a listener
    // left over from either call would take it further.
    s.fighter->AttachDefaultWeapon(fresh);
    fresh->Shoot();
    EXPECT_FLOAT_EQ(target->GetHealthPoints(), 0.5f);
}

TEST(FighterTest, TheWeaponComesFromTheEquipmentElseTheDefault) {
    engine::testing::GameWorld g{RegisterAll};
    auto fallback = Pistol(1);
    // The tests compare the config pointers, so the fallback and the equipped weapon must be
    // separate objects.
    auto equipped = Pistol(3);
    auto skin = std::make_shared<Inventories::SkinSuiteConfig>();
    skin->name = "Skin";

    Shooter bare(g.engine(), fallback);
    bare.fighter->UpdateWeapon(bare.suite);
    EXPECT_EQ(bare.fighter->currentWeaponConfig, fallback) << "no equipment";

    Shooter s(g.engine(), fallback);
    auto* equipment = s.root->AddComponent<Inventories::Equipment>();
    // Equipment is added after the fighter has already been activated, so the reference is set by
    // hand.
    s.fighter->equipment.Reset(equipment);
    s.fighter->UpdateWeapon(s.suite);
    EXPECT_EQ(s.fighter->currentWeaponConfig, fallback) << "empty weapon slot";
    equipment->AddItem(Inventories::EquipLocation::Weapon, equipped);
    s.fighter->UpdateWeapon(s.suite);
    EXPECT_EQ(s.fighter->currentWeaponConfig, equipped);

    // A skin in the weapon slot leaves the fighter unarmed: nothing is in range, hits do nothing.
    equipment->AddItem(Inventories::EquipLocation::Weapon, skin);
    s.fighter->UpdateWeapon(s.suite);
    // A filled slot with the wrong kind of item does not fall back to the default, unlike an empty
    // slot.
    EXPECT_EQ(s.fighter->currentWeaponConfig, nullptr);
    EXPECT_TRUE(g.log().Contains("which is no weapon"));
    auto* target = Target(g.engine(), {0, 0, 0.5f});
    EXPECT_FALSE(s.fighter->GetIsInRange(target->transform()));
    s.fighter->target.Reset(target);
    // Called with a living target at 0.5, so the missing weapon is the reason that nothing
    // happens.
    s.fighter->Hit();
    EXPECT_FLOAT_EQ(target->GetHealthPoints(), 1);
}

TEST(FighterTest, AHitGoesThroughTheWeaponModelAndItsProjectile) {
    engine::testing::GameWorld g{RegisterAll};
    g.WriteAsset("prefabs/Gun.json", R"({"type": "Prefab", "root": {"name": "Gun",
        "components": [{"type": "VantorGame.Combat.Weapon"}]}})");
    g.WriteAsset("prefabs/Bullet.json", R"({"type": "Prefab", "root": {"name": "Bullet",
        "components": [{"type": "VantorGame.Combat.Projectile", "speed": 20}]}})");
    auto gun = Pistol(0.5f);
    // Set before the Shooter is built, because equipping in its constructor is what spawns the
    // weapon model.
    gun->equippedPrefab = g.assets().LoadPrefab("prefabs/Gun");
    ASSERT_NE(gun->equippedPrefab, nullptr);

    Shooter s(g.engine(), gun);
    auto* target = Target(g.engine(), {0, 0, 1.5f});
    s.fighter->target.Reset(target);
    Combat::Weapon* model = s.fighter->currentWeapon.value().Get();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->transform()->parent(), s.suite->rightHandTransform.Get());
    int flashes = 0;
    // Each Hit should raise the model's event once, whether or not a projectile is fired.
    model->onHit.AddListener([&] { ++flashes; });

    s.fighter->Hit();
    EXPECT_EQ(flashes, 1);
    EXPECT_FLOAT_EQ(target->GetHealthPoints(), 0.5f) << "no projectile: damage at once";

    // The fighter holds this same config object, so the next Hit uses the projectile without
    // equipping again.
    gun->projectile = g.assets().LoadPrefab("prefabs/Bullet");
    s.fighter->Hit();
    EXPECT_EQ(flashes, 2);
    // The world is not stepped after the launch, so the bullet has not flown and the hit points
    // stay at 0.5.
    EXPECT_FLOAT_EQ(target->GetHealthPoints(), 0.5f) << "the projectile carries the damage";
    auto* shot = g->FindObjectOfType<Combat::Projectile>();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->transform()->position(), s.suite->rightHandTransform->position());
    EXPECT_EQ(shot->target.Get(), target);
    // The instigator is the fighter's root object, not the hand or the weapon model.
    EXPECT_EQ(shot->instigator.Get(), s.root);
    EXPECT_FLOAT_EQ(shot->damage, 0.5f);
}

TEST(FighterTest, TheDefaultWeaponSpawnsOnFirstReadOnlyWhenNoneWasStored) {
    engine::testing::GameWorld g{RegisterAll};
    g.WriteAsset("prefabs/Gun.json", R"({"type": "Prefab", "root": {"name": "Gun",
        "components": [{"type": "VantorGame.Combat.Weapon"}]}})");
    auto gun = Pistol();
    gun->equippedPrefab = g.assets().LoadPrefab("prefabs/Gun");

    // Built without Shooter, whose constructor equips at once; here the default weapon is left for
    // the fighter to take up itself.
    auto* root = g->CreateGameObject("Soldier");
    // Kept inactive until the default weapon is set, so the fighter finds it when it wakes.
    root->SetActive(false);
    auto* fighter = root->AddComponent<Combat::Fighter>();
    fighter->defaultWeapon = gun;
    root->SetActive(true);
    EXPECT_EQ(fighter->currentWeaponConfig, gun);
    Shooter host(g.engine(), nullptr, "Host");  // a skin model to attach to
    fighter->AttachDefaultWeapon(host.suite);
    EXPECT_NE(fighter->currentWeapon.value().Get(), nullptr);
    // The spawned model goes by the name Weapon under the hand, although its prefab is named Gun.
    EXPECT_NE(host.suite->rightHandTransform->Find("Weapon"), nullptr);
}

}  // namespace
