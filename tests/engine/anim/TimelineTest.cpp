/*
 * Drives a two-second timeline through a PlayableDirector and checks what its camera, transform
 * and activation tracks do to the scene. The director finds scene objects through bindings keyed
 * by track name and shot references keyed by an id, so both are set before it runs. The time
 * advances with world steps while playing, or is set by hand and applied with Evaluate. Camera
 * shots override the brain's choice by priority until the director stops.
 */
#include <gtest/gtest.h>

#include "World.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/CameraBrain.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/anim/VirtualCamera.h"
#include "engine/core/Camera.h"

namespace engine {
namespace {

// A 2 s cinematic: a shot of the current camera then a wide shot, a prop sliding 10
// units along x, and a flash object shown from 0.5 s to 1.5 s.
class TimelineTest : public ::testing::Test {
protected:
    testing::World world{0.0625f};
    GameObject* cameraObject = nullptr;
    CameraBrain* brain = nullptr;
    VirtualCamera* follow = nullptr;
    VirtualCamera* closeUp = nullptr;
    VirtualCamera* wide = nullptr;
    GameObject* prop = nullptr;
    GameObject* flash = nullptr;
    PlayableDirector* director = nullptr;

    VirtualCamera* MakeCam(const char* name, Vector3 at, int priority) {
        GameObject* go = world.Create(name);
        go->transform()->SetPosition(at);
        auto* v = go->AddComponent<VirtualCamera>();
        v->priority = priority;
        return v;
    }

    void SetUp() override {
        world->AddSubsystem<AnimationSystem>();
        cameraObject = world.Create("Main Camera");
        cameraObject->tag = "MainCamera";
        cameraObject->AddComponent<Camera>();
        brain = cameraObject->AddComponent<CameraBrain>();
        // With cuts the camera stands at the new shot after one step, so its position can be
        // compared directly.
        brain->defaultBlend.style = CameraBlendStyle::Cut;
        // Only this camera has a priority above zero; the other two can beat it only while a shot
        // of the timeline shows them.
        follow = MakeCam("Follow", {0, 0, -5}, 10);
        closeUp = MakeCam("CloseUp", {1, 1, 1}, 0);
        wide = MakeCam("Wide", {0, 20, 0}, 0);
        prop = world.Create("Prop");
        flash = world.Create("Flash");
        flash->SetActive(false);

        auto timeline = std::make_shared<TimelineAsset>();
        auto& cams = timeline->AddTrack("Cinemachine Track", TimelineTrackType::Camera);
        // The last argument is the key that SetReferenceValue fills in. The name before it is a
        // label and does not choose the camera: this shot shows CloseUp.
        timeline->AddShot(cams, 0, 1, "当前相机", "shot-1");
        timeline->AddShot(cams, 1, 1, "Wide", "shot-2");
        auto& move = timeline->AddTrack("Prop Track", TimelineTrackType::Transform);
        // The prop moves 5 units per second, so its expected x in the tests is five times the
        // timeline's time.
        move.curves.push_back(TransformCurve{"", TransformProperty::Position, {{0, Vector3(0)}, {2, Vector3(10, 0, 0)}}});
        auto& act = timeline->AddTrack("Flash Track", TimelineTrackType::Activation);
        act.clips.push_back(TimelineClip{0.5f, 1.0f, "Active", ""});
        act.postPlaybackState = ActivationPostPlayback::Revert;

        director = world.Create("Cinematic")->AddComponent<PlayableDirector>();
        director->playableAsset = timeline;
        director->SetReferenceValue("shot-1", closeUp->gameObject());
        director->SetReferenceValue("shot-2", wide->gameObject());
        director->SetGenericBinding("Prop Track", prop);
        director->SetGenericBinding("Flash Track", flash);
    }

