#pragma once
// The UI's page machine. This holds the revive prompt's events and the two triggers the
// game flow fires; the pages and their entry points build on it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/StateMachine.h"
#include "game/Shared/IUIPort.h"

namespace engine {
class Prefab;
class Transform;
}  // namespace engine

namespace VantorGame::Managers {

class UIManager : public engine::Component, public Shared::IUIPort {
public:
    engine::Event<> OnRevive;
    engine::Event<> OnGiveUp;

    UIManager();
    ~UIManager() override;
    static UIManager* Instance();

    void Reflect(engine::Reflector& r) override;
    void Awake() override;
    void Start() override;
    bool WantsUpdates() const override { return false; }

    /// Fires "RevivePage": the revive page with its countdown.
    void ShowReviveUI();
    /// Fires "Resume": back to the play page after a revive.
    void ResumeGame();
    /// Opens the branch page: one choice per world position in `poses`; `action` is
    /// called with the index of the chosen one. Fires "BranchPage".
    void ShowBranchPageAt(std::function<void(int32_t)> action, std::vector<engine::Vector3> poses) override;
    std::function<void(int32_t)> TakeBranchAction() override;

    // Sound and music: thin wrappers over the MusicManager; every name is a clip name
    // below "Audios/".
    /// Plays the button click "按钮音效".
    void PlayBtnSound() override;
    /// Plays the sound "Audios/" + sName once (a missing clip is logged).
    void PlaySound(const std::string& sName) override;
    /// As PlaySound(sName): volume and pitch are accepted and ignored.
    void PlaySound(const std::string& sName, float volume, float pitch);
    /// Plays the music "Audios/" + sName, looping unless asked otherwise.
    void PlayMusic(const std::string& sName) override { PlayMusic(sName, true); }
    void PlayMusic(const std::string& sName, bool isLoop);
    /// The boss music on a boss level, else the level music, looping.
    void PlayGameMusic() override;
    /// Plays "Audios/" + sName once at a world position.
    void Play3dSound(const std::string& sName, engine::Vector3 pos) override;
    /// Replaces the aim marker: a new one from aimIconPrefab under gamePage, one world unit
    /// above `target` on screen, following it.
    void ShowAimIconAt(engine::Transform* target) override;

    /// Plays "获得钞票", then a bubbleMoneyPrefab text at the screen point of worldPos.
    void ShowMoneyBubbleTextAt(engine::Vector3 worldPos, const std::string& text) override;
    void ShowTipsBubbleTextAt(engine::Vector3 worldPos, const std::string& text) override;
    void ShowTipsBubbleTextAtCenter(const std::string& text) override;
    /// A copy of `bubble` under mainUI at a screen point, showing `text`, gone after 1 s.
    void ShowBubbleTextAt(const std::shared_ptr<engine::Prefab>& bubble, engine::Vector3 worldPos,
                          const std::string& text);
    void ShowBubbleTextAtCenter(const std::shared_ptr<engine::Prefab>& bubble, const std::string& text);
    /// Credits the scene's purse with `money` and plays "获得钞票".
    void ShowAddMoneyEffect(int32_t money) override;

    /// Parent of the bubble texts.
    engine::Ref<engine::Transform> mainUI;
    std::shared_ptr<engine::Prefab> bubbleMoneyPrefab;
    std::shared_ptr<engine::Prefab> bubbleTipsPrefab;

    /// In-level page root (the HUD); parent of the aim marker.
    engine::Ref<engine::Transform> gamePage;
    std::shared_ptr<engine::Prefab> aimIconPrefab;
    /// The one live aim marker, or none.
    engine::Ref<engine::GameObject> aimIconObj;

    /// The open branch choice: whom to tell and where its buttons go.
    std::function<void(int32_t)> branchAction;
    std::vector<engine::Vector3> branchPoses;

    engine::Ref<engine::StateMachine> fsm;
};

}  // namespace VantorGame::Managers
