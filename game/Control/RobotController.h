#pragma once
// A robot: an unarmed enemy that walks its patrol route like a soldier (loop or back and
// forth, standing a while at each waypoint) or guards its start position. Once its
// vision has noticed the spy it stops patrolling, keeps turned towards him and cages him
// through the spy's own capture (which the spy accepts once). A spy revived from the cage
// cannot be caught again, so the robot then goes back to its round and pays him no more
// heed. It has no hit points and ignores damage.
#include <cstdint>
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/StateContract.h"
#include "game/Shared/LazyValue.h"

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
class VisionTarget;
}  // namespace VantorGame::Combat
namespace VantorGame::Movement {
class Mover;
}

namespace VantorGame::Control {

class PatrolPath;
class PlayerController;

class RobotController final : public engine::Component {
public:
    /// The robot's states as its authored graph names them. It fires no triggers: what it
    /// does is chosen each frame from what its vision reports, not from the state.
    struct States {
        static constexpr const char* Patrol = "侦察";
    };
    /// What the robot relies on in its graph: a patrol state to be in.
    static const engine::StateContract& Contract();

    /// The route; none means the robot guards its start position.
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
    engine::Ref<Movement::Mover> mover;
    engine::Ref<Combat::EnemyVision> vision;
    engine::Ref<engine::GameObject> player;
    engine::Ref<Attributes::Health> playerHealth;
    engine::Ref<engine::StateMachine> fsm;

    /// The target the robot has noticed.
    engine::Ref<Combat::VisionTarget> seen_character;
    /// Where a robot without a route stands: its position at creation.
    Tarnix::Shared::LazyValue<engine::Vector3> guardPosition;
    float timeSinceArrivedAtWaypoint = std::numeric_limits<float>::infinity();
    /// The waypoint being walked to.
    int32_t currentWaypointIndex = 0;
    /// Walking the route backwards.
    bool revert = false;

    void Reflect(engine::Reflector& r) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

    void OnSeeTarget(Combat::VisionTarget* target, int32_t distance);
    void OnLostTarget(Combat::VisionTarget* target);
    void OnEnterState(const engine::State& state);
    /// Listener for the state machine's update notification; it does nothing.
    void OnUpdateState() {}

    bool IsAggrevated() const;
    /// The level has started and is neither over nor paused.
    bool CanRunning() const;
    void PatrolBehaviour();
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
    /// Turns about the vertical axis only, so a spy on a step or a ramp does not tip it.
    void FacePlayer();
    engine::Ref<PlayerController> playerController;
    bool facedPlayer = false;
};

}  // namespace VantorGame::Control
