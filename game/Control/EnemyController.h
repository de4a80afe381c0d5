#pragma once
// An enemy soldier: walks its patrol route (a loop or back and forth, standing a while
// at each waypoint) or guards its start position, and shoots the spy while its vision
// has noticed him and he is within its weapon's range. It never chases. Its death is
// the "死亡" state of its state machine: vision off, ragdoll, no collider.
#include <cstdint>
#include <limits>

#include "game/Shared/LazyValue.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/StateContract.h"

namespace engine {
class GameObject;
class StateMachine;
struct State;
}  // namespace engine

namespace VantorGame::Attributes {
class Health;
}
namespace VantorGame::Combat {
class EnemyVision;
class Fighter;
class VisionTarget;
}  // namespace VantorGame::Combat
namespace VantorGame::Core {
class RagdollController;
}
namespace VantorGame::Movement {
class Mover;
}

namespace VantorGame::Control {

class PatrolPath;
class SkinSuiteController;

class EnemyController final : public engine::Component {
public:
    /// The soldier's states, as its authored graph names them (patrol and attack are
    /// chosen each frame from what it sees, not from the state).
    struct States {
        static constexpr const char* Patrol = "侦察";
        static constexpr const char* Attack = "攻击";
        static constexpr const char* Dead = "死亡";
    };
    struct Triggers {
        static constexpr const char* Die = "Die";
    };
    /// What the soldier relies on in its graph: "Die" leads to the dead state.
    static const engine::StateContract& Contract();

    /// The route; none means the soldier guards its start position.
    engine::Ref<PatrolPath> patrolPath;
    /// Distance at which a waypoint counts as reached.
    float waypointTolerance = 1;
    /// Seconds to stand at each waypoint.
    float waypointDwellTime = 3;
    /// Fraction of the mover's maximum speed while patrolling.
    float patrolSpeedFraction = 0.2f;
    /// Loop the route; otherwise walk it back and forth.
    bool loopPath = false;

    // Found at creation.
    engine::Ref<Combat::Fighter> fighter;
    engine::Ref<Attributes::Health> health;
    engine::Ref<Movement::Mover> mover;
    engine::Ref<Combat::EnemyVision> vision;
    engine::Ref<engine::GameObject> player;
    engine::Ref<Attributes::Health> playerHealth;
    engine::Ref<Core::RagdollController> rc;
    engine::Ref<SkinSuiteController> skinSuiteCtrl;
    engine::Ref<engine::StateMachine> fsm;

    /// The target the soldier has noticed.
    engine::Ref<Combat::VisionTarget> seen_character;
    /// Where a soldier without a route stands: its position at creation.
    Tarnix::Shared::LazyValue<engine::Vector3> guardPosition;
    float timeSinceArrivedAtWaypoint = std::numeric_limits<float>::infinity();
    /// The waypoint being walked to.
    int32_t currentWaypointIndex = 0;
    /// Walking the route backwards.
    bool revert = false;

    EnemyController();

    void Reflect(engine::Reflector& r) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    void OnSeeTarget(Combat::VisionTarget* target, int32_t distance);
    void OnLostTarget(Combat::VisionTarget* target);
    void OnDie();
    void OnEnterState(const engine::State& state);
    /// Listener for the state machine's update notification; it does nothing.
    void OnUpdateState() {}

    bool IsAggrevated() const;
    /// The level has started and is neither over nor paused.
    bool CanRunning() const;
    void PatrolBehaviour();
    /// Aims the fighter at the spy again (the fighter paces the shots).
    void AttackBehaviour();
    bool AtWaypoint();
    /// Moves on to the next waypoint by the route's rule.
    void CycleWaypoint();
    /// The waypoint after i: looping, or turning back at either end.
    int32_t GetNextIndex(int32_t i);
    engine::Vector3 GetCurrentWaypoint();
    engine::Vector3 GetGuardPosition() const;
    void UpdateTimers();

private:
    void FindPlayer();
};

}  // namespace VantorGame::Control
