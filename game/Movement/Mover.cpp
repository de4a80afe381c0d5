/*
 * Walks a character over the navmesh and passes its forward speed to the animator currently below
 * it. Move orders only set the agent's destination, speed and stop flag; the agent does the
 * travelling. Each frame, Update first matches the agent's enabled state to the character's life,
 * then hands its velocity on. Awake must have found an agent, since without one the orders and the
 * animation do nothing.
 */
#include "game/Movement/Mover.h"

#include "game/Attributes/Health.h"
#include "game/Core/ActionScheduler.h"
#include "game/Core/AnimatorParameters.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/nav/NavMeshAgent.h"

namespace VantorGame::Movement {

void Mover::Reflect(engine::Reflector& r) {
    r.Field("maxSpeed", maxSpeed);
    r.Field("maxNavPathLength", maxNavPathLength);
}

void Mover::Awake() {
    navMeshAgent = engine::Ref<engine::NavMeshAgent>(GetComponent<engine::NavMeshAgent>());
    health = engine::Ref<Attributes::Health>(GetComponent<Attributes::Health>());
    if (!navMeshAgent) engine::Log::Error("Mover on '" + name() + "': no NavMeshAgent on the object");
}

void Mover::Update() {
    auto* agent = navMeshAgent.Get();
    if (agent && health) {
        bool alive = !health->IsDead();
        // Called only on a change; a character that is alive again also gets its agent back here.
        if (agent->enabled() != alive) agent->SetEnabled(alive);
    }
    UpdateAnimator();
}

void Mover::StartMoveAction(const engine::Vector3& destination, float speedFraction) {
    if (auto* scheduler = GetComponent<Core::ActionScheduler>()) scheduler->StartAction(this);
    MoveTo(destination, speedFraction);
}

void Mover::MoveTo(const engine::Vector3& destination, float speedFraction) {
    auto* agent = navMeshAgent.Get();
    if (!agent) return;
    agent->SetDestination(destination);
    // With maxSpeed 6, a fraction of 0.5 gives 3, and 1.5 is clamped to give 6.
    agent->SetSpeed(maxSpeed * engine::math::Clamp01(speedFraction));
    // Lifts the stop that Cancel leaves behind; a new destination alone would not.
    agent->SetIsStopped(false);
}

void Mover::Cancel() {
    if (auto* agent = navMeshAgent.Get()) agent->SetIsStopped(true);
}

bool Mover::CanMoveTo(const engine::Vector3& destination) const {
    engine::NavMeshPath path;
    if (!engine::NavMesh::CalculatePath(transform()->position(), destination, path)) return false;
    if (path.status != engine::NavMeshPathStatus::PathComplete) return false;
    return GetPathLength(path) <= maxNavPathLength;
}

float Mover::GetPathLength(const engine::NavMeshPath& path) {
    float total = 0;
    // Corners (0,0,0), (3,0,0), (3,0,4) give 3 + 4 = 7; fewer than two corners give 0.
    for (size_t i = 1; i < path.corners.size(); ++i)
        total += engine::math::Distance(path.corners[i - 1], path.corners[i]);
    return total;
}

engine::Animator* Mover::CurrentAnimator() {
    engine::Animator* kept = animator.Get();
    if (kept && !kept->IsDestroying() && kept->gameObject()->activeInHierarchy() &&
        kept->transform()->IsChildOf(transform()))
        return kept;
    animator.Reset(GetComponentInChildren<engine::Animator>());
    return animator.Get();
}

void Mover::UpdateAnimator() {
    auto* agent = navMeshAgent.Get();
    if (!agent) return;
    engine::Animator* anim = CurrentAnimator();
    if (!anim) return;
    // In the character's own axes z is the forward part: a pure sidestep gives 0, walking
    // backwards a negative value.
    engine::Vector3 local = transform()->InverseTransformDirection(agent->velocity());
    anim->SetFloat(Core::AnimatorParameters::ForwardSpeed, local.z);
}

}  // namespace VantorGame::Movement
