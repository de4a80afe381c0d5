#include "engine/platform/Prefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "TempFolder.h"
#include "World.h"
#include "engine/platform/AtomicFile.h"

namespace engine {
namespace {

using testing::ScopedDataDir;

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteAll(const std::filesystem::path& p, const std::string& text) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

TEST(Prefs, RoundTripKeepsValuesAndTypes) {
    ScopedDataDir scope;
    EXPECT_EQ(Prefs::GetInt("missing", 7), 7);
    EXPECT_FALSE(Prefs::HasKey("missing"));

    Prefs::SetInt("loginDays", 3);
    Prefs::SetFloat("MusicVolume", 0.3f);
    Prefs::SetFloat("lastDay", 1.7e9f);
    Prefs::SetFloat("odd", NAN);
    Prefs::SetString("currentSaveName", "sav_12");
    Prefs::SetString("名字", "间谍 \"007\"\n");
    Prefs::SetInt("gone", 1);
    Prefs::DeleteKey("gone");
    ASSERT_TRUE(Prefs::Save());

    Prefs::Unload();  // as a new run would
    EXPECT_EQ(Prefs::GetInt("loginDays"), 3);
    EXPECT_EQ(Prefs::GetFloat("MusicVolume"), 0.3f);
    EXPECT_EQ(Prefs::GetFloat("lastDay"), 1.7e9f);
    EXPECT_TRUE(std::isnan(Prefs::GetFloat("odd")));
    EXPECT_EQ(Prefs::GetString("currentSaveName"), "sav_12");
    EXPECT_EQ(Prefs::GetString("名字"), "间谍 \"007\"\n");
    EXPECT_FALSE(Prefs::HasKey("gone"));

    // A key read as another type gives the default; setting another type replaces it.
    EXPECT_EQ(Prefs::GetFloat("loginDays", -1.0f), -1.0f);
    EXPECT_EQ(Prefs::GetString("loginDays", "d"), "d");
    EXPECT_EQ(Prefs::GetInt("MusicVolume", -1), -1);
    Prefs::SetString("loginDays", "x");
    EXPECT_EQ(Prefs::GetInt("loginDays", -1), -1);
    EXPECT_EQ(Prefs::GetString("loginDays"), "x");

    Prefs::DeleteAll();
    ASSERT_TRUE(Prefs::Save());
    Prefs::Unload();
    EXPECT_FALSE(Prefs::HasKey("MusicVolume"));
}

TEST(Prefs, FailedSaveLeavesThePreviousFileComplete) {
    for (AtomicWriteStep step : {AtomicWriteStep::Open, AtomicWriteStep::Write, AtomicWriteStep::Sync,
                                 AtomicWriteStep::Rename}) {
        ScopedDataDir scope;
        LogCapture log;
        Prefs::SetInt("level", 1);
        Prefs::SetString("long", std::string(4096, 'a'));
        ASSERT_TRUE(Prefs::Save());
        const std::string before = ReadAll(Prefs::FilePath());

        Prefs::SetInt("level", 2);
        SetAtomicWriteFault([step](AtomicWriteStep s) { return s == step; });
        EXPECT_FALSE(Prefs::Save());
        SetAtomicWriteFault({});

        EXPECT_EQ(ReadAll(Prefs::FilePath()), before) << int(step);
        // No temporary is left behind in the folder.
        size_t entries = 0;
        for (auto& e : std::filesystem::directory_iterator(scope.dir)) entries += e.is_regular_file();
        EXPECT_EQ(entries, 1u) << int(step);
        ASSERT_FALSE(log.Errors().empty());
        EXPECT_TRUE(log.Contains(Prefs::FilePath().string()));

        // The change is still pending and lands with the next good save.
        ASSERT_TRUE(Prefs::Save());
        Prefs::Unload();
        EXPECT_EQ(Prefs::GetInt("level"), 2);
    }
}

TEST(Prefs, CorruptFileIsKeptAsideAndPlayStartsEmpty) {
    struct Case {
        const char* contents;
        const char* problem;  // a fragment of the logged reason
    } cases[] = {
        {"{\"int\": {\"a\": 1", "parse error"},
        {"[1, 2]", "top level"},
        {"{\"int\": {\"a\": \"one\"}}", "int.a"},
        {"{\"int\": {\"a\": 5000000000}}", "int.a"},
        {"{\"float\": {\"v\": true}}", "float.v"},
        {"{\"string\": {\"s\": 3}}", "string.s"},
        {"{\"ints\": {}}", "ints"},
        {"", "parse error"},
    };
    for (const Case& c : cases) {
        ScopedDataDir scope;
        LogCapture log;
        WriteAll(Prefs::FilePath(), c.contents);

        EXPECT_FALSE(Prefs::HasKey("a")) << c.contents;
        ASSERT_EQ(log.Errors().size(), 1u) << c.contents;
        const std::string error = log.Errors()[0];
        EXPECT_NE(error.find(Prefs::FilePath().string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
        std::filesystem::path aside = Prefs::FilePath();
        aside += ".corrupt";
        EXPECT_EQ(ReadAll(aside), c.contents);
        EXPECT_FALSE(std::filesystem::exists(Prefs::FilePath()));

        Prefs::SetInt("a", 9);
        ASSERT_TRUE(Prefs::Save());
        Prefs::Unload();
        EXPECT_EQ(Prefs::GetInt("a"), 9);
        EXPECT_EQ(log.Errors().size(), 1u);
    }
}

TEST(Prefs, SavedOnApplicationPauseAndQuit) {
    ScopedDataDir scope;
    testing::World world;
    Prefs::SaveOnPauseAndQuit(world.engine());

    Prefs::SetInt("a", 1);
    world->SendApplicationPause(false);
    EXPECT_FALSE(std::filesystem::exists(Prefs::FilePath()));
    world->SendApplicationPause(true);
    EXPECT_NE(ReadAll(Prefs::FilePath()).find("\"a\": 1"), std::string::npos);

    Prefs::SetInt("a", 2);
    world->SendApplicationQuit();
    EXPECT_NE(ReadAll(Prefs::FilePath()).find("\"a\": 2"), std::string::npos);
}

}  // namespace
}  // namespace engine
