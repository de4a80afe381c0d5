// The music manager over a recording mixer: the effect pool, the clip cache, the saved
// volumes and the music source.
#include "game/Audios/MusicManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "TempFolder.h"
#include "World.h"
#include "game/Audios/AudioClips.h"
#include "game/Audios/ClipNameCheck.h"
#include "game/Audios/SimpleAudio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Prefs.h"

namespace VantorGame::Audios {
namespace {

// Runs the manager on a real audio system whose backend only records calls. The .ogg files hold
// plain text, so clip lengths come from the mixer: 1 s unless a test sets another.
class Music : public ::testing::Test {
protected:
    Music() {
        for (const char* name : {"a", "b", "song", "other song"}) {
            std::filesystem::create_directories(resources.path / "Audios");
            std::ofstream(resources.path / "Audios" / (std::string(name) + ".ogg")) << "ogg";
        }
        auto backend = std::make_unique<engine::RecordingAudioBackend>();
        // The audio system takes ownership on the next line, so the raw pointer is taken first. It
        // stays usable as long as the world keeps that system.
        mixer = backend.get();
        world->AddSubsystem<engine::AudioSystem>(std::move(backend), resources.path);
    }

    /// Every source on the manager's object but the music source.
    std::vector<engine::AudioSource*> EffectSources(MusicManager* m) {
        // Sources already marked for destruction can still be listed on the object, so they are
        // left out of the count.
        std::vector<engine::AudioSource*> out;
        for (auto* s : m->gameObject()->GetComponents<engine::AudioSource>())
            if (s != m->musicAudioSource.Get() && !s->IsDestroying()) out.push_back(s);
        return out;
    }
    // The full path by which the mixer knows a clip, used both to set a clip's length and to
    // compare a voice's file.
    std::string File(const char* name) { return (resources.path / "Audios" / (std::string(name) + ".ogg")).string(); }

