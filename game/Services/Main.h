#pragma once
// The service test panel: a scene component whose handlers test buttons bind to, one per
// facade call, plus two that send an app invitation through the social network.
#include <string>

#include "engine/core/Component.h"

namespace VantorGame::Services {

class Main : public engine::Component {
public:
    /// The invitation text.
    static constexpr const char* kInviteMessage = "Come play this great game!";

    void Reflect(engine::Reflector& r) override;
    void Awake() override;
    void OnApplicationPause(bool paused) override;
    bool WantsUpdates() const override { return false; }

    void showChaping();
    void OpenReview();
    void showVideo();
    void showBanner();
    void showOffer();
    /// Both invitation handlers send the same link (setting "social.inviteLink").
    void Invite();
    void InviteFriends();
};

}  // namespace VantorGame::Services
