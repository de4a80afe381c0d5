#include "engine/platform/OpenURL.h"

#ifndef __EMSCRIPTEN__
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <cctype>
#include <cstring>
#include <thread>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {
namespace {

bool SpawnDetached(const std::vector<std::string>& args) {
#ifdef __EMSCRIPTEN__
    // A page starts no programs; links go through the browser the app installs.
    Log::Error("cannot start " + args[0] + " in a web page");
    return false;
#else
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = ::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        Log::Error("cannot start " + args[0] + ": " + std::strerror(rc));
        return false;
    }
    // Reap the child off the main thread so it leaves no zombie behind.
    std::thread([pid] {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }).detach();
    return true;
#endif
}

ProcessLauncher& Launcher() {
    static ProcessLauncher launcher;
    return launcher;
}

std::function<bool(const std::string&)>& Browser() {
    static std::function<bool(const std::string&)> browser;
    return browser;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

bool IsOpenableURL(std::string_view url) {
    size_t hostStart;
    if (StartsWithNoCase(url, "https://")) hostStart = 8;
    else if (StartsWithNoCase(url, "http://")) hostStart = 7;
    else return false;
    // Only the characters a URL may hold (RFC 3986); quotes, spaces, backslashes and
    // the like never reach the launcher, whatever it does with its argument.
    static constexpr std::string_view kAllowed =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~:/?#[]@!$&'()*+,;=%";
    if (url.find_first_not_of(kAllowed) != std::string_view::npos) return false;
    size_t hostEnd = url.find_first_of("/?#", hostStart);
    if (hostEnd == std::string_view::npos) hostEnd = url.size();
    return hostEnd > hostStart;
}

bool OpenURL(std::string_view url) {
    if (!IsOpenableURL(url)) {
        Log::Error("OpenURL: refused \"" + std::string(url) + "\": only http and https links are opened");
        return false;
    }
    if (Browser()) return Browser()(std::string(url));
    std::vector<std::string> argv{"xdg-open", std::string(url)};
    return Launcher() ? Launcher()(argv) : SpawnDetached(argv);
}

void SetProcessLauncher(ProcessLauncher launcher) { Launcher() = std::move(launcher); }

void SetBrowser(std::function<bool(const std::string& url)> browser) { Browser() = std::move(browser); }

}  // namespace engine