    // Members are destroyed in reverse order, so the world goes before the folders it uses.
    engine::testing::ScopedDataDir data;
    engine::testing::TempFolder resources;
    engine::testing::World world{0.02f};
    engine::RecordingAudioBackend* mixer = nullptr;
};

TEST_F(Music, SixOverlappingEffectsGrowThePoolThatShrinksBackToFive) {
    auto* m = MusicManager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->gameObject()->name, "MusicManager");
    mixer->SetClipLength(File("a"), 0.5f);
    int finished = 0;
    // No frame runs between the calls, so no source becomes idle and each effect needs its own.
    // The sixth takes the pool past the five it keeps.
    for (int i = 0; i < 6; ++i) m->PlaySound("Audios/a", [&finished] { ++finished; });
    EXPECT_EQ(EffectSources(m).size(), 6u);
    EXPECT_EQ(m->usedSoundAudioSourceList.size(), 6u);
    EXPECT_EQ(mixer->PlayingVoices().size(), 6u);
    // The clip lasts 0.5 s: after 0.3 s all six still play, and after 0.7 s all are done.
    world.StepSeconds(0.3f);
    EXPECT_EQ(finished, 0) << "nothing is released while its sound plays";
    world.StepSeconds(0.4f);
    EXPECT_EQ(finished, 6) << "each callback runs once";
    EXPECT_TRUE(m->usedSoundAudioSourceList.empty());
    EXPECT_EQ(m->unusedSoundAudioSourceList.size(), 5u);
    world.Step();
    EXPECT_EQ(EffectSources(m).size(), 5u) << "the sixth released source is destroyed";
    // The next effects reuse the idle sources, oldest first.
    engine::AudioSource* oldest = m->unusedSoundAudioSourceList.front().Get();
    m->PlaySound("Audios/a");
    EXPECT_EQ(m->usedSoundAudioSourceList.front().Get(), oldest);
    EXPECT_EQ(EffectSources(m).size(), 5u);
    // This effect was played without a callback, so the count must stay at 6: a reused source may
    // not run the callback of its earlier sound.
    world.StepSeconds(1.0f);
    EXPECT_EQ(finished, 6);
}

TEST_F(Music, AClipIsLoadedOnceAndAMissingOneIsReportedEachTime) {
    auto* m = MusicManager::Instance();
    auto first = m->GetAudioClip("Audios/a");
    m->PlaySound("Audios/a");
    m->PlaySound("Audios/a");
    EXPECT_EQ(m->GetAudioClip("Audios/a"), first);
    // Four requests for the same clip, two direct and two through PlaySound, reach the mixer as
    // one load.
    EXPECT_EQ(mixer->Count("LoadClip"), 1);
    EXPECT_EQ(m->audioClipDict.size(), 1u);

    // The log is not cleared between rounds, so its size must equal the round number: a failure is
    // reported each time and not remembered.
    for (int i = 1; i <= 3; ++i) {
        m->PlaySound("Audios/nothing here");
        EXPECT_EQ(world.log().Errors().size(), size_t(i));
        EXPECT_EQ(world.log().Errors().back(), std::string(MusicManager::kMissingClip) + "Audios/nothing here");
    }
    EXPECT_EQ(m->audioClipDict.count("Audios/nothing here"), 0u) << "a missing clip is tried again next time";
    // Two frames are 0.04 s, far less than the 1 s of the real clips, so only the three sources
    // without a clip come back.
    world.Step(2);
    EXPECT_EQ(m->unusedSoundAudioSourceList.size(), 3u) << "sources with no clip are released on the next check";
    EXPECT_EQ(m->usedSoundAudioSourceList.size(), 2u) << "the two real effects still play";
}

TEST_F(Music, VolumesClampApplyToEveryEffectAndAreSaved) {
    auto* m = MusicManager::Instance();
    mixer->SetClipLength(File("a"), 5.0f);
    m->PlaySound("Audios/a");                                 // playing
    m->PlaySound("Audios/b");                                 // ends after 1 s: idle
    world.StepSeconds(1.5f);
    ASSERT_EQ(m->usedSoundAudioSourceList.size(), 1u);
    ASSERT_EQ(m->unusedSoundAudioSourceList.size(), 1u);
    m->Play3dSound("Audios/b", {3, 0, 0});
    // At this point one effect source plays, one is idle and a 3D sound is under way. The idle one
    // must follow too, or its next effect would start at the old volume.
    m->ChangeSoundVolume(0.5f);
    EXPECT_FLOAT_EQ(m->usedSoundAudioSourceList[0]->volume(), 0.5f);
    EXPECT_FLOAT_EQ(m->unusedSoundAudioSourceList[0]->volume(), 0.5f);
    // The fallback of -1 lies outside the valid range, so a key that was never written cannot pass
    // as a saved volume.
    EXPECT_FLOAT_EQ(engine::Prefs::GetFloat("SoundVolume", -1), 0.5f);
    auto plays = mixer->CallsOf("Play");
    EXPECT_FLOAT_EQ(plays.back().volume, 1.0f) << "3D sounds stay at full volume";
    EXPECT_FLOAT_EQ(mixer->Voice(mixer->PlayingVoices().front())->volume, 0.5f);

    struct Case {
        float asked, kept;
    } cases[] = {{0.25f, 0.25f}, {-1.0f, 0.0f}, {3.0f, 1.0f}, {NAN, 0.0f}, {INFINITY, 1.0f}, {0.0f, 0.0f}};
    // Each row keeps a value different from the row before, so a call that was ignored would show.
    // NaN must end as 0 after a row that kept 1, and infinity as 1.
    for (const Case& c : cases) {
        m->SetVolume(c.asked, c.asked);
        EXPECT_FLOAT_EQ(m->musicVolume, c.kept) << c.asked;
        EXPECT_FLOAT_EQ(m->soundVolume, c.kept) << c.asked;
        EXPECT_FLOAT_EQ(engine::Prefs::GetFloat("MusicVolume", -1), c.kept) << c.asked;
        EXPECT_FLOAT_EQ(m->musicAudioSource->volume(), c.kept) << c.asked;
    }
}

TEST_F(Music, SavedVolumesApplyAtTheNextStart) {
    struct Case {
        std::optional<float> music, sound;  // saved values (none: no key)
        float musicKept, soundKept;
    } cases[] = {
        {std::nullopt, std::nullopt, 1.0f, 1.0f},
        {0.3f, std::nullopt, 0.3f, 1.0f},
        {0.0f, 0.6f, 0.0f, 0.6f},
        {7.0f, -2.0f, 1.0f, 0.0f},  // tampered preferences
    };
    for (const Case& c : cases) {
        // Clears what the previous row saved, so that a row without a key really tests the default
        // of 1. The new values must be written before Instance creates the manager that reads
        // them.
        engine::Prefs::DeleteAll();
        if (c.music) engine::Prefs::SetFloat("MusicVolume", *c.music);
        if (c.sound) engine::Prefs::SetFloat("SoundVolume", *c.sound);
        engine::testing::World next{0.02f};  // a new run
        next->AddSubsystem<engine::AudioSystem>(nullptr, resources.path);
        auto* m = MusicManager::Instance();
        // Saved values are clamped on reading as well: 7 becomes 1 and -2 becomes 0. A saved 0
        // stays 0 and is not taken for a missing key.
        EXPECT_FLOAT_EQ(m->musicVolume, c.musicKept);
        EXPECT_FLOAT_EQ(m->soundVolume, c.soundKept);
        m->PlayMusic("Audios/song");
        // Starting a song must keep the loaded volume and not reset it to full.
        EXPECT_FLOAT_EQ(m->musicAudioSource->volume(), c.musicKept);
    }
}

TEST_F(Music, NewMusicReplacesTheOldAtOnce) {
    auto* m = MusicManager::Instance();
    m->PlayMusic("Audios/song");
    auto first = mixer->PlayingVoices();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_TRUE(mixer->Voice(first[0])->loop);
    // Three seconds is well past the clip's 1 s, so the same voice can only still be playing
    // because it loops.
    world.StepSeconds(3.0f);
    EXPECT_EQ(mixer->PlayingVoices(), first) << "a looping clip goes on";
    m->PlayMusic("Audios/other song", false);
    auto now = mixer->PlayingVoices();
    ASSERT_EQ(now.size(), 1u);
    EXPECT_NE(now[0], first[0]);
    EXPECT_EQ(mixer->Voice(now[0])->file, File("other song"));
    EXPECT_FALSE(mixer->Voice(now[0])->loop);
    // The old song stops even though nothing can replace it.
    m->PlayMusic("Audios/gone");
    EXPECT_TRUE(mixer->PlayingVoices().empty()) << "a missing clip leaves the music silent";
}

TEST_F(Music, SimpleAudioPlaysNamedClipsHereOrEverywhere) {
    auto* speaker = world.Create("Speaker");
    speaker->transform()->SetPosition({4, 0, 2});
    auto* audio = speaker->AddComponent<SimpleAudio>();
    // SimpleAudio takes bare names and puts "Audios/" in front, as the keys in the manager's cache
    // show.
    audio->PlaySound("a");
    audio->Play3dSound("b");
    auto* m = MusicManager::Instance();
    EXPECT_EQ(m->audioClipDict.count("Audios/a"), 1u);
    EXPECT_EQ(m->audioClipDict.count("Audios/b"), 1u);
    // The 3D sound plays from an object of its own, placed where the speaker stands.
    auto* oneShot = world->Find("One shot audio");
    ASSERT_NE(oneShot, nullptr);
    EXPECT_EQ(oneShot->transform()->position(), engine::Vector3(4, 0, 2));
}

}  // namespace
}  // namespace VantorGame::Audios

namespace VantorGame::Audios {
namespace {

TEST(ClipNames, EveryClipTheCodePlaysNeedsAFile) {
    engine::testing::TempFolder resources;
    // The folder has no Audios directory yet, so every name counts as missing and the check must
    // cope with that.
    EXPECT_EQ(MissingCodeClips(resources.path).size(), Clips::kAll.size());
    std::filesystem::create_directories(resources.path / "Audios");
    // The files hold a single letter, so the check goes by whether a file exists and not by its
    // sound data.
    for (const char* name : Clips::kAll) std::ofstream(resources.path / "Audios" / (std::string(name) + ".ogg")) << "x";
    std::filesystem::remove(resources.path / "Audios" / (std::string(Clips::kKey) + ".ogg"));
    // A missing clip is reported by its bare name, without folder or extension.
    EXPECT_EQ(MissingCodeClips(resources.path), std::vector<std::string>{Clips::kKey});
}

}  // namespace
}  // namespace VantorGame::Audios
