/*
 * Plays a one-shot "Open" clip and a looping "Wobble" clip on a door and checks the transforms
 * they write. Clips are added to the component first and then started by name; each world step
 * advances their time and applies the pose. Time and speed live in a per-clip state that the tests
 * change directly to turn playback round.
 */
#include <gtest/gtest.h>

#include "World.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/LegacyAnimation.h"

namespace engine {
namespace {

// A door: a child "Leaf" slides 2 units along x over 1 s and swings 90 degrees.
class LegacyAnimationTest : public ::testing::Test {
protected:
    testing::World world{0.0625f};
    GameObject* door = nullptr;
    Transform* leaf = nullptr;
    LegacyAnimation* anim = nullptr;

    void SetUp() override {
        world->AddSubsystem<AnimationSystem>();
        door = world.Create("Door");
        leaf = world.Create("Leaf", door)->transform();
        auto open = std::make_shared<AnimationClip>("Open", 1.0f);
        open->AddTransformCurve("Leaf", TransformProperty::Position, {{0, Vector3(0)}, {1, Vector3(2, 0, 0)}});
        open->AddTransformCurve("Leaf", TransformProperty::Rotation, {{0, Vector3(0)}, {1, Vector3(0, 90, 0)}});
        auto wobble = std::make_shared<AnimationClip>("Wobble", 0.5f, true);
        // The empty path aims the curve at the object that carries the component, so this scales
        // the door itself, whereas "Leaf" names a child.
        wobble->AddTransformCurve("", TransformProperty::Scale, {{0, Vector3(1)}, {0.25f, Vector3(2)}, {0.5f, Vector3(1)}});
        anim = door->AddComponent<LegacyAnimation>();
        anim->AddClip(open);
        anim->AddClip(wobble);
    }
};

TEST_F(LegacyAnimationTest, PlayRunsTheClipToItsEndAndStops) {
    ASSERT_TRUE(anim->Play("Open"));
    EXPECT_TRUE(anim->IsPlaying("Open"));
    world.Step(8);
    EXPECT_FLOAT_EQ(leaf->localPosition().x, 1.0f);
    EXPECT_NEAR(math::Angle(leaf->localRotation(), math::Euler(0, 45, 0)), 0, 1e-3f);
    world.Step(8);
    EXPECT_FLOAT_EQ(leaf->localPosition().x, 2.0f);
    EXPECT_FALSE(anim->IsPlaying("Open"));
    EXPECT_FALSE(anim->isPlaying());
    // Rewinding resets only the clip's time; the leaf stays at x = 2 because nothing writes its
    // pose afterwards.
    EXPECT_FLOAT_EQ((*anim)["Open"]->time, 0) << "a finished clip rewinds";
    world.Step(4);
    EXPECT_FLOAT_EQ(leaf->localPosition().x, 2.0f) << "the last pose stays";
    EXPECT_FLOAT_EQ((*anim)["Open"]->length(), 1.0f);
}

TEST_F(LegacyAnimationTest, NegativeSpeedFromTheEndRunsBackwards) {
    anim->Play("Open");
    world.Step(16);
    AnimationState* s = anim->GetState("Open");
    s->speed = -1;
    // The finished clip is back at time 0, already the end for negative speed, so it must be moved
    // to its length first. Play keeps that time: 4 ticks back give 0.75 s and x = 1.5.
    s->time = s->length();
    anim->Play("Open");
    world.Step(4);
    EXPECT_FLOAT_EQ(leaf->localPosition().x, 1.5f);
    world.Step(12);
    EXPECT_FLOAT_EQ(leaf->localPosition().x, 0.0f);
    EXPECT_FALSE(anim->IsPlaying("Open"));
}

TEST_F(LegacyAnimationTest, CrossFadeBlendsFromThePlayingClip) {
    anim->Play("Open");
    world.Step(8);  // half open, x = 1
    AnimationState* s = anim->GetState("Open");
    s->speed = -1;
    anim->CrossFade("Open", 0.25f);  // already playing: keeps its time, turns round
    EXPECT_TRUE(anim->IsPlaying("Open"));
    // Eight ticks undo the 0.5 s played so far and bring the clip to time 0, where it stops.
    world.Step(8);
    EXPECT_FLOAT_EQ(leaf->localPosition().x, 0.0f);
    EXPECT_FALSE(anim->IsPlaying("Open"));

    anim->CrossFade("Wobble", 0.25f);  // fades in from rest
    // One tick is a quarter of the 0.25 s fade. The clip is at 1.25 by then, so a quarter of its
    // change gives about 1.06, well under the bound.
    world.Step(1);
    float first = door->transform()->localScale().x;
    EXPECT_GT(first, 1.0f);
    EXPECT_LT(first, 1.25f) << "a quarter of the weight on the first frame";
    // Four ticks in total complete the fade just as the clip reaches its peak at 0.25 s.
    world.Step(3);
    EXPECT_FLOAT_EQ(door->transform()->localScale().x, 2.0f) << "full weight at the clip's peak";
    world.StepSeconds(2);
    EXPECT_TRUE(anim->IsPlaying("Wobble")) << "a looping clip keeps playing";
    anim->Stop();
    EXPECT_FALSE(anim->isPlaying());
}

TEST_F(LegacyAnimationTest, UnknownClipIsAnError) {
    EXPECT_FALSE(anim->Play("Close"));
    EXPECT_TRUE(world.log().Contains("LegacyAnimation on 'Door': no clip 'Close'"));
    EXPECT_EQ(anim->GetState("Close"), nullptr);
}

}  // namespace
}  // namespace engine
