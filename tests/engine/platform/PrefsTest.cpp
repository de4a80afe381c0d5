#include "engine/platform/Prefs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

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

std::filesystem::path Aside(int age = 0) {
    std::filesystem::path p = Prefs::FilePath();
    p += ".corrupt";
    if (age > 0) {
        // Two appends: GCC 12 at -O3 sees a false overlap in "." + std::to_string(age).
        p += ".";
        p += std::to_string(age);
    }
    return p;
}

TEST(Prefs, UnreadableFileIsKeptAsideAndPlayStartsEmpty) {
    struct Case {
        std::string contents;
        const char* problem;  // a fragment of the logged reason
    } cases[] = {
        {"{\"int\": {\"a\": 1", "parse error"},
        {"[1, 2]", "top level"},
        {"", "parse error"},
        // Beyond a double: the JSON library reports it as out of range, not as a syntax error.
        {"{\"float\": {\"a\": 1e999}}", "number overflow"},
        {"{\"int\": {\"a\": -1e999}}", "number overflow"},
        {std::string(20000, '[') + std::string(20000, ']'), "top level"},
    };
    for (const Case& c : cases) {
        ScopedDataDir scope;
        LogCapture log;
        WriteAll(Prefs::FilePath(), c.contents);
        SCOPED_TRACE(c.contents.substr(0, 40));

        EXPECT_FALSE(Prefs::HasKey("a"));
        ASSERT_EQ(log.Errors().size(), 1u);
        const std::string error = log.Errors()[0];
        EXPECT_NE(error.find(Prefs::FilePath().string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
        EXPECT_EQ(ReadAll(Aside()), c.contents);
        EXPECT_FALSE(std::filesystem::exists(Prefs::FilePath()));

        Prefs::SetInt("a", 9);
        ASSERT_TRUE(Prefs::Save());
        Prefs::Unload();
        EXPECT_EQ(Prefs::GetInt("a"), 9);
        EXPECT_EQ(log.Errors().size(), 1u);
    }
}

TEST(Prefs, BadKeysAreDroppedOneByOneAndTheOthersKept) {
    // Good keys in every section; each case adds one bad part: an entry in a section
    // (`into` names it) or a section of its own.
    struct Case {
        const char* into;  // "int", "float", "string" or "" for a whole section
        const char* bad;
        const char* problem;  // a fragment of the logged reason
    } cases[] = {
        {"int", "\"a\": \"one\"", "int.a"},
        {"int", "\"a\": 5000000000", "int.a"},
        {"int", "\"a\": 18446744073709551615", "int.a"},  // would wrap to -1
        {"int", "\"a\": -2147483649", "int.a"},
        {"int", "\"a\": 2.5", "int.a"},
        {"float", "\"a\": true", "float.a"},
        {"float", "\"a\": 1e39", "float.a"},  // beyond a float
        {"float", "\"a\": \"fast\"", "float.a"},
        {"string", "\"a\": 3", "string.a"},
        {"string", "\"a\": [[[[[[[[[[[[1]]]]]]]]]]]]", "deeper than"},
        {"", "\"ints\": {\"a\": 1}", "ints"},
        {"", "\"floats\": []", "floats"},
    };
    for (const Case& c : cases) {
        ScopedDataDir scope;
        LogCapture log;
        auto section = [&](const char* name, const char* good) {
            std::string body = good;
            if (std::string(c.into) == name) body += std::string(", ") + c.bad;
            return std::string(1, '"').append(name).append("\": {").append(body).append("}");
        };
        std::string withBad(1, '{');
        withBad += section("int", "\"coins\": 250") + ", " + section("float", "\"MusicVolume\": 0.5") +
                   ", " + section("string", "\"currentSaveName\": \"sav_4\"") +
                   (*c.into ? std::string() : std::string(", ") + c.bad) + "}";
        WriteAll(Prefs::FilePath(), withBad);
        SCOPED_TRACE(withBad);

        EXPECT_FALSE(Prefs::HasKey("a"));
        EXPECT_EQ(Prefs::GetInt("coins"), 250);
        EXPECT_EQ(Prefs::GetString("currentSaveName"), "sav_4");
        EXPECT_EQ(Prefs::GetFloat("MusicVolume"), 0.5f);
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find(c.problem), std::string::npos) << log.Errors()[0];
        EXPECT_NE(log.Errors()[0].find(Aside().string()), std::string::npos) << log.Errors()[0];
        EXPECT_EQ(ReadAll(Aside()), withBad);

        // The next save writes the good keys and the new one, not the bad value.
        Prefs::SetInt("loginDays", 2);
        ASSERT_TRUE(Prefs::Save());
        Prefs::Unload();
        EXPECT_EQ(Prefs::GetInt("coins"), 250);
        EXPECT_EQ(Prefs::GetString("currentSaveName"), "sav_4");
        EXPECT_EQ(Prefs::GetInt("loginDays"), 2);
        EXPECT_FALSE(Prefs::HasKey("a"));
        EXPECT_EQ(log.Errors().size(), 1u);
    }
}

TEST(Prefs, EarlierCorruptCopiesAreKept) {
    ScopedDataDir scope;
    LogCapture log;
    for (int run = 1; run <= 5; ++run) {
        WriteAll(Prefs::FilePath(), "broken " + std::to_string(run));
        Prefs::Unload();
        EXPECT_FALSE(Prefs::HasKey("a"));
    }
    // The newest is .corrupt, then .corrupt.1 and older; the oldest beyond three went.
    EXPECT_EQ(ReadAll(Aside()), "broken 5");
    EXPECT_EQ(ReadAll(Aside(1)), "broken 4");
    EXPECT_EQ(ReadAll(Aside(2)), "broken 3");
    EXPECT_EQ(ReadAll(Aside(3)), "broken 2");
    EXPECT_FALSE(std::filesystem::exists(Aside(4)));
}

TEST(Prefs, FileThatCannotBeReadIsNeverOverwritten) {
    // Stand-ins for a file without read permission (the tests may run as root): a FIFO,
    // which must not hang the game either, and a folder.
    for (bool fifo : {true, false}) {
        ScopedDataDir scope;
        LogCapture log;
        std::filesystem::create_directories(scope.dir);
        if (fifo) ASSERT_EQ(::mkfifo(Prefs::FilePath().c_str(), 0644), 0);
        else std::filesystem::create_directories(Prefs::FilePath() / "inside");
        SCOPED_TRACE(fifo ? "fifo" : "folder");

        EXPECT_EQ(Prefs::GetInt("coins", 7), 7);
        EXPECT_TRUE(log.Contains("cannot be read"));
        Prefs::SetInt("coins", 8);
        EXPECT_EQ(Prefs::GetInt("coins"), 8);  // play goes on in memory
        EXPECT_FALSE(Prefs::Save());
        EXPECT_EQ(std::filesystem::is_fifo(Prefs::FilePath()), fifo);
        EXPECT_EQ(std::filesystem::exists(Prefs::FilePath() / "inside"), !fifo);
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
