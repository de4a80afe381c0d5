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

namespace engine {
class AudioSource;
class Prefab;
class Transform;
}  // namespace engine

namespace VantorGame::Managers {

class UIManager : public engine::Component {
public:
    engine::Event<> OnRevive;
    engine::Event<> OnGiveUp;

    UIManager();
    ~UIManager() override;
    static UIManager* Instance();

    void Reflect(engine::Reflector& r) override;
    void Awake() override;
    bool WantsUpdates() const override { return false; }

    /// Fires "RevivePage": the revive page with its countdown.
    void ShowReviveUI();
    /// Fires "Resume": back to the play page after a revive.
    void ResumeGame();
    /// Opens the branch page: one choice per world position in `poses`; `action` is
    /// called with the index of the chosen one. Fires "BranchPage".
    void ShowBranchPageAt(std::function<void(int32_t)> action, std::vector<engine::Vector3> poses);

    /// Plays the interface sound "Audios/" + sName once (a missing clip is logged).
    void PlaySound(const std::string& sName);
    /// Replaces the aim marker: a new one from aimIconPrefab under gamePage, one world unit
    /// above `target` on screen, following it.
    void ShowAimIconAt(engine::Transform* target);

    /// In-level page root (the HUD); parent of the aim marker.
    engine::Ref<engine::Transform> gamePage;
    std::shared_ptr<engine::Prefab> aimIconPrefab;
    /// The one live aim marker, or none.
    engine::Ref<engine::GameObject> aimIconObj;

    /// The open branch choice: whom to tell and where its buttons go.
    std::function<void(int32_t)> branchAction;
    std::vector<engine::Vector3> branchPoses;

    engine::Ref<engine::StateMachine> fsm;

private:
    /// Plain stereo source for interface sounds, added on first use.
    engine::Ref<engine::AudioSource> soundSource;
};

}  // namespace VantorGame::Managers
