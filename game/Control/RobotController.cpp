#include "game/Control/RobotController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/StateMachine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/Attributes/Health.h"
#include "game/Combat/EnemyVision.h"
#include "game/Combat/VisionTarget.h"
#include "game/Control/PatrolPath.h"
#include "game/Control/PlayerController.h"
#include "game/Movement/Mover.h"
#include "game/Shared/IPlayState.h"
#include "game/Core/Const.h"

namespace VantorGame::Control {

const engine::StateContract& RobotController::Contract() {
    static const engine::StateContract contract{.states = {States::Patrol}};
    return contract;
}

void RobotController::Reflect(engine::Reflector& r) {
    r.MachineContract(Contract());
    r.Field("patrolPath", patrolPath);
    r.Field("waypointTolerance", waypointTolerance);
    r.Field("waypointDwellTime", waypointDwellTime);
    r.Field("patrolSpeedFraction", patrolSpeedFraction);
    r.Field("loopPath", loopPath);
}

void RobotController::Awake() {
    mover = engine::Ref<Movement::Mover>(GetComponent<Movement::Mover>());
    vision = engine::Ref<Combat::EnemyVision>(GetComponent<Combat::EnemyVision>());
    fsm = engine::Ref<engine::StateMachine>(GetComponent<engine::StateMachine>());
    FindPlayer();
    if (auto* machine = fsm.Get()) machine->onEnter.AddListener(this, &RobotController::OnEnterState);
    // Made here rather than at construction, so a copied robot reads its own position.
    guardPosition = Tarnix::Shared::LazyValue<engine::Vector3>([this] { return GetGuardPosition(); });
    guardPosition.ForceInit();
}

void RobotController::FindPlayer() {
    engine::GameObject* spy = gameObject()->GetEngine()->FindWithTag(VantorGame::Core::Const::PlayerTag);
    player = engine::Ref<engine::GameObject>(spy);
    playerHealth = engine::Ref<Attributes::Health>(spy ? spy->GetComponent<Attributes::Health>() : nullptr);
    playerController = engine::Ref<PlayerController>(spy ? spy->GetComponent<PlayerController>() : nullptr);
}

void RobotController::Start() {
    // The spy may join the level after the robots were created.
    if (!player) FindPlayer();
    if (auto* v = vision.Get()) {
        v->onSeeTarget.AddListener(this, &RobotController::OnSeeTarget);
        v->onLostTarget.AddListener(this, &RobotController::OnLostTarget);
    }
}

void RobotController::Update() {
    facedPlayer = false;
    if (!CanRunning()) return;
    if (playerHealth && playerHealth->IsDead()) return;
    // A spy revived from the cage cannot be caught again in this level: the robot has
    // nothing more to do with him and goes back to its round even while he is in sight,
    // rather than standing turned to him for as long as he stays in its cone.
    PlayerController* spy = playerController.Get();
    if (IsAggrevated() && spy && spy->canCatched) {
        FacePlayer();
        facedPlayer = true;
        // While he sits in the cage the call is ignored; the agent stays stopped.
        spy->Catched();
        if (auto* m = mover.Get()) m->Cancel();
    } else {
        PatrolBehaviour();
    }
    UpdateTimers();
}

void RobotController::LateUpdate() {
    // The navigation agent steers the body after Update; a robot watching the spy must
    // still be seen facing him.
    if (facedPlayer) FacePlayer();
}

void RobotController::FacePlayer() {
    auto* spy = player.Get();
    if (!spy) return;
    engine::Vector3 target = spy->transform()->position();
    target.y = transform()->position().y;
    engine::Vector3 d = target - transform()->position();
    if (glm::dot(d, d) < 1e-8f) return;  // standing on him: no direction to turn to
    transform()->LookAt(target);
}

bool RobotController::CanRunning() const { return Shared::LevelPlayable(); }

bool RobotController::IsAggrevated() const { return bool(seen_character); }

void RobotController::PatrolBehaviour() {
    engine::Vector3 destination = guardPosition.value();
    if (patrolPath) {
        if (AtWaypoint()) {
            timeSinceArrivedAtWaypoint = 0;
            CycleWaypoint();
        }
        destination = GetCurrentWaypoint();
    }
    if (timeSinceArrivedAtWaypoint > waypointDwellTime) {
        if (auto* m = mover.Get()) m->StartMoveAction(destination, patrolSpeedFraction);
    }
}

bool RobotController::AtWaypoint() {
    return engine::math::Distance(transform()->position(), GetCurrentWaypoint()) < waypointTolerance;
}

void RobotController::CycleWaypoint() { currentWaypointIndex = GetNextIndex(currentWaypointIndex); }

int32_t RobotController::GetNextIndex(int32_t i) {
    return PatrolPath::NextPatrolIndex(i, patrolPath ? patrolPath->WaypointCount() : 0, loopPath, revert);
}

engine::Vector3 RobotController::GetCurrentWaypoint() {
    return patrolPath ? patrolPath->GetWaypoint(currentWaypointIndex) : guardPosition.value();
}

engine::Vector3 RobotController::GetGuardPosition() const { return transform()->position(); }

void RobotController::UpdateTimers() { timeSinceArrivedAtWaypoint += engine::Time::deltaTime(); }

void RobotController::OnSeeTarget(Combat::VisionTarget* target, int32_t /*distance*/) {
    seen_character = engine::Ref<Combat::VisionTarget>(target);
}

void RobotController::OnLostTarget(Combat::VisionTarget* target) {
    if (seen_character == target) seen_character.Reset();
}

void RobotController::OnEnterState(const engine::State& state) { engine::Log::Info(name() + "进入状态：" + state.id); }

}  // namespace VantorGame::Control
