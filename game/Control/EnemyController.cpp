/*
 * Drives one soldier frame by frame. Awake gathers the components it works with and hooks the
 * state machine; Start adds the listeners for sight and death. The sight callbacks keep
 * seen_character, which Update reads to choose between attacking the player and moving along the
 * route. Death takes another way: health raises onDie, OnDie fires the trigger, and OnEnterState
 * applies the effects once the machine reports the dead state. Sibling components may be missing,
 * so their references are tested before use.
 */
#include "game/Control/EnemyController.h"

#include "game/Attributes/Health.h"
#include "game/Combat/EnemyVision.h"
#include "game/Combat/Fighter.h"
#include "game/Combat/VisionTarget.h"
#include "game/Control/PatrolPath.h"
#include "game/Control/SkinSuiteController.h"
#include "game/Core/RagdollController.h"
#include "game/Shared/IPlayState.h"
#include "game/Movement/Mover.h"
#include "game/Core/Const.h"
#include "engine/anim/ArmIK.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/StateMachine.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"

namespace VantorGame::Control {

// Only the way to read the position is stored here; the transform is read later, when Awake forces
// the value.
EnemyController::EnemyController() : guardPosition([this] { return GetGuardPosition(); }) {}

// Names just the state and trigger that the death path relies on. If the graph renames either,
// OnDie and OnEnterState no longer connect.
const engine::StateContract& EnemyController::Contract() {
    static const engine::StateContract contract{
        .states = {States::Dead},
        .triggers = {Triggers::Die},
        .steps = {{"", Triggers::Die, States::Dead}},
    };
    return contract;
}

void EnemyController::Reflect(engine::Reflector& r) {
    r.MachineContract(Contract());
    r.Field("patrolPath", patrolPath);
    r.Field("waypointTolerance", waypointTolerance);
    r.Field("waypointDwellTime", waypointDwellTime);
    r.Field("patrolSpeedFraction", patrolSpeedFraction);
    r.Field("loopPath", loopPath);
}

void EnemyController::Awake() {
    fighter = engine::Ref<Combat::Fighter>(GetComponent<Combat::Fighter>());
    health = engine::Ref<Attributes::Health>(GetComponent<Attributes::Health>());
    mover = engine::Ref<Movement::Mover>(GetComponent<Movement::Mover>());
    vision = engine::Ref<Combat::EnemyVision>(GetComponent<Combat::EnemyVision>());
    rc = engine::Ref<Core::RagdollController>(GetComponent<Core::RagdollController>());
    skinSuiteCtrl = engine::Ref<SkinSuiteController>(GetComponent<SkinSuiteController>());
    fsm = engine::Ref<engine::StateMachine>(GetComponent<engine::StateMachine>());
    FindPlayer();
    if (auto* machine = fsm.Get()) machine->onEnter.AddListener(this, &EnemyController::OnEnterState);
    // Fixed before any patrol order moves the soldier, so a guard returns to where it was placed.
    guardPosition.ForceInit();
    if (auto* skin = skinSuiteCtrl.Get()) skin->InitSkinSuiteController();
}

// Sets both references together and empties both when no object has the tag, so playerHealth
// cannot belong to a different object than player.
void EnemyController::FindPlayer() {
    engine::GameObject* spy = gameObject()->GetEngine()->FindWithTag(VantorGame::Core::Const::PlayerTag);
    player = engine::Ref<engine::GameObject>(spy);
    playerHealth = engine::Ref<Attributes::Health>(spy ? spy->GetComponent<Attributes::Health>() : nullptr);
}

void EnemyController::Start() {
    // The spy may join the level after the soldiers were created.
    if (!player) FindPlayer();
    if (auto* v = vision.Get()) {
        v->onSeeTarget.AddListener(this, &EnemyController::OnSeeTarget);
        v->onLostTarget.AddListener(this, &EnemyController::OnLostTarget);
    }
    if (auto* h = health.Get()) h->onDie.AddListener(this, &EnemyController::OnDie);
    if (auto* skin = skinSuiteCtrl.Get()) skin->StartSkinSuiteController();
}

void EnemyController::Update() {
    // Each early return here also skips UpdateTimers, so paused time does not count towards the
    // dwell.
    if (!CanRunning()) return;
    if (health && health->IsDead()) return;
    if (playerHealth && playerHealth->IsDead()) return;
    // Chosen each frame: a spy seen but out of range leaves the soldier on its round.
    if (IsAggrevated() && fighter && fighter->CanAttack(player.Get())) {
        AttackBehaviour();
    } else {
        PatrolBehaviour();
    }
    UpdateTimers();
}

bool EnemyController::CanRunning() const {
    return Shared::LevelPlayable();
}

bool EnemyController::IsAggrevated() const { return bool(seen_character); }

// The timer starts at infinity, so a soldier not yet at a waypoint gets its first order at once,
// and a guard without a route is sent to its position on each call. On a route, arrival sets the
// timer to 0; with a dwell of 3, orders resume once more than 3 seconds have built up.
void EnemyController::PatrolBehaviour() {
    engine::Vector3 destination = guardPosition.value();
    if (patrolPath) {
        if (AtWaypoint()) {
            timeSinceArrivedAtWaypoint = 0;
            // Must happen on arrival: with the old index kept, AtWaypoint would stay true and
            // reset the timer each frame, and the soldier would never leave.
            CycleWaypoint();
        }
        destination = GetCurrentWaypoint();
    }
    if (timeSinceArrivedAtWaypoint > waypointDwellTime) {
        if (auto* m = mover.Get()) m->StartMoveAction(destination, patrolSpeedFraction);
    }
}

void EnemyController::AttackBehaviour() {
    if (auto* f = fighter.Get()) f->Attack(player.Get());
}

bool EnemyController::AtWaypoint() {
    return engine::math::Distance(transform()->position(), GetCurrentWaypoint()) < waypointTolerance;
}

void EnemyController::CycleWaypoint() { currentWaypointIndex = GetNextIndex(currentWaypointIndex); }

// Can flip revert, so call it once per arrival. With three waypoints and no loop the indices run
// 0, 1, 2, 1, 0, 1; without a route the count is 0 and the result is 0.
int32_t EnemyController::GetNextIndex(int32_t i) {
    return PatrolPath::NextPatrolIndex(i, patrolPath ? patrolPath->WaypointCount() : 0, loopPath, revert);
}

engine::Vector3 EnemyController::GetCurrentWaypoint() {
    return patrolPath ? patrolPath->GetWaypoint(currentWaypointIndex) : guardPosition.value();
}

engine::Vector3 EnemyController::GetGuardPosition() const { return transform()->position(); }

void EnemyController::UpdateTimers() { timeSinceArrivedAtWaypoint += engine::Time::deltaTime(); }

void EnemyController::OnSeeTarget(Combat::VisionTarget* target, int32_t /*distance*/) {
    seen_character = engine::Ref<Combat::VisionTarget>(target);
}

void EnemyController::OnLostTarget(Combat::VisionTarget* target) {
    // Losing some other target changes nothing: after seeing A and then B, only the loss of B
    // clears the reference.
    if (seen_character == target) seen_character.Reset();
}

void EnemyController::OnDie() {
    if (auto* machine = fsm.Get()) machine->Fire(Triggers::Die);
}

void EnemyController::OnEnterState(const engine::State& state) {
    engine::Log::Info(name() + "进入状态：" + state.id);
    if (state.id != States::Dead) return;
    if (auto* v = vision.Get()) v->activeVision = false;
    if (auto* ragdoll = rc.Get()) ragdoll->EnableRagdoll();
    if (auto* collider = GetComponent<engine::Collider>()) collider->SetEnabled(false);
    // A limp body no longer holds the gun with both hands.
    for (auto* ik : gameObject()->GetComponentsInChildren<engine::ArmIK>(true)) ik->SetEnabled(false);
}

}  // namespace VantorGame::Control
