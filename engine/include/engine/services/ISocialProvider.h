#pragma once
// A social network: start-up, app activation, sharing and invitations.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

struct ShareResult {
    bool ok = false;
    std::string path;   // where a shared picture was kept, when it was kept locally
    std::string error;
};

class ISocialProvider {
public:
    virtual ~ISocialProvider() = default;
    using Done = std::function<void(const ShareResult&)>;

    /// Starts the network. `onInitialised` reports success; `onHideGame` reports
    /// whether the game is shown again (true) or hidden behind the network's UI (false).
    virtual void Init(std::function<void(bool ok)> onInitialised, std::function<void(bool gameShown)> onHideGame) = 0;
    virtual bool IsInitialised() const = 0;
    /// Reports that the app was opened.
    virtual void ActivateApp() = 0;
    virtual void ShareLink(const std::string& url, const std::string& title, const std::string& description,
                           Done done) = 0;
    /// Shares a PNG picture (the encoded file bytes).
    virtual void ShareScreenshot(std::string_view png, Done done) = 0;
    virtual void Invite(const std::string& message, const std::string& link, Done done) = 0;
};

}  // namespace engine
