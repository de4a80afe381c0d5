#include "app/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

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
    void PlayStopAndStaleVoices(engine::AudioClipHandle clip);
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

// Both ways a voice can sound: a long clip streamed from its file, a short one decoded.
TEST_F(SdlMixerTest, VoicesPlayStopAndAStaleVoiceNeverStopsItsSuccessor) {
    for (bool streamed : {true, false}) {
        SCOPED_TRACE(streamed ? "streamed" : "decoded");
        mixer.streamLongerThan = streamed ? 8.0f : 60.0f;
        PlayStopAndStaleVoices(mixer.LoadClip(tone).handle);
        EXPECT_FALSE(Mix_PlayingMusic());
    }
}

void SdlMixerTest::PlayStopAndStaleVoices(engine::AudioClipHandle clip) {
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
    // The first long voice takes the stream, every other one a channel.
    for (int i = 0; i < SdlMixerBackend::Channels + 1; ++i) ASSERT_GE(mixer.Play(clip, {}), 0) << i;
    EXPECT_EQ(mixer.Play(clip, {}), -1);
}

TEST_F(SdlMixerTest, OnlyTheFirstUnpositionedLongVoiceStreams) {
    engine::AudioClipInfo info = mixer.LoadClip(tone);
    ASSERT_NE(info.handle, 0) << info.error;
    EXPECT_NEAR(info.length, 30.0f, 0.05f) << "a streamed clip knows its length without decoding";

    engine::AudioPlayParams positioned;
    positioned.positioned = true;
    engine::AudioVoice placed = mixer.Play(info.handle, positioned);
    ASSERT_GE(placed, 0);
    EXPECT_FALSE(Mix_PlayingMusic()) << "the stream cannot pan: a positioned voice is mixed on a channel";
    EXPECT_EQ(Mix_Playing(-1), 1);

    engine::AudioVoice music = mixer.Play(info.handle, {0.5f, 0, true});
    ASSERT_GE(music, 0);
    EXPECT_TRUE(Mix_PlayingMusic());
    EXPECT_EQ(Mix_Playing(-1), 1);
    // While the stream is taken, a second long voice still plays, decoded, on a channel.
    engine::AudioVoice second = mixer.Play(info.handle, {});
    ASSERT_GE(second, 0);
    EXPECT_EQ(Mix_Playing(-1), 2);

    mixer.SetVolume(music, 0.25f);
    EXPECT_EQ(Mix_VolumeMusic(-1), 32);
    mixer.SetMasterVolume(0.5f);
    EXPECT_EQ(Mix_VolumeMusic(-1), 16) << "the master volume scales the stream too";
    mixer.SetPan(music, 1);  // ignored: the stream stays centred
    EXPECT_TRUE(mixer.IsPlaying(music));

    // Once the stream is free again, the next long voice takes it.
    mixer.Stop(music);
    EXPECT_FALSE(Mix_PlayingMusic());
    EXPECT_TRUE(mixer.IsPlaying(second));
    engine::AudioVoice next = mixer.Play(info.handle, {});
    EXPECT_TRUE(Mix_PlayingMusic());
    EXPECT_EQ(Mix_Playing(-1), 2);
    mixer.UnloadClip(info.handle);
    EXPECT_FALSE(mixer.IsPlaying(next));
    EXPECT_FALSE(Mix_PlayingMusic()) << "unloading a streamed clip stops its stream";
    EXPECT_EQ(Mix_Playing(-1), 0);
}

// What is mixed, read back from SDL's disk audio driver, which writes the output about
// twenty times faster than it would play.
class SdlMixerOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        out = (std::filesystem::temp_directory_path() / ("vantor_mixer_out_" + name + ".raw")).string();
        std::filesystem::remove(out);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "1", 1);
        ASSERT_EQ(SDL_Init(0), 0);
        ASSERT_TRUE(mixer.Open());
        tone = WriteTone("vantor_mixer_out_" + name + ".wav", 1);
    }
    void TearDown() override {
        mixer.Close();
        SDL_Quit();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::filesystem::remove(out);
        std::filesystem::remove(tone);
    }
    size_t Size() const {
        std::error_code ec;
        auto n = std::filesystem::file_size(out, ec);
        return ec ? 0 : size_t(n);
    }
    /// RMS of the 16-bit samples written from `from` until `bytes` more have arrived.
    double Rms(size_t from, size_t bytes) {
        for (long spins = 0; Size() < from + bytes; ++spins) {
            if (spins > 200'000'000) {
                ADD_FAILURE() << "the disk audio driver wrote nothing";
                return 0;
            }
            std::this_thread::yield();
        }
        std::ifstream in(out, std::ios::binary);
        in.seekg(std::streamoff(from));
        std::vector<int16_t> samples(bytes / 2);
        in.read(reinterpret_cast<char*>(samples.data()), std::streamsize(bytes));
        double sum = 0;
        for (int16_t v : samples) sum += double(v) * double(v);
        return std::sqrt(sum / double(samples.size()));
    }
    static constexpr size_t kSecond = 44100 * 4;
    static constexpr size_t kInFlight = 4 * 1024 * 4;
    SdlMixerBackend mixer;
    std::string out, tone;
};

TEST_F(SdlMixerOutputTest, AStreamedClipSoundsLikeTheDecodedOneAndLoopsPastItsEnd) {
    mixer.streamLongerThan = 0.5f;  // the 1 s tone streams
    engine::AudioClipHandle clip = mixer.LoadClip(tone).handle;
    ASSERT_NE(clip, 0);
    engine::AudioPlayParams positioned{0.5f, 0, true, true};
    engine::AudioVoice decoded = mixer.Play(clip, positioned);
    ASSERT_GE(decoded, 0);
    ASSERT_FALSE(Mix_PlayingMusic());
    double decodedRms = Rms(Size() + kInFlight, kSecond / 4);
    mixer.Stop(decoded);

    engine::AudioVoice music = mixer.Play(clip, {0.5f, 0, true});
    ASSERT_TRUE(Mix_PlayingMusic());
    size_t start = Size();
    double streamedRms = Rms(start + kInFlight, kSecond / 4);
    EXPECT_GT(decodedRms, 1000.0);
    EXPECT_NEAR(streamedRms, decodedRms, decodedRms * 0.03) << "the same tone at the same volume";
    // Two seconds of output after a 1 s clip began: a looping stream still sounds.
    EXPECT_GT(Rms(start + 2 * kSecond, kSecond / 4), 1000.0);
    EXPECT_TRUE(mixer.IsPlaying(music));
    mixer.Stop(music);

    // Without the loop the stream ends by itself and the voice with it.
    engine::AudioVoice once = mixer.Play(clip, {0.5f, 0, false});
    ASSERT_TRUE(Mix_PlayingMusic());
    start = Size();
    EXPECT_EQ(Rms(start + kSecond + 2 * kInFlight, kSecond / 4), 0.0);
    EXPECT_FALSE(mixer.IsPlaying(once));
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
