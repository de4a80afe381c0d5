// The anti-aliasing setting: its default follows the GPU, a saved choice wins, and a
// tampered value is reported and left as it was.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "TempFolder.h"
#include "app/AntiAliasing.h"
#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"

namespace vantor {
namespace {

TEST(AntiAliasing, DefaultIsOffOnSoftwareRasterisersOnlyAndPictureTestsDoNotFollowIt) {
    struct Case {
        const char* renderer;
        int samples;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", 1},
        {"softpipe", 1},
        {"Software Rasterizer", 1},
        {"Google SwiftShader", 1},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", 4},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", 4},
        {"Mali-G78", 4},
        {"", 4},
    };
    for (const Case& c : cases) EXPECT_EQ(AntiAliasing::DefaultSamples(c.renderer), c.samples) << c.renderer;
}

TEST(AntiAliasing, ASavedChoiceWinsAndATamperedOneIsReportedAndKept) {
    engine::testing::ScopedDataDir data;
    EXPECT_EQ(AntiAliasing::SavedSamples(1), 1) << "nothing saved: the default";
    EXPECT_EQ(AntiAliasing::SavedSamples(4), 4);

    AntiAliasing::Save(2);
    engine::Prefs::Unload();  // read back from the file, as at the next start
    EXPECT_EQ(AntiAliasing::SavedSamples(4), 2);

    for (int tampered : {3, 0, -4, 64}) {
        engine::Prefs::SetInt(AntiAliasing::kPrefKey, tampered);
        engine::Prefs::Save();
        engine::LogCapture log;
        EXPECT_EQ(AntiAliasing::SavedSamples(4), 4) << tampered;
        ASSERT_EQ(log.Errors().size(), 1u) << tampered;
        EXPECT_NE(log.Errors()[0].find("AntiAliasing"), std::string::npos) << log.Errors()[0];
        EXPECT_NE(log.Errors()[0].find(std::to_string(tampered)), std::string::npos) << log.Errors()[0];
        EXPECT_EQ(engine::Prefs::GetInt(AntiAliasing::kPrefKey), tampered) << "the saved value is not overwritten";
    }
}

}  // namespace
}  // namespace vantor
