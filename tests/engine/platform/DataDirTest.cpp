/*
 * Checks how the data folder is chosen, which names are allowed in it, and what the file helpers
 * do with ordinary, missing and special files. The tests that touch the disk work in the folder of
 * a ScopedDataDir, and look at it through std::filesystem where the helpers' own answer would not
 * be proof enough. The tests of the folder choice only compare paths.
 */
#include "engine/platform/DataDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "TempFolder.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

using testing::ScopedDataDir;

TEST(DataDir, FolderRulePrecedence) {
    // The inputs stand in order of precedence, and the first usable one wins. Only the last two
    // rules add a folder of the game's own. A relative path is taken as it is from the first
    // input, but not from the third.
    struct Case {
        DataDirInputs in;
        std::string expected;
    } cases[] = {
        {{"/cli", "/env", "/xdg", "/home/u"}, "/cli"},
        {{"", "/env", "/xdg", "/home/u"}, "/env"},
        {{"", "", "/xdg", "/home/u"}, "/xdg/vantor"},
        {{"", "", "", "/home/u"}, "/home/u/.local/share/vantor"},
        // A relative XDG_DATA_HOME is invalid and falls through to the home rule.
        {{"", "", "relative/xdg", "/home/u"}, "/home/u/.local/share/vantor"},
        {{"rel/cli", "/env", "", "/home/u"}, "rel/cli"},
    };
    for (const Case& c : cases) EXPECT_EQ(DataDir::Resolve(c.in).string(), c.expected) << c.expected;
}

TEST(DataDir, ExplicitSettingWinsOverEnvironment) {
    ::setenv("VANTOR_DATA_DIR", "/from/env", 1);
    DataDir::SetExplicit("/from/cli");
    EXPECT_EQ(DataDir::Path().string(), "/from/cli");
    // An empty path clears the explicit setting, so the variable set above counts again.
    DataDir::SetExplicit("");
    EXPECT_EQ(DataDir::Path().string(), "/from/env");
    ::unsetenv("VANTOR_DATA_DIR");
}

TEST(DataDir, NamesThatLeaveTheFolderAreRefused) {
    // A name must stay inside and name a file. So saves/.. is refused although it leads only back
    // to the folder itself, a trailing slash because it names a folder, and a backslash although
    // it is an ordinary character in a POSIX name.
    const char* refused[] = {"../outside", "/etc/passwd", "a/../../outside", "saves/..", "..", "", ".",
                             "saves/", "a\\..\\b", "./"};
    // ..hidden shows that the rule goes by whole path parts: a plain search for two dots would
    // refuse it.
    const char* accepted[] = {"prefs.json", "saves/sav_1.sav", "./x.txt", "a/./b", "名字.sav", "..hidden"};
    for (const char* n : refused) EXPECT_FALSE(DataDir::IsSafeName(n)) << n;
    for (const char* n : accepted) EXPECT_TRUE(DataDir::IsSafeName(n)) << n;

    ScopedDataDir scope;
    // Begins after the direct name checks, so that only the helpers' messages are counted.
    LogCapture log;
    EXPECT_FALSE(DataDir::WriteFile("../escaped.txt", "x"));
    EXPECT_FALSE(DataDir::ReadFile("/etc/hostname").has_value());
    EXPECT_FALSE(DataDir::DeleteFile("../data/x"));
    EXPECT_TRUE(DataDir::List("../").empty());
    EXPECT_FALSE(std::filesystem::exists(scope.temp.path / "escaped.txt"));
    // One error for each of the four refused calls. For List this is the only sign of a refusal,
    // since its empty result looks like that of an empty folder.
    ASSERT_EQ(log.Errors().size(), 4u);
    EXPECT_NE(log.Errors()[0].find("\"../escaped.txt\""), std::string::npos) << log.Errors()[0];
}

