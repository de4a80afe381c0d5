#pragma once
// Sharing with no social network: a shared screenshot is saved into the data folder
// (screenshots/share-YYYYMMDD-HHMMSS.png, local time); links and invitations are
// only logged.
#include "engine/services/ISocialProvider.h"

namespace engine {

class LocalSocialProvider : public ISocialProvider {
public:
    void Init(std::function<void(bool)> onInitialised, std::function<void(bool)> onHideGame) override;
    bool IsInitialised() const override { return initialised; }
    void ActivateApp() override;
    void ShareLink(const std::string& url, const std::string& title, const std::string& description,
                   Done done) override;
    /// Saves the bytes when they are a PNG file; the result's path is the file written.
    void ShareScreenshot(std::string_view png, Done done) override;
    void Invite(const std::string& message, const std::string& link, Done done) override;

private:
    bool initialised = false;
};

}  // namespace engine
