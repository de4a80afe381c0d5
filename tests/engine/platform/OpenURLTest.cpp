/*
 * Checks which links OpenURL accepts and who receives them. Each test replaces the process
 * launcher with a recorder, so no program is started. An accepted link goes to the installed
 * browser function, or to xdg-open when there is none; a refused one reaches neither and is
 * logged.
 */
#include "engine/platform/OpenURL.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The launcher holds a pointer to this object, so the destructor has to remove it before the
// recorded calls go away.
struct RecordedLaunches {
    RecordedLaunches() {
        Log::SetStderr(false);
        SetProcessLauncher([this](const std::vector<std::string>& argv) {
            calls.push_back(argv);
            // Reports a successful start, which OpenURL passes on as its own result.
            return true;
        });
    }
    ~RecordedLaunches() { SetProcessLauncher({}); }
    std::vector<std::vector<std::string>> calls;
};

TEST(OpenURL, WebLinksGoToXdgOpenAsOneArgument) {
    RecordedLaunches launches;
    const char* links[] = {
        "https://example.com",
        "http://example.com/path?q=1&r=2;s#frag",
        "HTTPS://Example.com/a%20b",
        "https://example.com/$(x)'y'",  // no shell: these are plain characters of the argument
    };
    for (const char* url : links) {
        launches.calls.clear();
        EXPECT_TRUE(OpenURL(url)) << url;
        ASSERT_EQ(launches.calls.size(), 1u) << url;
        EXPECT_EQ(launches.calls[0], (std::vector<std::string>{"xdg-open", url}));
    }
}

TEST(OpenURL, RefusesOtherSchemesAndShellLikeText) {
    RecordedLaunches launches;
    LogCapture log;
    // Besides other schemes this covers a missing host, spaces, quotes and line breaks. A leading
    // hyphen could be taken for an option by the program started, and a leading space is not
    // trimmed but refused.
    const char* refused[] = {
        "file:///etc/passwd",
        "javascript:alert(1)",
        "ftp://example.com/x",
        "example.com",
        "https://",
        "https:///path",
        "http://example.com; rm -rf ~",
        "https://example.com/`reboot`",
        "https://example.com/\"quoted\"",
        "https://example.com/a\nb",
        "-https://example.com",
        " https://example.com",
        "",
    };
    for (const char* url : refused) {
        log.Clear();
        EXPECT_FALSE(OpenURL(url)) << url;
        ASSERT_EQ(log.Errors().size(), 1u) << url;
        // The text is logged as it came, with even the line break unchanged.
        EXPECT_NE(log.Errors()[0].find(url), std::string::npos);
    }
    EXPECT_TRUE(launches.calls.empty());
}

TEST(OpenURL, AnInstalledBrowserGetsOnlyTheAcceptedLinks) {
    RecordedLaunches launches;
    LogCapture log;
    std::vector<std::string> opened;
    SetBrowser([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    EXPECT_TRUE(OpenURL("https://example.com/more"));
    EXPECT_FALSE(OpenURL("javascript:alert(1)"));
    EXPECT_FALSE(OpenURL("file:///etc/passwd"));
    // The function refers to the local list, so it is removed before that list goes out of scope.
    SetBrowser({});
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/more"});
    EXPECT_TRUE(launches.calls.empty()) << "the browser replaces xdg-open";
}

}  // namespace
}  // namespace engine