    Vector3 CameraAt() const { return cameraObject->transform()->position(); }
    float PropX() const { return prop->transform()->position().x; }
};

TEST_F(TimelineTest, EvaluatingAtATimePlacesEveryTrackThere) {
    EXPECT_DOUBLE_EQ(director->duration(), 2.0);
    struct Expect {
        double time;
        float x;
        bool flashOn;
        VirtualCamera* shot;
    };
    // The times jump back and forth, so a result that depended on the previous evaluation would
    // show up as a wrong pose, flash or shot.
    for (const Expect& e : {Expect{1.25, 6.25f, true, wide}, Expect{0.25, 1.25f, false, closeUp},
                            Expect{0.75, 3.75f, true, closeUp}, Expect{1.75, 8.75f, false, wide}}) {
        SCOPED_TRACE(e.time);
        director->SetTime(e.time);
        director->Evaluate();
        EXPECT_FLOAT_EQ(PropX(), e.x);
        EXPECT_EQ(flash->activeSelf(), e.flashOn);
        EXPECT_EQ(brain->ActiveVirtualCamera(), e.shot);
        // The shot is already chosen after Evaluate, but the camera object moves only when the
        // world steps. The director is paused, so this step leaves its time alone.
        world.Step();  // the brain places the camera after LateUpdate
        EXPECT_EQ(CameraAt(), e.shot->transform()->position());
        EXPECT_EQ(director->state(), PlayState::Paused) << "evaluating does not play";
        EXPECT_DOUBLE_EQ(director->time(), e.time);
    }
    director->Stop();
    EXPECT_FALSE(flash->activeSelf()) << "activation reverts when stopped";
    world.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), follow) << "the shot is given back";
}

TEST_F(TimelineTest, PausingHoldsTimeAndSettingTimeBackRewinds) {
    director->Play();
    EXPECT_EQ(director->state(), PlayState::Playing);
    world.Step(8);
    EXPECT_DOUBLE_EQ(director->time(), 0.5);
    EXPECT_FLOAT_EQ(PropX(), 2.5f);
    director->Pause();
    world.Step(8);
    EXPECT_DOUBLE_EQ(director->time(), 0.5);
    EXPECT_FLOAT_EQ(PropX(), 2.5f);
    EXPECT_EQ(brain->ActiveVirtualCamera(), closeUp) << "a paused timeline keeps its shot";
    director->Resume();
    // 12 ticks add 0.75 s to the held 0.5 s, which lands in the second shot.
    world.Step(12);
    EXPECT_DOUBLE_EQ(director->time(), 1.25);
    EXPECT_EQ(CameraAt(), wide->transform()->position());

    // Run backwards to the start, a frame's worth at a time, as a rewind routine does.
    director->Pause();
    int frames = 0;
    while (true) {
        world.Step();
        ++frames;
        // Each pass takes off 0.125 s, so ten passes bring 1.25 s to exactly 0, which is not below
        // zero. The eleventh gives -0.125 and ends the loop, which therefore relies on SetTime
        // keeping a negative value.
        director->SetTime(director->time() - 2 * world.dt);
        if (director->time() < 0) {
            director->SetTime(0);
            director->Evaluate();
            break;
        }
        director->Evaluate();
    }
    EXPECT_EQ(frames, 11) << "1.25 s at two frames per frame, then one clamped step";
    EXPECT_FLOAT_EQ(PropX(), 0);
    // The flash begins at 0.5 s, so going back to 0 must hide it again.
    EXPECT_FALSE(flash->activeSelf());
    world.Step();
    EXPECT_EQ(CameraAt(), closeUp->transform()->position());
}

TEST_F(TimelineTest, ShotReboundToAnotherCameraShowsThatCamera) {
    // What the death cinematic does: the "current camera" shot starts from the live camera.
    ASSERT_EQ(brain->ActiveVirtualCamera(), follow);
    // The shot is found by its label, but the reference is replaced under its exposed name, the
    // key the director looks up. The asset itself stays unchanged.
    for (auto& track : director->playableAsset->tracks) {
        if (track.type != TimelineTrackType::Camera || track.clips.empty()) continue;
        const TimelineClip& first = track.clips.front();
        if (first.displayName == "当前相机")
            director->SetReferenceValue(first.exposedName, brain->ActiveVirtualCamera()->gameObject());
    }
    director->Play();
    world.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), follow);
    EXPECT_EQ(CameraAt(), Vector3(0, 0, -5));
    VirtualCamera* other = MakeCam("Other", {7, 7, 7}, 0);
    // The second shot is rebound while the timeline plays and before that shot begins. Its camera
    // has priority 0, so only the shot can make it live.
    director->SetReferenceValue("shot-2", other->gameObject());
    // With the earlier tick this makes 21 ticks, or 1.3125 s, past the cut at 1 s.
    world.Step(20);
    EXPECT_EQ(brain->ActiveVirtualCamera(), other);
    EXPECT_EQ(CameraAt(), Vector3(7, 7, 7));
}

