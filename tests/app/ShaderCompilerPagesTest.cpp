// The shader compiler's code pages handed back between compiles: they leave the resident
// memory, the driver still compiles and draws the same picture afterwards, and the frame
// loop releases them a few frames after a build and then once a second.
#include <link.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "OffscreenApp.h"
#include "app/GlRenderer.h"
#include "app/ShaderCompilerPages.h"
#include "engine/core/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace vantor {
namespace {

using engine::Color;

/// Resident kilobytes of the executable mappings of libLLVM (-1 when it is not loaded).
long CompilerCodeResidentKb() {
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    long total = -1;
    bool inCompiler = false;
    while (std::getline(smaps, line)) {
        std::istringstream in(line);
        std::string first, second;  // a mapping's range and permissions, or a field and its value
        in >> first >> second;
        if (first.find('-') != std::string::npos && second.size() == 4) {
            inCompiler = second[2] == 'x' && line.find("/libLLVM") != std::string::npos;
            if (inCompiler && total < 0) total = 0;
        } else if (inCompiler && first == "Rss:") {
            total += std::stol(second);
        }
    }
    return total;
}

/// A checksum over every byte of libLLVM's code; reading it makes all of it resident.
uint64_t ReadCompilerCode() {
    uint64_t sum = 0;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            if (!info->dlpi_name || !std::strstr(info->dlpi_name, "/libLLVM")) return 0;
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& ph = info->dlpi_phdr[i];
                if (ph.p_type != PT_LOAD || !(ph.p_flags & PF_X)) continue;
                auto* bytes = reinterpret_cast<const volatile uint64_t*>(info->dlpi_addr + ph.p_vaddr);
                uint64_t& total = *static_cast<uint64_t*>(data);
                for (size_t k = 0; k < ph.p_filesz / 8; ++k) total = total * 31 + bytes[k];
            }
            return 0;
        },
        &sum);
    return sum;
}

class ShaderCompilerPagesTest : public testing::OffscreenApp {};

TEST_F(ShaderCompilerPagesTest, ReleasedCodeLeavesMemoryAndTheDriverStillCompilesAndDraws) {
    if (CompilerCodeResidentKb() < 0) GTEST_SKIP() << "this GL driver does not compile with LLVM";
    auto* settings = world.Create("Look")->AddComponent<engine::RenderSettings>();
    settings->look.skyGradient = true;
    AddMainCamera({0, 0, -10}, Color(0, 0, 0, 1));
    world.Create("Box")->AddComponent<engine::MeshRenderer>()->material.color = Color(0.8f, 0.3f, 0.2f, 1);
    Frames(2);
    engine::Picture before = app.Capture();
    ASSERT_GT(before.width, 0);

    // Compiled variants may come from the driver's disk cache without running the
    // compiler, so the test reads the code itself to make it resident.
    const uint64_t code = ReadCompilerCode();
    const long resident = CompilerCodeResidentKb();
    ASSERT_GT(resident, 1024);
    EXPECT_GE(ShaderCompilerPages::Release(), size_t(resident) * 1024 - 4096) << "the release spans the code";
    EXPECT_LT(CompilerCodeResidentKb(), resident / 4) << "released pages leave the resident memory";
    EXPECT_EQ(ReadCompilerCode(), code) << "the code comes back unchanged from the file";

    // The driver still builds programs, and draws them the same.
    ShaderCompilerPages::Release();
    std::string error;
    ASSERT_TRUE(app.renderer()->BuildEveryProgram(error)) << error;
    Frames(2);
    engine::Picture after = app.Capture();
    ASSERT_EQ(after.pixels.size(), before.pixels.size());
    EXPECT_TRUE(after.pixels == before.pixels) << "the same picture after the release";
}

struct ScheduleCase {
    const char* name;
    std::vector<int> built;  // the renderer's built programs after each frame
    std::vector<int> releasedAt;
};

void PrintTo(const ScheduleCase& c, std::ostream* os) { *os << c.name; }

class ReleaseScheduleTest : public ::testing::TestWithParam<ScheduleCase> {};

TEST_P(ReleaseScheduleTest, ReleasesAfterEachFrameThatBuiltAndOnceASecond) {
    const ScheduleCase& c = GetParam();
    ShaderCompilerPages pages;
    std::vector<int> released;
    for (size_t frame = 0; frame < c.built.size(); ++frame)
        if (pages.AfterFrame(c.built[frame])) released.push_back(int(frame));
    EXPECT_EQ(released, c.releasedAt);
}

std::vector<int> Builds(int frames, std::vector<std::pair<int, int>> changes) {
    std::vector<int> built(size_t(frames), 0);
    for (auto [from, count] : changes)
        for (int f = from; f < frames; ++f) built[size_t(f)] = count;
    return built;
}

constexpr int kPeriod = ShaderCompilerPages::kPeriodFrames;

INSTANTIATE_TEST_SUITE_P(
    Schedules, ReleaseScheduleTest,
    ::testing::Values(
        // The first frame counts as a build: the scene's first draws compile.
        ScheduleCase{"NothingBuilt", Builds(2 * kPeriod + 1, {}), {0, kPeriod, 2 * kPeriod}},
        // A build in the middle of a quiet second brings the release forward.
        ScheduleCase{"ABuildMidway", Builds(kPeriod + 30, {{30, 1}}), {0, 30}},
        // Each frame of a run of builds ends with a release; then a quiet second.
        ScheduleCase{"BuildsInARow", Builds(kPeriod + 4, {{0, 1}, {1, 2}, {2, 3}, {3, 4}}), {0, 1, 2, 3, 3 + kPeriod}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantor
