#pragma once
// What the rest of the game asks of the level's interface: sounds and music, the aim
// marker, the branch page, the bubble texts and the money effect. The UI manager
// implements it; components outside the managers reach it through IUIPort::Instance().
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Transform;
}

namespace VantorGame::Shared {

class IUIPort {
public:
    virtual ~IUIPort() = default;

    /// The current scene's UI manager, or null (outside a level, or a level without UI).
    static IUIPort* Instance();

    /// Plays the interface sound "Audios/" + sName once (a missing clip is logged).
    virtual void PlaySound(const std::string& sName) = 0;
    /// Plays the button click.
    virtual void PlayBtnSound() = 0;
    /// Back to the level's main page (the shop's back button).
    virtual void OpenMainPage() = 0;
    /// Plays the looping music "Audios/" + sName (replacing the music playing).
    virtual void PlayMusic(const std::string& sName) = 0;
    /// The level's music: the boss music on a boss level.
    virtual void PlayGameMusic() = 0;
    /// Plays "Audios/" + sName once at a world position.
    virtual void Play3dSound(const std::string& sName, const engine::Vector3& pos) = 0;
    /// The skin offer; `action` gets whether a skin was taken (false at once when there is
    /// no skin left to offer).
    virtual void ShowSkinSuiteUI(std::function<void(bool)> action) = 0;
    /// The skin shop grants and wears its entry of that asset name (nothing when it stocks
    /// none, or the level has no shop).
    virtual void ActivateSkinByName(const std::string& sName) = 0;
    /// Replaces the aim marker by one that follows `target` (none: just removes it).
    virtual void ShowAimIconAt(engine::Transform* target) = 0;
    /// Opens the branch page, one choice per world position; `action` gets the chosen index.
    virtual void ShowBranchPageAt(std::function<void(int32_t)> action, std::vector<engine::Vector3> poses) = 0;
    /// Hands over the open branch choice's answer once and forgets it (null when no choice
    /// is open): for a player that answers without pressing a button.
    virtual std::function<void(int32_t)> TakeBranchAction() = 0;

    /// A floating money text at a world position, with the money sound.
    virtual void ShowMoneyBubbleTextAt(engine::Vector3 worldPos, const std::string& text) = 0;
    /// A floating tip text at a world position.
    virtual void ShowTipsBubbleTextAt(engine::Vector3 worldPos, const std::string& text) = 0;
    /// A floating tip text in the middle of the screen.
    virtual void ShowTipsBubbleTextAtCenter(const std::string& text) = 0;
    /// Money won: the collect effect towards the balance, the purse credited, the money sound.
    virtual void ShowAddMoneyEffect(int32_t money) = 0;

    // The main page's buttons.
    /// The roulette, with no callback.
    virtual void ShowLotter() = 0;
    /// The seven-day sign-in.
    virtual void ShowSignIn() = 0;
    /// The skin shop.
    virtual void OpenShopPage() = 0;
    /// A rewarded video for the power weapon, then the level starts with it.
    virtual void StartGameWithPowerWeapon() = 0;
};

}  // namespace VantorGame::Shared