TEST(DataDir, FileHelpersWorkInsideAFolderCreatedOnDemand) {
    ScopedDataDir scope;
    EXPECT_FALSE(std::filesystem::exists(scope.dir));
    // Asking about a folder that does not exist yet is no error: the answers are just false and
    // empty.
    EXPECT_FALSE(DataDir::Exists("sav_1.sav"));
    EXPECT_TRUE(DataDir::List().empty());

    // The length 7 keeps the zero byte and what follows; without it the string would end after
    // "bin".
    ASSERT_TRUE(DataDir::WriteFile("sav_1.sav", std::string("bin\0ary", 7)));
    ASSERT_TRUE(DataDir::CreateFile("sav_2.sav"));
    ASSERT_TRUE(DataDir::WriteFile("shots/a.png", "png"));
    ASSERT_TRUE(DataDir::AppendFile("log.txt", "one\n"));
    ASSERT_TRUE(DataDir::AppendFile("log.txt", "two\n"));

    EXPECT_TRUE(std::filesystem::is_directory(scope.dir));
    EXPECT_EQ(DataDir::ReadFile("sav_1.sav"), std::string("bin\0ary", 7));
    // A created file reads as an empty string, unlike a missing one, which gives no value at all.
    EXPECT_EQ(DataDir::ReadFile("sav_2.sav"), "");
    EXPECT_EQ(DataDir::ReadFile("log.txt"), "one\ntwo\n");
    // The names come sorted, and the shots folder is neither listed nor entered.
    EXPECT_EQ(DataDir::List(), (std::vector<std::string>{"log.txt", "sav_1.sav", "sav_2.sav"}));
    EXPECT_EQ(DataDir::List("", ".sav"), (std::vector<std::string>{"sav_1.sav", "sav_2.sav"}));
    EXPECT_EQ(DataDir::List("shots"), (std::vector<std::string>{"a.png"}));

    EXPECT_TRUE(DataDir::WriteFile("sav_1.sav", "replaced"));
    EXPECT_EQ(DataDir::ReadFile("sav_1.sav"), "replaced");
    EXPECT_TRUE(DataDir::DeleteFile("sav_1.sav"));
    // False tells the caller that there was nothing to delete.
    EXPECT_FALSE(DataDir::DeleteFile("sav_1.sav"));
    EXPECT_FALSE(DataDir::Exists("sav_1.sav"));
    EXPECT_FALSE(DataDir::ReadFile("sav_1.sav").has_value());
}

TEST(DataDir, SpecialFilesAreNeverWaitedOn) {
    // A FIFO with no reader would block an ordinary open for ever; a folder is no file.
    ScopedDataDir scope;
    LogCapture log;
    std::filesystem::create_directories(scope.dir / "folder.jsonl");
    ASSERT_EQ(::mkfifo((scope.dir / "analytics.jsonl").c_str(), 0644), 0);
    for (const char* name : {"analytics.jsonl", "folder.jsonl"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(DataDir::AppendFile(name, "{}\n"));
        EXPECT_FALSE(DataDir::ReadFile(name).has_value());
        EXPECT_TRUE(log.Contains("not a regular file"));
    }
    // The refused append must not have put an ordinary file in the FIFO's place.
    EXPECT_TRUE(std::filesystem::is_fifo(scope.dir / "analytics.jsonl"));
}

TEST(DataDir, TemporariesOfInterruptedWritesAreCleanedAtStart) {
    ScopedDataDir scope;
    // The mark is a leading dot, then a name, then .tmp- and exactly six characters; the
    // look-alikes below include endings of four and seven.
    const std::vector<std::string> stale = {".prefs.json.tmp-a1B2c3", "saves/.sav_1.sav.tmp-ZZZZZZ",
                                            ".sav_3.sav.tmp-000000"};
    // Look-alikes that are data: no leading dot, a short suffix, the wrong mark.
    const std::vector<std::string> kept = {"prefs.json", "notes.tmp-a1B2c3", ".x.tmp-a1B2", ".sav.tmp-a1B2c3d",
                                           "saves/sav_1.sav"};
    for (auto& name : stale) ASSERT_TRUE(DataDir::WriteFile(name, "half"));
    for (auto& name : kept) ASSERT_TRUE(DataDir::WriteFile(name, "whole"));

    // The count covers the one in saves/ too, so the search has to enter subfolders.
    EXPECT_EQ(DataDir::RemoveStaleTemporaries(), int(stale.size()));
    for (auto& name : stale) EXPECT_FALSE(std::filesystem::exists(scope.dir / name)) << name;
    for (auto& name : kept) EXPECT_EQ(DataDir::ReadFile(name), "whole") << name;
    EXPECT_EQ(DataDir::RemoveStaleTemporaries(), 0);
}

}  // namespace
}  // namespace engine
