#pragma once
// The player's spy. It walks the level path while the pad is held, aims and shoots by
// itself at what it can see (explosive barrels first), takes a cover pose beside cover,
// and plays the level's dramatic moments: branch choice, capture, death, revival, win.
// Its modes are the states of the StateMachine on the same object.
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"
#include "engine/core/StateContract.h"
#include "engine/core/StateMachine.h"

namespace engine {
class Animator;
class CapsuleCollider;
class PlayableDirector;
class Prefab;
class Transform;
}  // namespace engine

namespace VantorGame::Attributes {
class Health;
}
namespace VantorGame::Combat {
class Fighter;
}
namespace VantorGame::Core {
class RagdollController;
}
namespace VantorGame::Levels {
class LevelPath;
}

namespace VantorGame::Control {

class SkinSuiteController;

class PlayerController final : public engine::Component {
public:
    /// The spy's modes, as its authored graph names them.
    struct States {
        static constexpr const char* Init = "初始化";
        static constexpr const char* Moving = "移动";
        static constexpr const char* Stopped = "停止";
        static constexpr const char* Won = "胜利";
        static constexpr const char* Caught = "被抓";
        static constexpr const char* Dead = "死亡";
        static constexpr const char* ChoosingBranch = "分支选择";
        static constexpr const char* BranchConfirmed = "分支确认";
        static constexpr const char* Revived = "复活";
    };
    /// The triggers the spy fires into its own graph.
    struct Triggers {
        static constexpr const char* Move = "Move";
        static constexpr const char* Stop = "Stop";
        static constexpr const char* Die = "Die";
        static constexpr const char* Revive = "Revive";
        static constexpr const char* Catched = "Catched";
        static constexpr const char* ToBranch = "ToBranch";
        static constexpr const char* SetBranch = "SetBranch";
    };
    /// What the spy relies on in its graph (checked when data is validated). The won
    /// state is entered by code, so the graph need not lead there.
    static const engine::StateContract& Contract();

    engine::Ref<Levels::LevelPath> path;
    float movementSpeed = 10;
    /// Radius of the target search and length of the line-of-sight ray.
    float sightRaidus = 20;
    /// Seconds between two attack orders to the fighter.
    float reAimTime = 0.2f;
    /// Layers of targets; they also block the line of sight.
    engine::LayerMask targetMask{0};
    engine::LayerMask coverMask{0};
    /// The death cinematic, played when the spy dies or is caught.
    engine::Ref<engine::PlayableDirector> deadPDir;
    /// Dropped over a caught spy.
    std::shared_ptr<engine::Prefab> cagePrefab;
    /// Spawned where the spy is revived.
    std::shared_ptr<engine::Prefab> reviveEffectPrefab;

    engine::Event<> OnDie;
    engine::Event<> OnRevive;
    engine::Event<> OnCatched;
    engine::Event<> OnComplete;

    engine::Ref<engine::StateMachine> fsm;
    int32_t currentWaypointIndex = 0;
    bool isWin = false;
    bool isMoving = false;
    bool isCatched = false;
    bool isDeaded = false;
    bool isCovering = false;
    bool branchMode = false;
    engine::Ref<Combat::Fighter> fighter;
    engine::Ref<Attributes::Health> health;
    engine::Ref<Attributes::Health> target;
    engine::Ref<Core::RagdollController> rc;
    engine::Ref<engine::CapsuleCollider> cc;
    engine::Ref<SkinSuiteController> skinSuiteCtrl;
    float timeSinceLastAttack = std::numeric_limits<float>::infinity();
    bool isAttacking = false;
    engine::Ref<engine::Transform> cageObj;
    bool canCatched = true;

    PlayerController() = default;

    void Reflect(engine::Reflector& r) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    /// Fires "Revive": the game flow calls it when the player accepts the revive offer.
    void Revive();
    /// Fires "Move" when the spy may move (the pad was pressed).
    void StartMove();
    /// Fires "Stop" when the spy may move (the pad was released).
    void StopMove();
    /// A robot caught the spy: fires "Catched" once, unless a revival made it uncatchable.
    void Catched();
    /// Walks `newPath` from its start.
    void SetPath(Levels::LevelPath* newPath);
    /// False once won, while choosing a branch, caught or dead, and while play is paused.
    bool CanMove() const;
    bool CanCatched() const { return canCatched; }
    /// The level has started and is neither over nor paused.
    bool CanRunning() const;

    /// Whether the first thing on targetMask along the line from the eye point towards
    /// `other` (within sightRaidus) is `other` itself.
    bool CanTargeted(engine::GameObject* other) const;
    /// Living hit points (not the spy's own) in range and in sight, in overlap order.
    std::vector<Attributes::Health*> FindAllTargetsInRange() const;
    /// The nearest barrel in sight, else the nearest other target, else null.
    Attributes::Health* FindNewTargetInRange() const;
    /// The cover pose blend "H": `s` tells the side of the way (the y of eye x waypoint),
    /// `front` whether the forward probe hit, `c` the y of the probe x direction of the cover
    /// that was hit; walking leans fully, standing half as far.
    static float CoverBlend(float s, bool front, float c, bool walking);
    /// The centre of the body capsule in world space: origin of sight and cover rays.
    engine::Vector3 capsuleColliderCenterInWorldSpace() const;

    /// Per-frame targeting step; bound in data to the state machine's update notification.
    void OnUpdateState();
    void OnEnterState(const engine::State& state);
    void OnTakeDamage(float damage);
    void OnDieHandler();
    void OnTriggerAttackHandler();

    /// The spy reached waypoint currentWaypointIndex: branch, next waypoint, next path or win.
    void UpdateWaypoint();
    /// Starts the death cinematic from the camera that is live now.
    void RebuildDeadPDir();
    void ShowReviveEffect();
    /// Runs the death cinematic backwards at five times speed down to its start.
    engine::Routine tRewind();

    void DoSetStart();
    void DoStartMove();
    void DoStopMove();
    void DoMove();
    void DoCovering();
    void DoWin();

private:
    void Catch();
    void Die();
    void ChooseBranch();
    void Revived();
    engine::Routine DelayRevive();
    void OnBranchSelected(int32_t index);
    void FaceAwayFromCamera();
    void SetForward(const engine::Vector3& f);
    void ClearCover();
    engine::Animator* FindAnimator() const;
    void SetAnimFloat(const char* param, float value) const;
    void SetAnimBool(const char* param, bool value) const;
    bool IsBarrel(engine::GameObject* obj) const;
    /// Shows or hides the health bars under him (hidden while he sits in the cage).
    void ShowHealthBar(bool shown);

    bool listening = false;
    std::vector<engine::Ref<Levels::LevelPath>> branchListened;
    // Hit points when the cage fell: shots that land while he is caught do not count, so a
    // spy freed from the cage has them back.
    float healthWhenCaught = 0;
};

}  // namespace VantorGame::Control
