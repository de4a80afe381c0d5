#include "app/SdlMixerBackend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"

namespace vantor {
namespace {

/// A mono 16-bit sine tone as a .wav file.
std::string WriteTone(const std::string& name, float seconds) {
    auto path = (std::filesystem::temp_directory_path() / name).string();
    const int rate = 22050;
    const int samples = int(float(rate) * seconds);
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    u32(36 + uint32_t(samples) * 2);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(uint32_t(samples) * 2);
    for (int i = 0; i < samples; ++i) u16(uint16_t(int16_t(8000 * std::sin(float(i) * 0.125f))));
    return path;
}

class SdlMixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(0), 0);
        ASSERT_TRUE(mixer.Open());
        // One file per test: ctest runs the tests side by side.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        tone = WriteTone("vantor_mixer_" + name + ".wav", 30);  // long enough to outlast the test
    }
    void TearDown() override {
        mixer.Close();
        std::filesystem::remove(tone);
        SDL_Quit();
    }
    engine::LogCapture log;
    SdlMixerBackend mixer;
    std::string tone;
};

TEST_F(SdlMixerTest, ClipsLoadWithTheirLengthAndBadFilesSayWhy) {
    engine::AudioClipInfo info = mixer.LoadClip(tone);
    ASSERT_NE(info.handle, 0) << info.error;
    EXPECT_NEAR(info.length, 30.0f, 0.05f);
    engine::AudioClipInfo missing = mixer.LoadClip("/nonexistent/shot.wav");
    EXPECT_EQ(missing.handle, 0);
    EXPECT_NE(missing.error.find("/nonexistent/shot.wav"), std::string::npos);
    EXPECT_EQ(mixer.Play(missing.handle, {}), -1);
}

TEST_F(SdlMixerTest, VoicesPlayStopAndAStaleVoiceNeverStopsItsSuccessor) {
    engine::AudioClipHandle clip = mixer.LoadClip(tone).handle;
    engine::AudioVoice first = mixer.Play(clip, {0.5f, -0.5f, false});
    ASSERT_GE(first, 0);
    EXPECT_TRUE(mixer.IsPlaying(first));
    mixer.Pause(first);
    EXPECT_TRUE(mixer.IsPlaying(first)) << "a paused voice still counts as playing";
    mixer.Resume(first);
    mixer.Stop(first);
    EXPECT_FALSE(mixer.IsPlaying(first));
    // The next voice takes the freed channel; the old id must not reach it.
    engine::AudioVoice second = mixer.Play(clip, {1, 0, true});
    ASSERT_GE(second, 0);
    EXPECT_NE(second, first);
    mixer.Stop(first);
    EXPECT_TRUE(mixer.IsPlaying(second));
    mixer.SetVolume(second, 0.2f);
    mixer.SetPan(second, 1);
    mixer.SetMasterVolume(0.5f);
    mixer.UnloadClip(clip);
    EXPECT_FALSE(mixer.IsPlaying(second)) << "unloading a clip stops its voices";
}

TEST_F(SdlMixerTest, ThePoolRefusesVoicesBeyondItsChannels) {
    engine::AudioClipHandle clip = mixer.LoadClip(tone).handle;
    for (int i = 0; i < SdlMixerBackend::Channels; ++i) ASSERT_GE(mixer.Play(clip, {}), 0) << i;
    EXPECT_EQ(mixer.Play(clip, {}), -1);
}

}  // namespace
}  // namespace vantor

namespace vantor {
namespace {

TEST(SdlMixerWithoutDeviceTest, StaysSilentAndNeverFails) {
    engine::LogCapture log;
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    ASSERT_EQ(SDL_Init(0), 0);
    {
        SdlMixerBackend mixer;
        EXPECT_FALSE(mixer.Open());
        EXPECT_TRUE(log.Contains("silent"));
        engine::AudioClipInfo info = mixer.LoadClip("/tmp/whatever.wav");
        EXPECT_EQ(info.handle, 0);
        EXPECT_TRUE(info.silent) << "no device is not a broken clip: the game does not report each one";
        EXPECT_EQ(mixer.Play(1, {}), -1);
        EXPECT_FALSE(mixer.IsPlaying(1));
        mixer.SetMasterVolume(0.3f);
    }
    SDL_Quit();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// A machine with no sound card: the sound library's own probing errors stay off the
// console and the game says it in one line.
TEST(SdlMixerWithoutDeviceTest, SaysSoInOneLine) {
    engine::LogCapture log;
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("AUDIODEV", "hw:97,0", 1);
    ASSERT_EQ(SDL_Init(0), 0);
    engine::Log::SetStderr(true);
    ::testing::internal::CaptureStderr();
    {
        SdlMixerBackend mixer;
        if (mixer.Open()) GTEST_SKIP() << "this machine opened a sound device named hw:97,0";
    }
    std::string printed = ::testing::internal::GetCapturedStderr();
    engine::Log::SetStderr(false);
    SDL_Quit();
    unsetenv("AUDIODEV");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_EQ(printed.find("ALSA lib"), std::string::npos) << printed;
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
    EXPECT_TRUE(printed.starts_with("warning: no sound device, the game runs silent")) << printed;
}

}  // namespace
}  // namespace vantor
