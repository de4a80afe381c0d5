/*
 * Checks the local analytics, rating and share providers by their effects: the files they leave in
 * the data folder, the launches they ask for, the results they pass to callbacks and the errors
 * they log. Each test opens a ScopedDataDir before it touches a provider. Tests whose output
 * depends on the time install a fixed clock, and those that may open a store page install a
 * launcher that only records, then take it out at the end.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/stat.h>

#include "TempFolder.h"
#include "engine/core/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/OpenURL.h"
#include "engine/platform/Settings.h"
#include "engine/services/JsonLinesAnalytics.h"
#include "engine/services/LocalReviewDialog.h"
#include "engine/services/LocalReviewProvider.h"
#include "engine/services/LocalSocialProvider.h"
#include "engine/services/Services.h"

namespace engine {
namespace {

using testing::ScopedDataDir;

// Installs a fixed clock for the length of a scope; the destructor passes null to Clock to take it
// out again. Ownership goes to Clock, so the clock member is a borrowed pointer for calls such as
// Advance.
struct FixedClockScope {
    FixedClockScope(double now, int32_t offset) {
        auto c = std::make_unique<FixedClock>(now, offset);
        // Taken before the move below, which leaves c null.
        clock = c.get();
        Clock::Set(std::move(c));
    }
    ~FixedClockScope() { Clock::Set(nullptr); }
    FixedClock* clock;
};

// Gives one parsed object per line, so the size is the number of lines: getline strips the newline
// and adds no empty item after the last one. A blank or half-written line makes parse throw, which
// fails the test.
std::vector<nlohmann::json> Lines(const std::string& text) {
    std::vector<nlohmann::json> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

TEST(JsonLinesAnalytics, AppendsOneObjectPerCall) {
    ScopedDataDir scope;
    // The first line is expected to hold exactly 1714521600, so the eight hour offset must not
    // leak into the logged time.
    FixedClockScope clock(1714521600, 8 * 3600);
    {
        // This writer is gone before the next one is made, so six lines in the end mean that a new
        // writer keeps what the file already held.
        JsonLinesAnalytics analytics;
        analytics.LevelBegin("Level 3");
        clock.clock->Advance(1.5);
        analytics.LevelFail("Level 3", "被捕");
        analytics.CustomEvent("视频", {{"展示", "1"}});
        analytics.ChargeRequested({"1714521601", "视频", 1.0, "CNY", 1.0, "AD"});
        analytics.ChargeSucceeded("1714521601");
    }
    JsonLinesAnalytics later;  // a later run appends to the same file
    later.LevelComplete("Level 3");

    auto text = DataDir::ReadFile("analytics.jsonl");
    ASSERT_TRUE(text.has_value());
    auto lines = Lines(*text);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], nlohmann::json::parse(
                            R"({"time":1714521600.0,"type":"level","name":"Level 3","params":{"state":"begin"}})"));
    EXPECT_EQ(lines[1]["time"], 1714521601.5);
    EXPECT_EQ(lines[1]["params"], nlohmann::json::parse(R"({"state":"fail","cause":"被捕"})"));
    EXPECT_EQ(lines[2]["type"], "custom");
    EXPECT_EQ(lines[2]["name"], "视频");
    EXPECT_EQ(lines[2]["params"]["展示"], "1");
    // The whole object is compared: the amounts of 1.0 come out as the string "1", and the id
    // 1714521601 is not among the params.
    EXPECT_EQ(lines[3]["params"], nlohmann::json::parse(
                                      R"({"item":"视频","amount":"1","currency":"CNY","virtualAmount":"1","paymentType":"AD"})"));
    EXPECT_EQ(lines[4]["type"], "charge_success");
    EXPECT_EQ(lines[5]["params"]["state"], "complete");
}

// Eight lines with room for three: 1 to 3 fill the first file, 4 to 6 the second, and 7 and 8
// start the third. The second rotation replaces the old file that held 1 to 3, so 4 to 6 are left
// there.
TEST(JsonLinesAnalytics, AFullFileIsRotatedKeepingOneOldFile) {
    ScopedDataDir scope;
    FixedClockScope clock(1714521600, 0);
    // The sample sets the size limit, so the logged lines must be as long as it is. The level
    // numbers stay at one digit and the clock stands still for that reason.
    const std::string line = JsonLinesAnalytics::Line({"level", "Level 1", {{"state", "begin"}}}, 1714521600);
    // Room for three lines a file.
    JsonLinesAnalytics analytics("analytics.jsonl", 3 * line.size() + 1);
    for (int i = 1; i <= 8; ++i) analytics.LevelBegin("Level " + std::to_string(i));
    auto current = Lines(DataDir::ReadFile("analytics.jsonl").value_or(""));
    auto old = Lines(DataDir::ReadFile("analytics.jsonl.1").value_or(""));
    ASSERT_EQ(current.size(), 2u);
    ASSERT_EQ(old.size(), 3u);
    EXPECT_EQ(old.front()["name"], "Level 4") << "the oldest lines are dropped, one old file is kept";
    EXPECT_EQ(current.back()["name"], "Level 8");
    EXPECT_FALSE(DataDir::Exists("analytics.jsonl.2"));
    EXPECT_EQ(JsonLinesAnalytics::kMaxBytes, 1024u * 1024u);
}

TEST(JsonLinesAnalytics, APipeInPlaceOfTheFileIsLeftAloneWithoutBlocking) {
    ScopedDataDir scope;
    LogCapture capture;
    // mkfifo does not create missing folders, so the data folder has to exist first.
    ASSERT_TRUE(DataDir::Ensure());
    const std::string fifo = (scope.dir / "analytics.jsonl").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    JsonLinesAnalytics analytics;
    analytics.LevelBegin("Level 1");  // would block forever if it opened the pipe
    analytics.LevelBegin("Level 2");
    ASSERT_EQ(capture.Errors().size(), 1u) << "one error line, not one per event";
    EXPECT_NE(capture.Errors()[0].find("analytics.jsonl"), std::string::npos);
}

// Each case asks a new dialog twice. The first request waits for an answer while the second is
// refused at once with code 3, so the refusal is results[0] and the answer results[1]. Declining
// and low ratings are ok results too. The store opens from 4 stars up, and 9, beyond the scale,
// acts like a high rating.
TEST(LocalReviewDialog, AnyAnswerEndsTheFlowAndHighRatingsOpenTheStorePage) {
    ScopedDataDir scope;
    std::vector<std::vector<std::string>> launched;
    // Records the arguments and reports success in place of starting a process.
    SetProcessLauncher([&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    Settings::Set("review.url", "https://example.com/store/vantor");
    struct Case {
        int stars;  // 0: not now
        bool opensStore;
    } cases[] = {{0, false}, {1, false}, {3, false}, {4, true}, {5, true}, {9, true}};
    for (const Case& c : cases) {
        launched.clear();
        LocalReviewDialog dialog;
        std::vector<ReviewResult> results;
        dialog.RequestReview([&](const ReviewResult& r) { results.push_back(r); });
        EXPECT_TRUE(dialog.showing());
        dialog.RequestReview([&](const ReviewResult& r) { results.push_back(r); });
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].errorCode, 3) << "one dialog at a time";
        if (c.stars == 0) dialog.NotNow();
        else dialog.Rate(c.stars);
        EXPECT_FALSE(dialog.showing());
        ASSERT_EQ(results.size(), 2u);
        EXPECT_TRUE(results[1].ok) << c.stars;
        EXPECT_EQ(launched.size(), c.opensStore ? 1u : 0u) << c.stars;
        dialog.Rate(5);  // the dialog is gone: nothing more happens
        EXPECT_EQ(results.size(), 2u);
    }
    // The launcher refers to the local vector, so it is taken out while that vector still exists.
    SetProcessLauncher({});
}

TEST(LocalSocialProvider, ScreenshotIsSavedIntoTheDataFolder) {
    ScopedDataDir scope;
    // In UTC this is 20:30:15 on 29 February. The offset carries it into March, so the file name
    // shows that the date as well as the hour is local.
    FixedClockScope clock(1709238615, 8 * 3600);  // 2024-03-01 04:30:15 local
    LocalSocialProvider social;
    // The explicit lengths keep the zero byte: without the 5, "\0body" would give an empty string.
    // The data is the 8-byte PNG signature and 5 more bytes.
    const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + std::string("\0body", 5);

    std::vector<ShareResult> results;
    auto keep = [&](const ShareResult& r) { results.push_back(r); };
    social.ShareScreenshot(png, keep);
    social.ShareScreenshot(png, keep);  // same second: a new name, not an overwrite
    ASSERT_EQ(results.size(), 2u);
    ASSERT_TRUE(results[0].ok && results[1].ok);
    EXPECT_EQ(results[0].path, (scope.dir / "screenshots/share-20240301-043015.png").string());
    EXPECT_EQ(results[1].path, (scope.dir / "screenshots/share-20240301-043015-2.png").string());
    EXPECT_EQ(DataDir::ReadFile("screenshots/share-20240301-043015.png"), png);

    LogCapture log;
    // Without the PNG signature the data is refused: no third file, and one error. The capture
    // starts after the two good saves, so it counts this call alone.
    social.ShareScreenshot("GIF89a", keep);
    EXPECT_FALSE(results[2].ok);
    EXPECT_EQ(DataDir::List("screenshots").size(), 2u);
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST(LocalReviewProvider, OpensTheConfiguredStorePage) {
    ScopedDataDir scope;
    std::vector<std::vector<std::string>> launched;
    SetProcessLauncher([&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    LocalReviewProvider review;
    std::vector<ReviewResult> results;
    // No store address is set yet, so this request fails with code 1 and launches nothing; the one
    // launch counted below is from the second request.
    review.RequestReview([&](const ReviewResult& r) { results.push_back(r); });
    Settings::Set("review.url", "https://store.example.com/app?id=1");
    review.RequestReview([&](const ReviewResult& r) { results.push_back(r); });
    SetProcessLauncher({});

    ASSERT_EQ(results.size(), 2u);
    EXPECT_FALSE(results[0].ok);
    EXPECT_EQ(results[0].errorCode, 1);
    EXPECT_TRUE(results[1].ok);
    ASSERT_EQ(launched.size(), 1u);
    // The address follows the program name as a single argument, with its query part unchanged.
    EXPECT_EQ(launched[0][1], "https://store.example.com/app?id=1");
}

}  // namespace
}  // namespace engine
