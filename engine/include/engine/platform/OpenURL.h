#pragma once
// Opening a web link in the system browser. Only http and https links are accepted;
// the link is handed to xdg-open as one argument, never through a shell.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Starts a program with an argument list (argv[0] is looked up in PATH); false when
/// it cannot be started.
using ProcessLauncher = std::function<bool(const std::vector<std::string>& argv)>;

/// True for an absolute http:// or https:// link with a host, made only of the
/// characters a URL may contain (no spaces, quotes or control characters).
bool IsOpenableURL(std::string_view url);

/// Opens the link in the browser; refuses (and logs) anything IsOpenableURL rejects, so
/// no other scheme ever reaches the browser.
bool OpenURL(std::string_view url);

/// How an accepted link is opened (the app hands over SDL's browser call); empty: xdg-open.
void SetBrowser(std::function<bool(const std::string& url)> browser);

/// Replaces how programs are started (tests record the calls); empty restores posix_spawnp.
void SetProcessLauncher(ProcessLauncher launcher);

}  // namespace engine
