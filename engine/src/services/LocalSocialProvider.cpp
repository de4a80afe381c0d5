/*
 * Handles social calls with no network behind them: links and invites are logged and reported as
 * failed, while screenshots are written to the data directory. Shares and invites answer through
 * their done callback before they return, by way of Report, which accepts an empty callback.
 */
#include "engine/services/LocalSocialProvider.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DataDir.h"

namespace engine {
namespace {

// The eight bytes that open a PNG file. None of them is zero, so the string_view takes its full
// length from the literal.
constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";

void Report(const ISocialProvider::Done& done, ShareResult result) {
    if (done) done(result);
}

}  // namespace

// Reports success before returning; the second callback is ignored.
void LocalSocialProvider::Init(std::function<void(bool)> onInitialised, std::function<void(bool)>) {
    initialised = true;
    if (onInitialised) onInitialised(true);
}

void LocalSocialProvider::ActivateApp() { Log::Info("local social: app activated"); }

void LocalSocialProvider::ShareLink(const std::string& url, const std::string& title, const std::string&,
                                    Done done) {
    Log::Info("local social: share link \"" + title + "\" " + url);
    Report(done, {false, {}, "no social network in this build"});
}

void LocalSocialProvider::ShareScreenshot(std::string_view png, Done done) {
    if (!png.starts_with(kPngSignature)) {
        Log::Error("local social: the shared screenshot is not a PNG file (" + std::to_string(png.size()) +
                   " bytes); nothing saved");
        Report(done, {false, {}, "not a PNG file"});
        return;
    }
    LocalDateTime t = Clock::LocalNow();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    std::string name = std::string("screenshots/share-") + stamp + ".png";
    // Names are stamped to the second, so a second share within that second gets "-2" and the next
    // "-3", instead of overwriting the earlier picture.
    for (int n = 2; DataDir::Exists(name); ++n) name = std::string("screenshots/share-") + stamp + "-" + std::to_string(n) + ".png";
    if (!DataDir::WriteFile(name, png)) {
        Report(done, {false, {}, "cannot write " + name});
        return;
    }
    // name is relative to the data directory; the caller gets the full path.
    std::string path = DataDir::Path().string() + "/" + name;
    Log::Info("local social: screenshot saved to " + path);
    Report(done, {true, path, {}});
}

void LocalSocialProvider::Invite(const std::string& message, const std::string& link, Done done) {
    Log::Info("local social: invite \"" + message + "\" " + link);
    Report(done, {false, {}, "no social network in this build"});
}

}  // namespace engine
