/*
 * Connects the scene to the service singletons. Awake initialises IronManager, and application
 * pauses and most button presses are forwarded to it. Invitations skip it and go directly to the
 * social service, with the outcome written to the log. The component keeps no state of its own.
 */
#include "game/Services/Main.h"

#include "game/Services/IronManager.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/platform/Settings.h"
#include "engine/services/Services.h"

namespace VantorGame::Services {

void Main::Reflect(engine::Reflector& r) {
    r.Method("showChaping", &Main::showChaping);
    r.Method("OpenReview", &Main::OpenReview);
    r.Method("showVideo", &Main::showVideo);
    r.Method("showBanner", &Main::showBanner);
    r.Method("showOffer", &Main::showOffer);
    r.Method("Invite", &Main::Invite);
    r.Method("InviteFriends", &Main::InviteFriends);
}

void Main::Awake() { IronManager::Instance()->Init(); }
void Main::OnApplicationPause(bool paused) { IronManager::Instance()->onApplicationPause(paused); }
void Main::showChaping() { IronManager::Instance()->showChaping(); }
void Main::OpenReview() { IronManager::Instance()->OpenReview(); }
// The panel passes an empty argument here and in showOffer, as it has nothing of its own to run
// afterwards.
void Main::showVideo() { IronManager::Instance()->showVideo({}); }
void Main::showBanner() { IronManager::Instance()->showBanner(IronManager::Banner_TOP); }
void Main::showOffer() { IronManager::Instance()->showOffer({}); }

void Main::Invite() {
    const std::string link = engine::Settings::GetString("social.inviteLink");
    // The link is read from the settings at each press. The result handler captures nothing, so it
    // stays valid even if this component is gone when the answer arrives.
    engine::Services::Social().Invite(kInviteMessage, link, [](const engine::ShareResult& r) {
        engine::Log::Info(std::string("invitation ") + (r.ok ? "sent" : "not sent: " + r.error));
    });
}

void Main::InviteFriends() { Invite(); }

}  // namespace VantorGame::Services
