// What the player hears: the music manager over the SDL2_mixer backend, with SDL's disk
// audio driver writing the mixed output to a file that the test reads back.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "World.h"
#include "app/SdlMixerBackend.h"
#include "game/Audios/AudioClips.h"
#include "game/Audios/MusicManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/platform/Prefs.h"
#include "TempFolder.h"

namespace vantor {
namespace {

using VantorGame::Audios::MusicManager;

class MusicOutput : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        file = (std::filesystem::temp_directory_path() / ("vantor_disk_" + name + ".raw")).string();
        std::filesystem::remove(file);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        // 1 ms per buffer of 1024 frames: the stream is written about 20 times faster than
        // it would play, so the test waits for data, not for time.
        setenv("SDL_DISKAUDIODELAY", "1", 1);
        ASSERT_EQ(SDL_Init(0), 0);
        auto backend = std::make_unique<SdlMixerBackend>();
        ASSERT_TRUE(backend->Open());
        world = std::make_unique<engine::testing::World>(1.0f / 60.0f);
        (*world)->AddSubsystem<engine::AudioSystem>(std::move(backend),
                                                    std::filesystem::path(VANTOR_SOURCE_DIR) / "assets" / "Resources");
    }
    void TearDown() override {
        world.reset();
        SDL_Quit();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::filesystem::remove(file);
    }

    size_t Size() const {
        std::error_code ec;
        auto n = std::filesystem::file_size(file, ec);
        return ec ? 0 : size_t(n);
    }
    /// The 16-bit stereo samples written from `from` until `bytes` more have arrived.
    std::vector<int16_t> Record(size_t from, size_t bytes) {
        // The driver writes on its own thread; yield to it until the data is there.
        for (long spins = 0; Size() < from + bytes; ++spins) {
            if (spins > 200'000'000) {
                ADD_FAILURE() << "the disk audio driver wrote nothing";
                return {};
            }
            std::this_thread::yield();
        }
        std::ifstream in(file, std::ios::binary);
        in.seekg(std::streamoff(from));
        std::vector<int16_t> samples(bytes / 2);
        in.read(reinterpret_cast<char*>(samples.data()), std::streamsize(bytes));
        return samples;
    }
    static double Rms(const std::vector<int16_t>& s) {
        double sum = 0;
        for (int16_t v : s) sum += double(v) * double(v);
        return s.empty() ? 0 : std::sqrt(sum / double(s.size()));
    }

    // A second of stereo 16-bit at 44.1 kHz, and the buffers that may already be mixed
    // when a change is made.
    static constexpr size_t kSecond = 44100 * 4;
    static constexpr size_t kInFlight = 4 * 1024 * 4;

    engine::testing::ScopedDataDir data;  // the volumes go to a scratch preferences file
    std::string file;
    std::unique_ptr<engine::testing::World> world;
};

TEST_F(MusicOutput, MusicIsHeardAndVolumeZeroSilencesIt) {
    auto* music = MusicManager::Instance();
    ASSERT_NE(music, nullptr);
    std::vector<int16_t> before = Record(0, kInFlight);
    EXPECT_EQ(Rms(before), 0.0) << "nothing plays before the music starts";

    music->PlayMusic(MusicManager::ClipPath(VantorGame::Audios::Clips::kLevelMusic));
    world->Step();
    std::vector<int16_t> playing = Record(Size() + kInFlight, kSecond);
    EXPECT_GT(Rms(playing), 1000.0) << "the level music is loud enough to hear";

    music->ChangeMusicVolume(0);
    world->Step();
    std::vector<int16_t> muted = Record(Size() + kInFlight, kSecond / 2);
    EXPECT_EQ(Rms(muted), 0.0) << "music volume 0 is silence";

    music->ChangeMusicVolume(0.5f);
    world->Step();
    std::vector<int16_t> half = Record(Size() + kInFlight, kSecond);
    EXPECT_GT(Rms(half), 300.0);
    EXPECT_LT(Rms(half), Rms(playing)) << "half volume is quieter";
}

}  // namespace
}  // namespace vantor
