// The console side of the log: what it shows, how it collapses repeats, and that the file
// and the sinks still get every line.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "TempFolder.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Runs `body` with the console on, returning what it printed on stderr.
template <class F>
std::string Console(bool verbose, F body) {
    Log::SetConsoleVerbose(verbose);
    Log::SetStderr(true);
    ::testing::internal::CaptureStderr();
    body();
    Log::Flush();
    std::string printed = ::testing::internal::GetCapturedStderr();
    Log::SetStderr(false);
    Log::SetConsoleVerbose(true);
    return printed;
}

TEST(LogConsole, ShowsOnlyWarningsErrorsAndNoticesUnlessVerbose) {
    auto lines = [] {
        Log::Info("1:0");
        Log::Warning("no sound device");
        Log::Error("bad prefab");
        Log::Notice("screenshot out.png");
    };
    EXPECT_EQ(Console(false, lines), "warning: no sound device\nerror: bad prefab\nscreenshot out.png\n");
    EXPECT_EQ(Console(true, lines), "1:0\nwarning: no sound device\nerror: bad prefab\nscreenshot out.png\n");
}

TEST(LogConsole, RepeatsAreCountedNotPrintedAndTheFileKeepsEveryLine) {
    testing::TempFolder folder;
    const std::string file = (folder.path / "run.log").string();
    ASSERT_TRUE(Log::SetFile(file));
    LogCapture capture;
    std::string printed = Console(true, [] {
        // Two lines that alternate every frame, as the spy's cover and range lines do.
        for (int frame = 0; frame < 50; ++frame) {
            Log::Info("在前方！！！");
            Log::Info("目标不在攻击范围内。");
        }
        Log::Warning("目标不在攻击范围内。");  // another level is another line
    });
    Log::SetFile("");
    EXPECT_EQ(printed,
              "在前方！！！\n目标不在攻击范围内。\nwarning: 目标不在攻击范围内。\n"
              "(49 more times) 在前方！！！\n(49 more times) 目标不在攻击范围内。\n");
    EXPECT_EQ(capture.Lines().size(), 101u) << "sinks see every line";
    std::ifstream in(file);
    int lines = 0;
    for (std::string line; std::getline(in, line);) ++lines;
    EXPECT_EQ(lines, 101) << "the file sees every line";
}

TEST(LogConsole, ALineThatLeftTheWindowIsShownAgainAfterItsCount) {
    std::string printed = Console(true, [] {
        Log::Info("same");
        Log::Info("same");
        for (size_t i = 0; i < Log::kConsoleRepeatWindow; ++i) Log::Info("other " + std::to_string(i));
        Log::Info("same");
    });
    std::istringstream in(printed);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_GE(lines.size(), Log::kConsoleRepeatWindow + 3);
    EXPECT_EQ(lines[0], "same");
    EXPECT_EQ(lines[Log::kConsoleRepeatWindow + 1], "(1 more time) same") << printed;
    EXPECT_EQ(lines[Log::kConsoleRepeatWindow + 2], "same") << printed;
}

}  // namespace
}  // namespace engine