TEST_F(TimelineTest, WrapModesAtTheEnd) {
    int stops = 0;
    director->stopped.AddListener([&](PlayableDirector*) { ++stops; });

    director->extrapolationMode = DirectorWrapMode::None;
    director->Play();
    // The timeline ends at 2 s, so the last 0.5 s shows that the director stays stopped and raises
    // the event just once.
    world.StepSeconds(2.5f);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(director->state(), PlayState::Paused);
    EXPECT_DOUBLE_EQ(director->time(), 0);
    EXPECT_FLOAT_EQ(PropX(), 10) << "the last frame was shown before stopping";
    EXPECT_EQ(brain->ActiveVirtualCamera(), follow);

    director->extrapolationMode = DirectorWrapMode::Hold;
    director->Play();
    world.StepSeconds(3);
    EXPECT_EQ(director->state(), PlayState::Playing);
    // Hold pins the time at the duration and keeps playing, so the last shot stays live until
    // Stop, which raises the event a second time.
    EXPECT_DOUBLE_EQ(director->time(), 2);
    EXPECT_EQ(brain->ActiveVirtualCamera(), wide);
    director->Stop();
    EXPECT_EQ(stops, 2);

    director->extrapolationMode = DirectorWrapMode::Loop;
    director->Play();
    world.StepSeconds(2.5f);
    // 2.5 s wraps round the 2 s length to 0.5 s, and the prop follows to x = 2.5.
    EXPECT_DOUBLE_EQ(director->time(), 0.5);
    EXPECT_FLOAT_EQ(PropX(), 2.5f);
}

TEST_F(TimelineTest, PlaysInGameTime) {
    director->Play();
    world->time.timeScale = 0.5f;
    // At half speed 16 ticks of 1/16 s count as 0.5 s. Unscaled, 8 ticks add another 0.5 s even
    // though timeScale is still one half.
    world.Step(16);
    EXPECT_DOUBLE_EQ(director->time(), 0.5);
    director->timeUpdateMode = DirectorUpdateMode::UnscaledGameTime;
    world.Step(8);
    EXPECT_DOUBLE_EQ(director->time(), 1.0);
}

TEST_F(TimelineTest, PlayOnAwakeStartsOnTheFirstFrame) {
    GameObject* go = world.Create("Intro");
    auto* intro = go->AddComponent<PlayableDirector>();
    // Both directors share one asset but hold their own bindings, so this one needs the prop bound
    // again.
    intro->playableAsset = director->playableAsset;
    intro->playOnAwake = true;
    intro->initialTime = 1.5;
    intro->SetGenericBinding("Prop Track", prop);
    // Adding the component does not start it yet, which leaves room to set the fields above before
    // the first step.
    EXPECT_EQ(intro->state(), PlayState::Paused);
    world.Step();
    EXPECT_EQ(intro->state(), PlayState::Playing);
    EXPECT_DOUBLE_EQ(intro->time(), 1.5) << "the first frame shows the start time";
    EXPECT_FLOAT_EQ(PropX(), 7.5f);
    // Time begins to run on the second step: 1.5 + 0.0625 = 1.5625.
    world.Step();
    EXPECT_DOUBLE_EQ(intro->time(), 1.5625);
}

TEST_F(TimelineTest, PlayWithoutAnAssetIsAnError) {
    auto* empty = world.Create("Empty")->AddComponent<PlayableDirector>();
    // Without an asset Play leaves the director paused and logs an error that names its object.
    empty->Play();
    EXPECT_EQ(empty->state(), PlayState::Paused);
    EXPECT_TRUE(world.log().Contains("PlayableDirector on 'Empty': Play with no timeline asset"));
}

}  // namespace
}  // namespace engine
