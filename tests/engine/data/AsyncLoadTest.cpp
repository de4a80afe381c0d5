// Loading over several frames: progress, activation, persistent objects.
#include <gtest/gtest.h>

#include "DataTestKit.h"

namespace datatest {
namespace {

class AsyncLoadTest : public DataTest {};

TEST_F(AsyncLoadTest, ProgressRisesOverFramesBeforeTheSceneAppears) {
    ASSERT_TRUE(scenes->LoadScene("Second"));
    std::vector<std::string> loadedNames;
    // Added after the first load, so the list holds only what the asynchronous load reports.
    scenes->onSceneLoaded.AddListener([&](const Scene& s) { loadedNames.push_back(s.name); });
    // Lets the level clock run to about three seconds; the check at the end that it is near zero
    // then shows that activation reset it.
    world.StepSeconds(3);
    auto op = scenes->LoadSceneAsync("Persistent");
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->sceneName(), "Persistent");
    EXPECT_FLOAT_EQ(op->progress(), 0);
    std::vector<float> seen;
    int frames = 0;
    // The frame limit keeps a load that never finishes from hanging the test.
    while (!op->isDone() && frames < 10) {
        // Recorded before each step, so the first entry is the progress before any frame has run.
        seen.push_back(op->progress());
        EXPECT_EQ(Find("Services"), nullptr) << "not before activation";
        EXPECT_NE(Find("Plain"), nullptr) << "the old scene stays until then";
        world.Step();
        ++frames;
    }
    ASSERT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_FLOAT_EQ(op->progress(), 1);
    // Seen below 1 and rising on at least two frames.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_LT(seen[0], seen[1]);
    EXPECT_LT(seen[1], seen[2]);
    EXPECT_LT(seen.back(), 1);
    EXPECT_NE(Find("Services"), nullptr);
    EXPECT_EQ(Find("Plain"), nullptr);
    EXPECT_EQ(scenes->GetActiveScene().name, "Persistent");
    EXPECT_EQ(loadedNames, (std::vector<std::string>{"Persistent"}));
    EXPECT_LT(Time::timeSinceLevelLoad(), 0.05f);
}

TEST_F(AsyncLoadTest, ActivationWaitsWhileNotAllowed) {
    auto op = scenes->LoadSceneAsync(1);
    ASSERT_NE(op, nullptr);
    // Set before the first step, so the load cannot activate before it is held back.
    op->allowSceneActivation = false;
    int completed = 0;
    op->completed.AddListener([&] { ++completed; });
    // Far more frames than the load needs: progress stops at 0.9 and waits there for permission.
    world.Step(20);
    EXPECT_FALSE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_EQ(Find("Plain"), nullptr);
    op->allowSceneActivation = true;
    world.Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_NE(Find("Plain"), nullptr);
    // One completion call, although the operation waited at 0.9 for many frames.
    EXPECT_EQ(completed, 1);
}

TEST_F(AsyncLoadTest, PersistentObjectsSurviveAndASecondSingletonRemovesItself) {
    ASSERT_TRUE(scenes->LoadScene("Persistent"));
    // The first load is synchronous, so Awake has already set the instance.
    Keeper* first = Keeper::Instance();
    ASSERT_NE(first, nullptr);
    GameObject* services = first->gameObject();
    EXPECT_TRUE(services->IsPersistent());
    EXPECT_NE(Find("Level Stuff"), nullptr);

    // The same scene again brings a second copy of the singleton.
    auto op = scenes->LoadSceneAsync("Persistent");
    world.Step(4);
    ASSERT_TRUE(op->isDone());
    // The second copy finds the slot taken, destroys its own object and leaves the first in place.
    EXPECT_EQ(Keeper::Instance(), first);
    EXPECT_EQ(world->FindObjectsOfType<Keeper>().size(), 1u);
    EXPECT_EQ(world->FindGameObjectsWithTag("Untagged").size(), 3u);  // services, its child, the new level stuff
    EXPECT_NE(Find("Services/Service Child"), nullptr);

    // Another scene: the persistent tree stays, everything else goes.
    op = scenes->LoadSceneAsync("Second");
    world.Step(4);
    ASSERT_TRUE(op->isDone());
    EXPECT_EQ(Keeper::Instance(), first);
    EXPECT_EQ(Find("Level Stuff"), nullptr);
    EXPECT_NE(Find("Plain"), nullptr);
    EXPECT_TRUE(world.log().Errors().empty());
}

TEST_F(AsyncLoadTest, LoadsQueuedTogetherActivateInOrder) {
    auto a = scenes->LoadSceneAsync("Second");
    // False makes this load additive: it joins "Second" instead of replacing it, and "Second"
    // stays the active scene.
    auto b = scenes->LoadSceneAsync("Persistent", false);
    world.Step(6);
    ASSERT_TRUE(a->isDone());
    ASSERT_TRUE(b->isDone());
    EXPECT_EQ(scenes->GetActiveScene().name, "Second");
    EXPECT_EQ(scenes->LoadedScenes().size(), 2u);
    EXPECT_NE(Find("Plain"), nullptr);
    EXPECT_NE(Find("Level Stuff"), nullptr);
}

// Uses the "errors" fixture, which holds a scene that loads and one that does not.
class AsyncFailureTest : public DataTest {
protected:
    AsyncFailureTest() : DataTest("errors") {}
};

TEST_F(AsyncFailureTest, ABrokenSceneFailsOnItsFrameAndKeepsTheOldOne) {
    // Gives the failing load a scene to leave untouched.
    ASSERT_TRUE(scenes->LoadScene("Keep"));
    auto op = scenes->LoadSceneAsync("Broken");
    ASSERT_NE(op, nullptr);
    world.Step(5);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    // Fatal, because the next line reads the first error.
    ASSERT_FALSE(op->errors().empty());
    EXPECT_NE(op->errors()[0].ToString().find("Test.Door.lable"), std::string::npos) << op->errors()[0].ToString();
    EXPECT_NE(Find("Kept"), nullptr);
    EXPECT_EQ(scenes->GetActiveScene().name, "Keep");
    EXPECT_TRUE(world.log().Contains("unknown field 'lable'"));
}

}  // namespace
}  // namespace datatest
