/*
 * Checks when coroutines started on a component resume, how they end, and how they nest. The small
 * routines report through pointers to a test's locals or a component's fields, and the tests
 * compare those values after stepping a world by a known number of frames. StartCoroutine runs a
 * body at once up to its first wait, so effects before that wait show without a step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "World.h"

using namespace engine;

namespace {

// Marks LateUpdate in the journal, giving routine entries in the same vector a fixed point in the
// frame to be ordered against.
class Host : public Component {
public:
    std::vector<std::string>* journal = nullptr;
    void LateUpdate() override {
        if (journal) journal->push_back("LateUpdate");
    }
};

// The frame number is written through the pointer only after the wait, so the target must still
// exist then.
Routine WaitThenMark(float seconds, bool realtime, int64_t* doneFrame) {
    if (realtime) co_await WaitForSecondsRealtime{seconds};
    else co_await WaitForSeconds{seconds};
    *doneFrame = Time::frameCount();
}

TEST(Routines, ScaledWaitsStretchWithTimeScaleAndRealtimeWaitsDoNot) {
    struct Case {
        bool realtime;
        float timeScale;
        int expectedFrames;  // frames of 0.02 s after the starting one
    };
    // One second at 0.02 s per frame is 50 frames. A scale of 0.2 leaves 0.004 s of game time per
    // frame, hence 250, while the realtime waits stay at 50 even with game time stopped.
    const Case cases[] = {{false, 1.0f, 50}, {false, 0.2f, 250}, {true, 0.2f, 50}, {true, 0.0f, 50}};
    for (const Case& c : cases) {
        engine::testing::World w(0.02f);
        auto* h = w.Create()->AddComponent<Host>();
        w.Step();
        w->time.timeScale = c.timeScale;
        int64_t done = -1;
        int64_t startFrame = Time::frameCount();
        h->StartCoroutine(WaitThenMark(1.0f, c.realtime, &done));
        // Stops one frame short to prove the wait has not ended early; the single step after it
        // must then finish the wait exactly.
        w.Step(c.expectedFrames - 1);
        EXPECT_EQ(done, -1) << "realtime=" << c.realtime << " scale=" << c.timeScale;
        w.Step();
        EXPECT_EQ(done, startFrame + c.expectedFrames) << "realtime=" << c.realtime << " scale=" << c.timeScale;
    }
}

Routine Journal(std::vector<std::string>* j) {
    j->push_back("start");
    co_await NextFrame{};
    j->push_back("next");
    co_await EndOfFrame{};
    j->push_back("end");
    co_await WaitForFixedUpdate{};
    j->push_back("fixed");
}

TEST(Routines, EachWaitResumesInItsPhaseOfTheFrame) {
    std::vector<std::string> j;
    engine::testing::World w;
    auto* h = w.Create()->AddComponent<Host>();
    h->journal = &j;
    w.Step();
    // Drops the LateUpdate entry of the warm-up frame, so the journal starts with the routine's
    // own first line.
    j.clear();
    h->StartCoroutine(Journal(&j));
    EXPECT_EQ(j, std::vector<std::string>{"start"}) << "a routine runs at once up to its first wait";
    w.Step();
    // Next frame: resumed after Update, then its end-of-frame wait comes after LateUpdate.
    EXPECT_EQ(j, (std::vector<std::string>{"start", "next", "LateUpdate", "end"}));
    w.Step();
    // The fixed-step wait began at the end of the previous frame, after that frame's fixed step,
    // so it resumes in this one, ahead of LateUpdate.
    EXPECT_EQ(j, (std::vector<std::string>{"start", "next", "LateUpdate", "end", "fixed", "LateUpdate"}));
}

// Counts once on starting and once per resumed frame, so after k frames the value is k + 1. It has
// no end of its own and runs until stopped.
Routine Counter(int* n) {
    for (;;) {
        ++*n;
        co_await NextFrame{};
    }
}

TEST(Routines, StopByHandleStopAllDeactivationAndDestruction) {
    engine::testing::World w;
    auto* go = w.Create();
    auto* h = go->AddComponent<Host>();
    int a = 0, b = 0;
    RoutineHandle ha = h->StartCoroutine(Counter(&a));
    h->StartCoroutine(Counter(&b));
    w.Step(2);
    // One count at the start plus two frames gives 3. Stopping by handle freezes a there, while b
    // goes on to 5 after four frames.
    EXPECT_EQ(a, 3);
    h->StopCoroutine(ha);
    w.Step(2);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 5);

    go->SetActive(false);
    w.Step(2);
    EXPECT_EQ(b, 5) << "deactivating the object stops its routines";
    go->SetActive(true);
    w.Step(2);
    EXPECT_EQ(b, 5) << "and they do not come back";
    EXPECT_EQ(w->RunningRoutineCount(), 0u);

    h->StartCoroutine(Counter(&a));
    h->StartCoroutine(Counter(&b));
    h->StopAllCoroutines();
    EXPECT_EQ(w->RunningRoutineCount(), 0u);

    // Destruction takes effect during the step, and the routine has to disappear along with its
    // host.
    h->StartCoroutine(Counter(&a));
    w->Destroy(go);
    w.Step();
    EXPECT_EQ(w->RunningRoutineCount(), 0u);
}

TEST(Routines, StartingOnAnInactiveObjectIsRefused) {
    engine::testing::World w;
    auto* go = w.Create();
    auto* h = go->AddComponent<Host>();
    go->SetActive(false);
    int n = 0;
    // The returned handle converts to false, and n staying 0 shows that the body did not run even
    // up to its first wait.
    EXPECT_FALSE(h->StartCoroutine(Counter(&n)));
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(w.log().Contains("inactive"));
}

Routine Inner(std::vector<std::string>* j, float s) {
    j->push_back("inner-begin");
    co_await WaitForSeconds{s};
    j->push_back("inner-end");
}

// Awaiting another routine suspends this one until the inner one finishes. The second inner wait
// lasts zero seconds, to show that it still gives up the current frame.
Routine Outer(std::vector<std::string>* j) {
    j->push_back("outer-begin");
    co_await Inner(j, 0.1f);
    j->push_back("outer-after-inner");
    co_await Inner(j, 0.0f);
    j->push_back("outer-end");
}

TEST(Routines, NestedRoutineResumesItsCallerWhenItFinishes) {
    std::vector<std::string> j;
    engine::testing::World w(0.05f);
    auto* h = w.Create()->AddComponent<Host>();
    h->StartCoroutine(Outer(&j));
    EXPECT_EQ(j, (std::vector<std::string>{"outer-begin", "inner-begin"}));
    w.Step(1);
    EXPECT_EQ(j.size(), 2u);
    w.Step(1);
    // The 0.1 s wait takes two frames of 0.05 s. In the second, the inner routine ends, the outer
    // one continues, and the next inner one begins, all within the same step.
    EXPECT_EQ(j, (std::vector<std::string>{"outer-begin", "inner-begin", "inner-end", "outer-after-inner",
                                           "inner-begin"}));
    w.Step(1);
    EXPECT_EQ(j.back(), "outer-end");
    EXPECT_EQ(w->RunningRoutineCount(), 0u);
}

// The stop request comes while the body is running, so the code carries on to the next co_await
// and is not resumed from there; the second increment is not reached.
Routine SelfStopping(Host* h, int* n) {
    ++*n;
    h->StopAllCoroutines();
    co_await NextFrame{};
    ++*n;
}

// The wait comes first so that the exception is raised while the world is stepping rather than
// inside StartCoroutine.
Routine Throwing() {
    co_await NextFrame{};
    throw std::runtime_error("boom");
}

TEST(Routines, ARoutineMayStopItselfAndAThrowIsLoggedNotFatal) {
    engine::testing::World w;
    auto* h = w.Create("host")->AddComponent<Host>();
    int n = 0;
    h->StartCoroutine(SelfStopping(h, &n));
    w.Step(2);
    EXPECT_EQ(n, 1);
    h->StartCoroutine(Throwing());
    w.Step(2);
    EXPECT_TRUE(w.log().Contains("boom"));
    EXPECT_EQ(w->RunningRoutineCount(), 0u);
}

TEST(Routines, WaitUntilAndWaitWhileCheckEachLaterFrame) {
    engine::testing::World w;
    auto* h = w.Create()->AddComponent<Host>();
    bool flag = false;
    int stage = 0;
    // The pointers are passed as parameters because a coroutine copies those into its own frame.
    // Captures would stay in the lambda object, which the routine does not keep alive.
    auto body = [](bool* f, int* s) -> Routine {
        co_await WaitUntil{[f] { return *f; }};
        *s = 1;
        co_await WaitWhile{[f] { return *f; }};
        *s = 2;
    };
    h->StartCoroutine(body(&flag, &stage));
    w.Step(3);
    EXPECT_EQ(stage, 0);
    flag = true;
    w.Step();
    EXPECT_EQ(stage, 1);
    // The flag is still true, so WaitWhile holds the routine at stage 1 until it is cleared.
    w.Step(2);
    EXPECT_EQ(stage, 1);
    flag = false;
    w.Step();
    EXPECT_EQ(stage, 2);
}

}  // namespace

namespace {

enum class From { FixedUpdate, Start, Update, LateUpdate };
enum class Awaits { EndOfFrame, FixedStep, NextFrame };

Routine AwaitOnce(Awaits what, int64_t* resumedFrame) {
    if (what == Awaits::EndOfFrame) co_await EndOfFrame{};
    else if (what == Awaits::FixedStep) co_await WaitForFixedUpdate{};
    else co_await NextFrame{};
    *resumedFrame = Time::frameCount();
}

// Starts one routine from the chosen callback on its first call.
class Starter : public Component {
public:
    From from = From::Update;
    Awaits what = Awaits::NextFrame;
    // A value of -1 means not yet: Begin uses it to start only once, and the test uses it to see
    // that the callback ran.
    int64_t startedFrame = -1, resumedFrame = -1;
    void FixedUpdate() override { Begin(From::FixedUpdate); }
    void Start() override { Begin(From::Start); }
    void Update() override { Begin(From::Update); }
    void LateUpdate() override { Begin(From::LateUpdate); }

private:
    void Begin(From at) {
        if (at != from || startedFrame >= 0) return;
        startedFrame = Time::frameCount();
        // The routine gets a pointer into this component, so the component must live until the
        // wait resumes.
        StartCoroutine(AwaitOnce(what, &resumedFrame));
    }
};

}  // namespace

// The table follows the order within a frame: fixed step, Start, Update, LateUpdate, end of frame.
// A wait for a step still ahead ends in the same frame, and one for a step already passed ends a
// frame later. NextFrame takes a full frame even from FixedUpdate, although Update is still to
// come.
TEST(Routines, AWaitBegunEarlierInAFrameResumesInThatFrameWhenItsStepIsStillAhead) {
    struct Case {
        From from;
        Awaits what;
        int framesLater;  // 0: the same frame
    };
    const Case cases[] = {
        {From::FixedUpdate, Awaits::EndOfFrame, 0}, {From::Start, Awaits::EndOfFrame, 0},
        {From::Update, Awaits::EndOfFrame, 0},      {From::LateUpdate, Awaits::EndOfFrame, 0},
        {From::FixedUpdate, Awaits::FixedStep, 0},  {From::Start, Awaits::FixedStep, 1},
        {From::Update, Awaits::FixedStep, 1},       {From::LateUpdate, Awaits::FixedStep, 1},
        {From::FixedUpdate, Awaits::NextFrame, 1},  {From::Update, Awaits::NextFrame, 1},
        {From::LateUpdate, Awaits::NextFrame, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "from " << int(c.from) << ", awaiting " << int(c.what));
        engine::testing::World w(0.02f);
        auto* host = w.Create()->AddComponent<Starter>();
        host->from = c.from;
        host->what = c.what;
        w.Step(3);
        // Without this check, a routine that was never started would leave both fields at -1, and
        // their difference of 0 would pass as a same-frame resume.
        ASSERT_GE(host->startedFrame, 0);
        EXPECT_EQ(host->resumedFrame - host->startedFrame, c.framesLater);
    }
}
