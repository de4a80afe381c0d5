/*
 * Plays a door with one moving part through opening, closing, locking and timed closing, for parts
 * that slide, swing or follow an animation clip. A Door is built, stepped once to start up, then
 * driven by trigger notifications or direct calls until SettleFrames sees it come to rest. While
 * it moves, its state still names the end it left: isDoorClosing holds for a door on its way open,
 * and isDoorOpening for one on its way shut. Settings that shape the start, such as doorState,
 * must be in place before that first step.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "World.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/LegacyAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "game/Props/DoorSystem.h"

using namespace VantorGame::Props;
using engine::Vector3;

namespace {

// A door at the origin facing +z with one part "Leaf" and its open marker; callers pick
// the kind of move. Colliders entering and leaving are played by calling the trigger
// notifications with a tagged object's transform.
struct Door {
    // Frames last 0.02 s, so 50 steps make a second. The step counts and expected positions in the
    // tests rest on this.
    engine::testing::World w{0.02f};
    engine::GameObject* root = nullptr;
    engine::Transform* leaf = nullptr;
    DoorSystem* door = nullptr;

    explicit Door(doorMovementType kind, float speed = 2, doorType type = doorType::trigger) {
        w->AddSubsystem<engine::AnimationSystem>();
        root = w.Create("Door");
        auto* leafGo = w.Create("Leaf", root);
        leaf = leafGo->transform();
        leaf->SetLocalPosition({0.5f, 1, 0});
        auto* marker = w.Create("Leaf Open", root);
        // One unit further along x than the closed leaf, so at speed 2 a slide takes half a
        // second, or 25 frames. The quarter turn set next is the open pose of a swinging door.
        marker->transform()->SetLocalPosition({1.5f, 1, 0});
        marker->transform()->SetLocalEulerAngles({0, 90, 0});
        door = root->AddComponent<DoorSystem>();
        door->movementType = kind;
        door->doorTypeInfo = type;
        door->openSpeed = speed;
        door->tagListToOpen = {"Player"};
        singleDoorInfo part;
        part.doorMesh = engine::Ref<engine::GameObject>(leafGo);
        // Only the marker reference that suits the kind of move is filled in. An animation door
        // gets neither and takes its motion from a clip.
        if (kind == doorMovementType::translate) part.openedPosition = engine::Ref<engine::GameObject>(marker);
        if (kind == doorMovementType::rotate) part.rotatedPosition = engine::Ref<engine::GameObject>(marker);
        door->doorsInfo.push_back(part);
    }
    // The door faces +z, so the default place at z = -2 is behind it. The side matters only to
    // doors that swing both ways.
    engine::GameObject* Walker(const std::string& tag, Vector3 at = {0, 0, -2}) {
        auto* go = w.Create(tag + " walker");
        go->tag = tag;
        go->transform()->SetPosition(at);
        return go;
    }
    void Enter(engine::GameObject* who) { door->OnTriggerEnter(who->transform()); }
    void Exit(engine::GameObject* who) { door->OnTriggerExit(who->transform()); }
    float Slide() const { return leaf->localPosition().x; }
    // The signed turn of the leaf about the up axis, measured from +z: 0 when closed, 90 at the
    // marker and -90 when swung the other way.
    float Swing() const { return engine::math::SignedAngle(engine::math::Forward, leaf->forward(), engine::math::Up); }
    /// Frames until the door stops moving (at most `limit`).
    int SettleFrames(int limit = 1000) {
        // Steps before it looks, so a move asked for just before the call has a frame to begin.
        // Reaching the limit is not reported, so callers check the door's state afterwards.
        int n = 0;
        do {
            w.Step();
            ++n;
        } while (door->doorIsMoving() && n < limit);
        return n;
    }
};

}  // namespace

TEST(DoorSystem, TriggerDoorOpensForAllowedTagsAndClosesWhenTheyLeave) {
    Door d(doorMovementType::translate);
    d.w.Step();
    auto* soldier = d.Walker("Enemy");
    d.Enter(soldier);
    // 60 frames are 1.2 s, more than twice the time of a full slide, so a door that had wrongly
    // reacted would be open by now.
    d.w.Step(60);
    EXPECT_TRUE(d.door->isDoorClosed()) << "a tag not in the list does nothing";
    EXPECT_FLOAT_EQ(d.Slide(), 0.5f);

    auto* spy = d.Walker("Player");
    d.Enter(spy);
    d.w.Step();
    EXPECT_TRUE(d.door->isDoorClosing()) << "moving, and the state still names where it started";
    d.SettleFrames();
    EXPECT_TRUE(d.door->isDoorOpened());
    EXPECT_FLOAT_EQ(d.Slide(), 1.5f) << "exactly on its marker";
    EXPECT_EQ(d.door->currentPlayerTransform.Get(), spy->transform());

    d.Exit(soldier);
    d.w.Step(5);
    EXPECT_TRUE(d.door->isDoorOpened()) << "only allowed tags close it";
    d.Exit(spy);
    d.SettleFrames();
    EXPECT_TRUE(d.door->isDoorClosed());
    EXPECT_FLOAT_EQ(d.Slide(), 0.5f);

    // Changed on a door already in use: the option counts at the moment somebody leaves, so the
    // next exit no longer closes it.
    d.door->closeDoorOnTriggerExit = false;
    d.Enter(spy);
    d.SettleFrames();
    d.Exit(spy);
    d.w.Step(60);
    EXPECT_TRUE(d.door->isDoorOpened()) << "stays open without closeDoorOnTriggerExit";
}

// Both doors are caught on their way shut. The trigger door turns round and ends at 1.5, while the
// hologram ignores the entry, finishes closing and ends at 0.5.
TEST(DoorSystem, WalkingBackInWhileItClosesReopensATriggerDoorButNotAHologram) {
    struct Case {
        doorType type;
        bool reopens;
    } cases[] = {{doorType::trigger, true}, {doorType::hologram, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reopens ? "trigger" : "hologram");
        Door d(doorMovementType::translate, 2, c.type);
        d.w.Step();
        auto* spy = d.Walker("Player");
        d.Enter(spy);
        d.SettleFrames();
        d.Exit(spy);
        d.w.Step(10);  // a fifth of the way back
        ASSERT_TRUE(d.door->isDoorOpening()) << "closing: moving, state still opened";
        d.Enter(spy);
        d.SettleFrames();
        EXPECT_EQ(d.door->isDoorOpened(), c.reopens);
        EXPECT_FLOAT_EQ(d.Slide(), c.reopens ? 1.5f : 0.5f);
        if (!c.reopens) {
            // The earlier entry was dropped, not kept for later, so a new one is needed to open
            // the closed hologram door.
            d.Enter(spy);  // once it is closed, it opens again
            d.SettleFrames();
            EXPECT_TRUE(d.door->isDoorOpened());
        }
    }
}

// Entering opens neither type. They differ on the way out: leaving shuts the shoot door, while the
// button door stays as it is.
TEST(DoorSystem, ButtonAndShootDoorsIgnoreTheVolumeForOpening) {
    struct Case {
        doorType type;
        bool closesOnExit;
    } cases[] = {{doorType::button, false}, {doorType::shoot, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.closesOnExit ? "shoot" : "button");
        Door d(doorMovementType::translate, 2, c.type);
        d.w.Step();
        auto* spy = d.Walker("Player");
        d.Enter(spy);
        d.w.Step(60);
        EXPECT_TRUE(d.door->isDoorClosed());
        // The same call opens or closes depending on the door's state; here the door is closed, so
        // it opens.
        d.door->changeDoorsStateByButton();
        d.SettleFrames();
        ASSERT_TRUE(d.door->isDoorOpened()) << "the button toggles it";
        d.Exit(spy);
        d.SettleFrames();
        EXPECT_EQ(d.door->isDoorClosed(), c.closesOnExit);
    }
}

TEST(DoorSystem, SlidesAndSwingsAtTheirSpeeds) {
    {
        Door d(doorMovementType::translate, 2);  // 2 units a second: 1 unit in half a second
        d.w.Step();
        d.door->openDoors();
        d.w.Step(12);  // 0.24 s
        EXPECT_NEAR(d.Slide(), 0.5f + 0.48f, 1e-4f);
        d.w.Step(13);  // 0.5 s
        EXPECT_NEAR(d.Slide(), 1.5f, 1e-4f);
        EXPECT_TRUE(d.door->doorIsMoving()) << "it counts as arrived on the next frame";
        d.w.Step();
        EXPECT_TRUE(d.door->isDoorOpened());
    }
    {
        // A swing covers ten degrees a second for each unit of speed, so 9 gives 90. After 25
        // frames, half a second, the leaf stands at 45 degrees and after 50 at 90.
        Door d(doorMovementType::rotate, 9);  // 90 degrees a second
        d.w.Step();
        d.door->openDoors();
        d.w.Step(25);
        EXPECT_NEAR(d.Swing(), 45, 0.01f);
        d.w.Step(25);
        EXPECT_NEAR(d.Swing(), 90, 0.01f);
        d.w.Step();
        EXPECT_TRUE(d.door->isDoorOpened());
        EXPECT_FLOAT_EQ(d.Slide(), 0.5f) << "a swinging part does not slide";
        d.door->closeDoors();
        d.SettleFrames();
        // The leaf began unturned, so closing has to bring it back to the identity rotation,
        // written here with w first.
        EXPECT_LT(engine::math::Angle(d.leaf->localRotation(), engine::Quaternion(1, 0, 0, 0)), 1e-3f);
    }
}

// With both directions allowed, the side of the person entering picks the sign: z = 2 gives -90
// and z = -2 gives 90. With one direction the marker's 90 holds, even from the front.
TEST(DoorSystem, SwingsAwayFromWhoeverOpensIt) {
    struct Case {
        const char* side;
        Vector3 at;
        bool both;
        float swing;
    } cases[] = {
        {"from the front, both ways", {0, 0, 2}, true, -90},
        {"from behind, both ways", {0, 0, -2}, true, 90},
        {"from the front, one way", {0, 0, 2}, false, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        Door d(doorMovementType::rotate, 9);
        d.door->rotateInBothDirections = c.both;
        d.w.Step();
        d.Enter(d.Walker("Player", c.at));
        d.SettleFrames();
        EXPECT_NEAR(d.Swing(), c.swing, 0.01f);
    }
}

TEST(DoorSystem, ClosesByItselfAfterItsTime) {
    Door d(doorMovementType::translate, 2);
    d.door->closeAfterTime = true;
    d.door->timeToClose = 3;
    d.w.Step();
    d.door->openDoors();
    d.SettleFrames();
    ASSERT_TRUE(d.door->isDoorOpened());
    // The wait of 3 s starts when the door has finished opening. At 2.9 s it must still be open
    // and at 3.1 s already moving, which pins the moment down to within 0.2 s.
    d.w.StepSeconds(2.9f);
    EXPECT_TRUE(d.door->isDoorOpened());
    d.w.StepSeconds(0.2f);
    EXPECT_TRUE(d.door->isDoorOpening()) << "closing three seconds after it finished opening";
    d.SettleFrames();
    EXPECT_TRUE(d.door->isDoorClosed());
}

TEST(DoorSystem, LockingUnlockingAndTheFoundEvent) {
    Door d(doorMovementType::translate, 2);
    d.door->useEventOnDoorFound = true;
    d.door->useEventOnLockDoor = d.door->useEventOnUnlockDoor = true;
    // Each event has its own counter, so a found event of the wrong kind cannot hide behind the
    // right one.
    int lockedFound = 0, unlockedFound = 0, locks = 0, unlocks = 0;
    d.door->eventOnLockedDoorFound.AddListener([&] { ++lockedFound; });
    d.door->eventOnUnlockedDoorFound.AddListener([&] { ++unlockedFound; });
    d.door->eventOnLockDoor.AddListener([&] { ++locks; });
    d.door->evenOnUnlockDoor.AddListener([&] { ++unlocks; });
    d.w.Step();
    auto* spy = d.Walker("Player");
    d.Enter(spy);
    d.SettleFrames();
    ASSERT_TRUE(d.door->isDoorOpened());
    EXPECT_EQ(unlockedFound, 1);

    // The player is still inside the volume, so the lock has to close the door without waiting for
    // an exit.
    d.door->lockDoor();
    d.w.Step();  // the lock waits a moment
    d.SettleFrames();
    EXPECT_TRUE(d.door->isDoorClosed()) << "locking an open door closes it first";
    EXPECT_TRUE(d.door->locked);
    EXPECT_EQ(locks, 1);

    // Three ways to ask for an opening follow one another: walking in, a direct call and the
    // button. The lock has to hold against all of them.
    d.Exit(spy);
    d.Enter(spy);
    d.door->openDoors();
    d.door->changeDoorsStateByButton();
    d.w.Step(60);
    EXPECT_TRUE(d.door->isDoorClosed()) << "a locked door ignores every open";
    EXPECT_EQ(unlockedFound + lockedFound, 1) << "the found event fires once per door";

    // Unlocking does more than clear the flag: the closed door also starts to open, without a new
    // entry.
    d.door->unlockDoor();
    d.w.Step();
    EXPECT_FALSE(d.door->locked);
    EXPECT_EQ(unlocks, 1);
    d.SettleFrames();
    EXPECT_TRUE(d.door->isDoorOpened()) << "unlocking a closed door opens it";

    // A door locked from the start reports itself found locked.
    Door l(doorMovementType::translate, 2);
    l.door->locked = true;
    l.door->useEventOnDoorFound = true;
    l.door->eventOnLockedDoorFound.AddListener([&] { ++lockedFound; });
    l.w.Step();
    l.Enter(l.Walker("Player"));
    l.w.Step(30);
    // This counter is shared with the first door, which never raised this event, so the 1 comes
    // from the second door alone.
    EXPECT_EQ(lockedFound, 1);
    EXPECT_TRUE(l.door->isDoorClosed());
    l.door->locked = false;  // a lock also holds the automatic close
    l.door->closeAfterTime = true;
    l.door->openDoors();
    l.SettleFrames();
    l.door->lockDoor();
    l.w.Step();
    // 0.1 s is well short of the half second a full slide takes, so the door is caught while still
    // closing.
    l.w.StepSeconds(0.1f);
    EXPECT_TRUE(l.door->isDoorOpening()) << "locking an open door closes it";
}

TEST(DoorSystem, StartsOpenWhenTheSceneSaysSo) {
    Door d(doorMovementType::rotate, 9);
    // Has to be set before the first step, which is when the door puts its parts into their
    // starting pose.
    d.door->doorState = doorCurrentState::opened;
    d.w.Step();
    // Swinging there at 90 degrees a second would cover only 1.8 degrees in one frame, so 90 shows
    // that the leaf was placed open at once.
    EXPECT_NEAR(d.Swing(), 90, 0.01f);
    EXPECT_TRUE(d.door->isDoorOpened());
    d.door->closeDoors();
    d.SettleFrames();
    EXPECT_NEAR(d.Swing(), 0, 0.01f) << "its closed pose is the one it had in the scene";
}

TEST(DoorSystem, AnAnimationDoorClosingWhileItsClipIsStillRunsItBackwardsFromTheEnd) {
    Door d(doorMovementType::animation);
    auto clip = std::make_shared<engine::AnimationClip>("DoorOpen", 1.0f);
    // The clip moves the leaf from 0.5 to 2.5 in one second, 2 units a second. The open end
    // differs from the marker's 1.5, so a leaf resting at 2.5 was moved by the clip.
    clip->AddTransformCurve("Leaf", engine::TransformProperty::Position, {{0, Vector3(0.5f, 1, 0)}, {1, Vector3(2.5f, 1, 0)}});
    auto* anim = d.root->AddComponent<engine::LegacyAnimation>();
    anim->AddClip(clip);
    d.door->animationName = "DoorOpen";
    d.w.Step();
    // The test never assigns mainAnimation; the door has to pick up the component by itself during
    // its first frame.
    ASSERT_EQ(d.door->mainAnimation.Get(), anim) << "the one on the same object";

    d.door->closeDoors();  // from rest: the clip runs from its end to its start
    d.w.Step(5);
    // After 5 frames, 0.1 s, the leaf is 0.2 below the end, at 2.3. The tolerance of 0.05 leaves
    // room for about one frame, which is 0.04 units.
    EXPECT_NEAR(d.Slide(), 2.5f - 2 * 0.1f, 0.05f) << "near the open end, going back";
    d.SettleFrames();
    EXPECT_TRUE(d.door->isDoorClosed());
    EXPECT_NEAR(d.Slide(), 0.5f, 1e-3f);

    // The same clip now runs forwards from its start, which checks that the backward run before it
    // left no reversed playback behind.
    d.door->openDoors();
    d.SettleFrames();
    EXPECT_TRUE(d.door->isDoorOpened());
    EXPECT_NEAR(d.Slide(), 2.5f, 1e-3f);
}
