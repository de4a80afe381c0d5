/*
 * Exercises audio playback from clip lookup to mixer calls, against a backend that records what it
 * is told. Most tests load a clip through the AudioSystem, play it from an AudioSource, step the
 * world so sounds age, then read the recorded calls and live voices. Time moves only when the
 * world is stepped, so the expected end times are exact to within a few steps. The last test needs
 * no world, since it checks the distance and pan arithmetic directly.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <fstream>

#include "TempFolder.h"
#include "World.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// A world with an audio system over a recording mixer and a resources folder holding
// two clips: a 1 s effect (.wav) and a 4 s music track (.ogg).
class AudioTest : public ::testing::Test {
protected:
    // The two files hold only four bytes each, so the music's length has to be given to the mixer,
    // keyed by the same path string that the lookup yields. The files are written before the audio
    // system is created over their folder.
    AudioTest() {
        const auto root = folder.path / "Resources";
        std::filesystem::create_directories(root / "Audios");
        std::ofstream(root / "Audios" / "按钮音效.wav") << "RIFF";
        std::ofstream(root / "Audios" / "游戏背景音效.ogg") << "OggS";
        auto backend = std::make_unique<RecordingAudioBackend>();
        // The raw pointer is taken before the move below, which leaves the unique_ptr empty; from
        // then on the fixture only borrows the mixer.
        mixer = backend.get();
        mixer->SetClipLength((root / "Audios" / "游戏背景音效.ogg").string(), 4.0f);
        audio = world->AddSubsystem<AudioSystem>(std::move(backend), root);
    }

    testing::World world{0.02f};
    testing::TempFolder folder;
    RecordingAudioBackend* mixer = nullptr;
    AudioSystem* audio = nullptr;
};

TEST_F(AudioTest, ClipsResolveBelowTheResourcesFolder) {
    auto effect = audio->LoadClip("Audios/按钮音效");
    auto music = audio->LoadClip("Audios/游戏背景音效");
    ASSERT_TRUE(effect && music);
    EXPECT_EQ(effect->file, (audio->resourcesRoot() / "Audios/按钮音效.wav").string());
    EXPECT_EQ(effect->name, "按钮音效");
    EXPECT_EQ(music->length(), 4.0f);
    EXPECT_EQ(audio->LoadClip("Audios/missing"), nullptr);
    EXPECT_TRUE(world.log().Errors().empty());  // a lookup alone is not an error

    // Clip names from data never reach outside the folder.
    std::ofstream(folder.path / "secret.wav") << "RIFF";
    EXPECT_EQ(audio->LoadClip("../secret"), nullptr);
    // Joining an absolute path with the filesystem slash operator discards the root, so this needs
    // refusing just as the ".." form does. Names carry no extension, which is why "secret" would
    // otherwise match secret.wav.
    EXPECT_EQ(audio->LoadClip((folder.path / "secret").string()), nullptr);

    // The same file decodes once however many clips name it.
    audio->LoadClip("Audios/按钮音效");
    // Three successful loads name two files, hence 2; the missing and refused names never reach
    // the mixer.
    EXPECT_EQ(mixer->Count("LoadClip"), 2);
}

TEST_F(AudioTest, AClipFoundOnceIsCheckedAgainWhenItsFileChanges) {
    namespace fs = std::filesystem;
    const fs::path clip = audio->resourcesRoot() / "Audios/Kept.wav";
    fs::copy_file(audio->resourcesRoot() / "Audios/按钮音效.wav", clip);
    ASSERT_TRUE(AudioClip::Resolve(audio->resourcesRoot(), "Audios/Kept"));
    // Asking twice puts any remembered answer in place before the file is swapped below.
    ASSERT_EQ(*AudioClip::Resolve(audio->resourcesRoot(), "Audios/Kept"), clip) << "answered again";

    // The file gives way to a link out of the folder: refused, as on the first look.
    std::ofstream(folder.path / "outside.wav") << "RIFF";
    // The old file has to go first, because create_symlink fails when the path already exists.
    fs::remove(clip);
    std::error_code ec;
    fs::create_symlink(folder.path / "outside.wav", clip, ec);
    ASSERT_FALSE(ec) << ec.message();
    EXPECT_FALSE(AudioClip::Resolve(audio->resourcesRoot(), "Audios/Kept"));
    // Gone altogether: nothing found.
    fs::remove(clip);
    // Removing a symlink deletes the link and not its target, so outside.wav still exists while
    // the clip's own path does not.
    EXPECT_FALSE(AudioClip::Resolve(audio->resourcesRoot(), "Audios/Kept"));
}

TEST_F(AudioTest, PlayLoopStopAndPauseDriveTheMixer) {
    auto* source = world.Create("Music")->AddComponent<AudioSource>();
    source->SetClip(audio->LoadClip("Audios/游戏背景音效"));
    source->SetLoop(true);
    source->SetVolume(0.5f);
    source->Play();

    ASSERT_EQ(mixer->Count("Play"), 1);
    auto play = mixer->CallsOf("Play")[0];
    EXPECT_TRUE(play.loop);
    EXPECT_FLOAT_EQ(play.volume, 0.5f);
    EXPECT_TRUE(source->isPlaying());

    world.StepSeconds(5.0f);  // a looping 4 s clip plays on and its time wraps
    EXPECT_TRUE(source->isPlaying());
    // 5 s into a 4 s loop is 1 s. The tolerance covers two steps of 0.02 s.
    EXPECT_NEAR(source->time(), 1.0f, 0.05f);

    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    world.StepSeconds(1.0f);
    // The second spent paused does not advance the playback time.
    EXPECT_NEAR(source->time(), 1.0f, 0.05f);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());

    source->SetVolume(0.25f);
    // The count is 1 although the volume was also set before Play: that earlier value travelled
    // with the Play call, and only a change to a sounding voice is sent separately.
    ASSERT_EQ(mixer->Count("SetVolume"), 1);
    EXPECT_FLOAT_EQ(mixer->CallsOf("SetVolume")[0].volume, 0.25f);

    source->Stop();
    EXPECT_EQ(mixer->Count("Stop"), 1);
    EXPECT_FALSE(source->isPlaying());
    // Stop rewinds to the start, whereas Pause kept the position.
    EXPECT_EQ(source->time(), 0.0f);
    EXPECT_TRUE(mixer->PlayingVoices().empty());

    // Without looping the clip ends by itself.
    source->SetLoop(false);
    source->Play();
    // 3.9 s is just short of the 4 s clip, and the next 0.2 s carries it past the end.
    world.StepSeconds(3.9f);
    EXPECT_TRUE(source->isPlaying());
    world.StepSeconds(0.2f);
    EXPECT_FALSE(source->isPlaying());
    // Still the one explicit Stop from above; a clip that runs out sends no Stop of its own.
    EXPECT_EQ(mixer->Count("Stop"), 1);
}

TEST_F(AudioTest, OneShotsOverlapAndStopWithTheSource) {
    auto* source = world.Create("Sfx")->AddComponent<AudioSource>();
    source->SetVolume(0.8f);
    auto click = audio->LoadClip("Audios/按钮音效");
    source->PlayOneShot(click, 0.5f);
    world.Step(10);
    source->PlayOneShot(click);
    EXPECT_EQ(mixer->PlayingVoices().size(), 2u);
    // The source volume multiplies the one-shot's scale: 0.8 * 0.5 = 0.4. Without a scale the
    // source volume applies unchanged, giving 0.8.
    EXPECT_FLOAT_EQ(mixer->CallsOf("Play")[0].volume, 0.4f);
    EXPECT_FLOAT_EQ(mixer->CallsOf("Play")[1].volume, 0.8f);
    // One-shots count as playing even though the source has no clip set.
    EXPECT_TRUE(source->isPlaying());

    // Ten steps of 0.02 s separate the starts, so the 1 s clips are now 1.1 s and 0.9 s old.
    world.StepSeconds(0.9f);  // the first ends, the second plays on
    EXPECT_EQ(mixer->PlayingVoices().size(), 1u);
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_TRUE(mixer->PlayingVoices().empty());
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, PlayOnAwakeStartsOnEnableAndDeactivationStops) {
    GameObject* prefab = world.Create("Alarm");
    // Deactivated before the component is added, so the clip and loop flag can be set before
    // play-on-awake fires.
    prefab->SetActive(false);
    auto* source = prefab->AddComponent<AudioSource>();
    source->SetClip(audio->LoadClip("Audios/按钮音效"));
    source->SetLoop(true);
    EXPECT_EQ(mixer->Count("Play"), 0);

    prefab->SetActive(true);
    EXPECT_EQ(mixer->Count("Play"), 1);
    EXPECT_TRUE(source->isPlaying());
    prefab->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(mixer->PlayingVoices().empty());

    source->SetPlayOnAwake(false);
    prefab->SetActive(true);
    // The count stays at 1, since enabling the object starts nothing once the flag is off.
    EXPECT_EQ(mixer->Count("Play"), 1);
}

TEST_F(AudioTest, MissingOrBrokenClipLogsItsNameAndPlaysNothing) {
    auto* source = world.Create("Sfx")->AddComponent<AudioSource>();

    // FromFile hands back a clip even when the file does not exist; the failure shows up as a
    // logged error and a source that stays silent.
    auto gone = AudioClip::FromFile((folder.path / "Resources/Audios/gone.wav").string(), "Audios/gone");
    source->SetClip(gone);
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    ASSERT_EQ(world.log().Errors().size(), 1u);
    EXPECT_NE(world.log().Errors()[0].find("Audios/gone"), std::string::npos);
    EXPECT_NE(world.log().Errors()[0].find("no such file"), std::string::npos);

    auto broken = audio->LoadClip("Audios/按钮音效");
    auto copy = AudioClip::FromFile(broken->file + ".bad", "Audios/坏");
    std::ofstream(copy->file) << "junk";
    // This file exists, so the failure comes from decoding and not from the missing-file check
    // above.
    mixer->SetUndecodable(copy->file);
    source->PlayOneShot(copy);
    ASSERT_EQ(world.log().Errors().size(), 2u);
    EXPECT_NE(world.log().Errors()[1].find("Audios/坏"), std::string::npos);

    // With a path but no file, the path is all the error can use to identify the clip.
    auto unnamed = std::make_shared<AudioClip>();
    unnamed->path = "Audios/无文件";
    AudioSource::PlayClipAtPoint(unnamed, Vector3(0));
    ASSERT_EQ(world.log().Errors().size(), 3u);
    EXPECT_NE(world.log().Errors()[2].find("Audios/无文件"), std::string::npos);

    EXPECT_EQ(mixer->Count("Play"), 0);
    source->SetClip(nullptr);
    source->Play();  // no clip at all: silence, and nothing to report
    EXPECT_EQ(world.log().Errors().size(), 3u);
    // A step lets queued destruction finish before checking that the failed PlayClipAtPoint left
    // no temporary object behind.
    world.Step();
    EXPECT_EQ(world->Find("One shot audio"), nullptr);
}

TEST_F(AudioTest, PositionedSoundsFollowTheListener) {
    GameObject* cam = world.Create("Camera");
    cam->AddComponent<AudioListener>();
    auto click = audio->LoadClip("Audios/按钮音效");

    AudioSource::PlayClipAtPoint(click, Vector3(10, 0, 0), 0.5f);  // to the right, 10 m
    ASSERT_EQ(mixer->Count("Play"), 1);
    auto play = mixer->CallsOf("Play")[0];
    // At 10 m the gain is 1/10, times the requested volume: 0.1 * 0.5 = 0.05.
    EXPECT_FLOAT_EQ(play.volume, 0.05f);
    EXPECT_FLOAT_EQ(play.pan, 1.0f);
    // The mixer is told the pan may move, so it never streams such a voice unpanned.
    EXPECT_TRUE(mixer->Voice(play.voice)->positioned);
    EXPECT_NE(world->Find("One shot audio"), nullptr);

    // Turning the listener around puts the sound on its left.
    cam->transform()->SetRotation(math::Euler(0, 180, 0));
    // The new pan is worked out during the step and sent to the voice already playing, so it
    // appears as SetPan and not as another Play.
    world.Step();
    auto pans = mixer->CallsOf("SetPan");
    ASSERT_FALSE(pans.empty());
    EXPECT_NEAR(pans.back().pan, -1.0f, 1e-5f);

    world.StepSeconds(1.1f);  // the temporary object goes with its sound
    EXPECT_EQ(world->Find("One shot audio"), nullptr);

    // A 2D source ignores position entirely.
    GameObject* far = world.Create("Far");
    far->transform()->SetPosition(Vector3(0, 0, 100));
    // A new source is 2D by default. Were it positioned, 100 m would cut its gain to 0.01.
    auto* flat = far->AddComponent<AudioSource>();
    flat->PlayOneShot(click);
    EXPECT_FLOAT_EQ(mixer->CallsOf("Play").back().volume, 1.0f);
    EXPECT_FLOAT_EQ(mixer->CallsOf("Play").back().pan, 0.0f);
    EXPECT_FALSE(mixer->Voice(mixer->CallsOf("Play").back().voice)->positioned);
}

// Gain is the minimum distance over the actual distance, which is first clamped to the range 1 to
// 500. Pan is the sideways share of the direction, from -1 at left to 1 at right. For (3, 0, 3)
// the distance is sqrt(18), about 4.243, so the gain is about 0.236 and the pan 3 / 4.243, about
// 0.707.
TEST(AudioSpatialize, RolloffPanAndBlend) {
    const Quaternion facingZ = math::Euler(0, 0, 0);
    struct Case {
        Vector3 source;
        // Mixes from plain stereo at 0 (gain 1, pan 0) to fully positioned at 1. For (4, 0, 0) at
        // 0.5, the gain is halfway between 1 and 0.25, which is 0.625, and the pan is half of 1.
        float blend;
        float gain;
        float pan;
    } cases[] = {
        {{0, 0, 0.5f}, 1, 1.0f, 0.0f},   // inside minDistance
        {{0, 0, 4}, 1, 0.25f, 0.0f},     // ahead
        {{0, 0, -2}, 1, 0.5f, 0.0f},     // behind: centred
        {{-2, 0, 0}, 1, 0.5f, -1.0f},    // left
        {{3, 0, 3}, 1, 1 / std::sqrt(18.0f), std::sqrt(0.5f)},
        {{0, 0, 1000}, 1, 1 / 500.0f, 0.0f},  // flat beyond maxDistance
        {{4, 0, 0}, 0.5f, 0.625f, 0.5f},      // half blended with plain stereo
        {{4, 0, 0}, 0, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SpatialMix m = AudioSystem::Spatialize(c.source, Vector3(0), facingZ, c.blend, 1, 500);
        EXPECT_NEAR(m.gain, c.gain, 1e-5f) << c.source.x << "," << c.source.z;
        EXPECT_NEAR(m.pan, c.pan, 1e-5f) << c.source.x << "," << c.source.z;
    }
}

}  // namespace
}  // namespace engine
