/*
 * Exercises the merged key lookup behind Settings by putting real settings.json files on disk and
 * reading dotted keys back. Each test writes one file into an assets folder and one into the
 * scoped data folder, then points Settings at the assets folder and queries it. A value in the
 * data folder wins key by key, and a data file that cannot be parsed is dropped whole with one
 * logged error. Settings is static state, so scope objects set the folders up.
 */
#include "engine/platform/Settings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "TempFolder.h"

namespace engine {
namespace {

using testing::ScopedDataDir;

void WriteAll(const std::filesystem::path& p, const std::string& text) {
    // An ofstream does not create folders, so without this the write would fail silently and the
    // test would read no file.
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// Puts the assets folder back to "assets" even when an ASSERT leaves the test early, so a later
// test does not read from this one's folder.
struct AssetsScope {
    explicit AssetsScope(const std::filesystem::path& dir) { Settings::SetAssetsDir(dir); }
    ~AssetsScope() { Settings::SetAssetsDir("assets"); }
};

TEST(Settings, DataFolderFileOverridesTheShippedOne) {
    ScopedDataDir scope;
    const auto assets = scope.temp.path / "assets";
    WriteAll(assets / "settings.json", R"({
        // service keys of this build
        "ads": {"appKey": "shipped", "retrySeconds": 6},
        "analytics": {"appId": "A1", "enabled": true},
        "moreGamesUrl": ""
    })");
    WriteAll(scope.dir / "settings.json", R"({"ads": {"appKey": "local"}, "extra": 2.5})");
    AssetsScope assetsScope(assets);

    EXPECT_EQ(Settings::GetString("ads.appKey"), "local");
    EXPECT_EQ(Settings::GetInt("ads.retrySeconds"), 6);
    EXPECT_EQ(Settings::GetString("analytics.appId"), "A1");
    EXPECT_TRUE(Settings::GetBool("analytics.enabled"));
    EXPECT_DOUBLE_EQ(Settings::GetNumber("extra"), 2.5);
    EXPECT_TRUE(Settings::Has("moreGamesUrl"));
    // A key that is present with an empty string counts as found, so the fallback "x" is not used.
    EXPECT_EQ(Settings::GetString("moreGamesUrl", "x"), "");
    // "ads" names a group of keys rather than a value, and Has() answers only for values.
    EXPECT_FALSE(Settings::Has("ads"));
    EXPECT_EQ(Settings::GetString("missing", "fallback"), "fallback");
    EXPECT_EQ(Settings::GetInt("analytics.appId", -1), -1);  // not a number

    Settings::Set("ads.appKey", "run");
    EXPECT_EQ(Settings::GetString("ads.appKey"), "run");
}

TEST(Settings, BrokenFileIsNamedAndIgnored) {
    ScopedDataDir scope;
    LogCapture log;
    const auto assets = scope.temp.path / "assets";
    WriteAll(assets / "settings.json", R"({"ads": {"appKey": "shipped"}})");
    WriteAll(scope.dir / "settings.json", R"({"ads": {"appKey": )");
    AssetsScope assetsScope(assets);

    EXPECT_EQ(Settings::GetString("ads.appKey"), "shipped");
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find((scope.dir / "settings.json").string()), std::string::npos);
}

// {"a": {"a": ... {"a": 1} ... }} with `levels` objects.
std::string DeepObject(int levels) {
    std::string json;
    for (int i = 0; i < levels; ++i) json += "{\"a\": ";
    // DeepObject(2) gives {"a": {"a": 1}}: one closing brace for each level opened.
    return json + "1" + std::string(size_t(levels), '}');
}

TEST(Settings, FilesThatWouldStopTheGameAreIgnoredWithTheirReason) {
    struct Case {
        std::string contents;
        const char* reason;
    } cases[] = {
        {R"({"ads": {"appKey": "mine", "volume": 1e999}})", "number overflow"},
        {R"({"ads": {"appKey": "mine", "volume": -1e999}})", "number overflow"},
        {DeepObject(20000), "deeper than"},
        {std::string(20000, '[') + std::string(20000, ']'), "deeper than"},
    };
    for (const Case& c : cases) {
        ScopedDataDir scope;
        LogCapture log;
        const auto assets = scope.temp.path / "assets";
        WriteAll(assets / "settings.json", R"({"ads": {"appKey": "shipped"}})");
        WriteAll(scope.dir / "settings.json", c.contents);
        AssetsScope assetsScope(assets);
        SCOPED_TRACE(c.contents.substr(0, 50));

        // "mine" comes before the overflowing number in the first two cases, so getting "shipped"
        // proves the file is rejected as a whole.
        EXPECT_EQ(Settings::GetString("ads.appKey"), "shipped");
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find((scope.dir / "settings.json").string()), std::string::npos);
        EXPECT_NE(log.Errors()[0].find(c.reason), std::string::npos) << log.Errors()[0];
    }
}

}  // namespace
}  // namespace engine
