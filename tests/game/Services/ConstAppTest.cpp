// The service identifiers come from the settings, each in its own form.
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "game/Services/ConstApp.h"
#include "engine/platform/Settings.h"

namespace VantorGame::Services {
namespace {

// A field name as ConstApp::Key takes it, with a value that passes that field's check.
struct Good {
    const char* field;
    const char* value;
};
const Good kGood[] = {{"APP_ID", "7"},
                      {"Td_appId", "5A1F0C3E9B2D4E6F8A7C1B3D5E7F9A0B"},
                      {"Iron_Android_appKey", "a1b2c3d4e"},
                      {"Iron_IOS_appKey", "f5e6d7c8b"},
                      {"Google_MoreGameUrl", "https://example.com/games"}};

// The settings are process-wide, so the constructor points them at a folder inside this test's own
// data folder. That member is declared last but is still constructed before the constructor body
// runs.
class ConstAppSettings : public ::testing::Test {
protected:
    // Tests that need a bad value call this first and then overwrite a single key.
    void SetAllGood() {
        for (const Good& g : kGood) engine::Settings::Set(ConstApp::Key(g.field), g.value);
    }
    // No shipped settings file: only what a test sets.
    ConstAppSettings() { engine::Settings::SetAssetsDir(data.temp.path / "no-assets"); }
    // Puts the default folder back for whatever test runs next in the process.
    ~ConstAppSettings() override { engine::Settings::SetAssetsDir("assets"); }
    engine::testing::ScopedDataDir data;
};

TEST_F(ConstAppSettings, WellFormedValuesAreTaken) {
    SetAllGood();
    // Check only reports problems, while Load also fills the static fields read below.
    EXPECT_TRUE(ConstApp::Check().empty());
    EXPECT_TRUE(ConstApp::Load().empty());
    EXPECT_EQ(ConstApp::APP_ID, "7");
    EXPECT_EQ(ConstApp::Td_appId, "5A1F0C3E9B2D4E6F8A7C1B3D5E7F9A0B");
    EXPECT_EQ(ConstApp::Iron_Android_appKey, "a1b2c3d4e");
    EXPECT_EQ(ConstApp::Google_MoreGameUrl, "https://example.com/games");
}

// Each case breaks one value among otherwise good ones, so exactly one problem is expected and it
// must belong to the field that was changed.
TEST_F(ConstAppSettings, AValueOfTheWrongFormIsRefusedAndLeftEmpty) {
    struct Case {
        const char* field;
        const char* value;
    } cases[] = {
        {"APP_ID", "12"},  {"APP_ID", "x"},        {"APP_ID", ""},
        {"Td_appId", "5a1f0c3e9b2d4e6f8a7c1b3d5e7f9a0b"},  // lower case
        {"Td_appId", "5A1F0C3E9B2D4E6F8A7C1B3D5E7F9A0"},   // 31 characters
        {"Td_appId", "5A1F0C3E9B2D4E6F8A7C1B3D5E7F9A0G"},
        {"Iron_Android_appKey", "A1B2C3D4E"}, {"Iron_Android_appKey", "a1b2c3d4"}, {"Iron_IOS_appKey", "a1b2c3d4eg"},
        {"Google_MoreGameUrl", "javascript:alert(1)"},     {"Google_MoreGameUrl", "file:///etc/passwd"},
    };
    for (const Case& c : cases) {
        // Repairs the key broken by the previous case, which would otherwise be reported as a
        // second problem.
        SetAllGood();
        engine::Settings::Set(ConstApp::Key(c.field), c.value);
        auto problems = ConstApp::Load();
        // Has to stop the test on failure, because the lines below index the first problem.
        ASSERT_EQ(problems.size(), 1u) << c.field << " = " << c.value;
        // The message must name both the settings key and the file to edit, so that whoever reads
        // it can find the value.
        EXPECT_NE(problems[0].find(ConstApp::Key(c.field)), std::string::npos) << problems[0];
        EXPECT_NE(problems[0].find("settings.json"), std::string::npos) << problems[0];
        // The other values stay; the bad one is not used.
        EXPECT_EQ(ConstApp::APP_ID, std::string(c.field) == "APP_ID" ? "" : "7");
        // The fields are static and keep their values between passes. In the first bad link case
        // the previous pass had loaded a good link, so Load must clear the field and not merely
        // skip it.
        EXPECT_EQ(ConstApp::Google_MoreGameUrl,
                  std::string(c.field) == "Google_MoreGameUrl" ? "" : "https://example.com/games");
    }
}

// Load accepts missing identifiers so that the game can run without them, while Check is stricter.
// Of the five fields in the table it reports four, since the store link may be absent.
TEST_F(ConstAppSettings, UnsetIdentifiersRunEmptyButFailTheCheck) {
    EXPECT_TRUE(ConstApp::Load().empty());
    EXPECT_EQ(ConstApp::APP_ID, "");
    EXPECT_EQ(ConstApp::Google_MoreGameUrl, "");
    auto problems = ConstApp::Check();
    EXPECT_EQ(problems.size(), 4u) << "every identifier but the optional store link";
}

}  // namespace
}  // namespace VantorGame::Services
