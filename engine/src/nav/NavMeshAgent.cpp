/*
 * Moves an object along a navmesh path with limited speed and acceleration. SetDestination gets
 * the corners from the NavigationSystem, and each Step walks from the feet position towards
 * nextCorner and beyond, then writes position and rotation to the transform if those updates are
 * on. The feet lie baseOffsetValue below the transform, and paths, distances and queries are
 * measured from there. Arrival or ResetPath ends the path.
 */
#include "engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavigationSystem.h"

namespace engine {

// OnDisable clears the pointer, so an agent disabled earlier is not unregistered twice.
NavMeshAgent::~NavMeshAgent() {
    if (system) system->Unregister(this);
}

void NavMeshAgent::Reflect(Reflector& r) {
    r.Field("speed", speedValue);
    r.Field("angularSpeed", angularSpeedValue);
    r.Field("acceleration", accelerationValue);
    r.Field("stoppingDistance", stoppingDistanceValue);
    r.Field("autoBraking", autoBrakingOn);
    r.Field("radius", radiusValue);
    r.Field("height", heightValue);
    r.Field("baseOffset", baseOffsetValue);
    r.Field("updatePosition", updatePositionOn);
    r.Field("updateRotation", updateRotationOn);
}

void NavMeshAgent::OnEnable() {
    Engine* e = gameObject()->GetEngine();
    system = e ? e->GetSubsystem<NavigationSystem>() : nullptr;
    if (system) system->Register(this);
}

void NavMeshAgent::OnDisable() {
    if (system) system->Unregister(this);
    system = nullptr;
    currentVelocity = Vector3(0);
    currentSpeed = 0;
}

// Falls back to a lookup through the engine, so queries and Warp also work while the agent is not
// registered.
NavigationSystem* NavMeshAgent::System() const {
    if (system) return system;
    Engine* e = gameObject() ? gameObject()->GetEngine() : nullptr;
    return e ? e->GetSubsystem<NavigationSystem>() : nullptr;
}

Vector3 NavMeshAgent::FeetPosition() const { return transform()->position() - math::Up * baseOffsetValue; }

bool NavMeshAgent::SetDestination(const Vector3& goal) {
    NavigationSystem* nav = System();
    if (!nav || !isActiveAndEnabled()) {
        Log::Error("NavMeshAgent on '" + name() + "': SetDestination needs an active agent on a navmesh");
        return false;
    }
    NavMeshPath p;
    if (!nav->CalculatePath(FeetPosition(), goal, p)) {
        // The log only speaks up when the agent itself is off the navmesh; an unreachable goal
        // just returns false. Either way the previous path stays in force.
        if (!isOnNavMesh())
            Log::Error("NavMeshAgent on '" + name() + "': SetDestination needs an active agent on a navmesh");
        return false;
    }
    corners = std::move(p.corners);
    // Corner 0 is the start, so walking begins at corner 1. A path of one corner puts the index at
    // the end, which Step treats as nothing left to walk.
    nextCorner = corners.size() > 1 ? 1 : corners.size();
    // Taken from the path and not from goal, so destination() reports where the path really ends.
    target = corners.back();
    pathState = p.status;
    pathActive = true;
    return true;
}

Vector3 NavMeshAgent::destination() const { return pathActive ? target : FeetPosition(); }

// The path is kept, so clearing the flag resumes it, speeding up again from zero.
void NavMeshAgent::SetIsStopped(bool value) {
    stopped = value;
    if (stopped) {
        currentVelocity = Vector3(0);
        currentSpeed = 0;
    }
}

// Only the speed carries over into the next Step on a path; the direction is worked out anew from
// the corners.
void NavMeshAgent::SetVelocity(const Vector3& v) {
    currentVelocity = v;
    currentSpeed = glm::length(v);
}

float NavMeshAgent::remainingDistance() const {
    if (!pathActive || nextCorner >= corners.size()) return 0;
    float total = glm::length(corners[nextCorner] - FeetPosition());
    for (size_t i = nextCorner + 1; i < corners.size(); ++i) total += glm::length(corners[i] - corners[i - 1]);
    return total;
}

NavMeshPath NavMeshAgent::path() const {
    NavMeshPath p;
    if (!pathActive) return p;
    p.status = pathState;
    p.corners.push_back(FeetPosition());
    for (size_t i = nextCorner; i < corners.size(); ++i) p.corners.push_back(corners[i]);
    return p;
}

Vector3 NavMeshAgent::steeringTarget() const {
    if (!pathActive || nextCorner >= corners.size()) return FeetPosition();
    return corners[nextCorner];
}

void NavMeshAgent::ResetPath() {
    pathActive = false;
    corners.clear();
    nextCorner = 0;
    pathState = NavMeshPathStatus::PathInvalid;
    currentVelocity = Vector3(0);
    currentSpeed = 0;
}

bool NavMeshAgent::Warp(const Vector3& position) {
    NavigationSystem* nav = System();
    NavMeshHit hit;
    // A radius of 0.5 and height of 2 search 2 m around the point; tiny agents still get 1 m.
    float reach = std::max({radiusValue * 2.0f, heightValue, 1.0f});
    if (!nav || !nav->SamplePosition(position, hit, reach)) {
        Log::Error("NavMeshAgent on '" + name() + "': Warp to a point off the navmesh");
        return false;
    }
    // The old corners lead from the old place, so they go before the move.
    ResetPath();
    transform()->SetPosition(hit.position + math::Up * baseOffsetValue);
    return true;
}

bool NavMeshAgent::isOnNavMesh() const {
    NavigationSystem* nav = System();
    NavMeshHit hit;
    return nav && nav->SamplePosition(FeetPosition(), hit, std::max(radiusValue, 0.5f));
}

void NavMeshAgent::Step(float dt) {
    if (dt <= 0) return;
    if (!pathActive || stopped || nextCorner >= corners.size()) {
        currentVelocity = Vector3(0);
        currentSpeed = 0;
        return;
    }
    Vector3 pos = FeetPosition();
    float remaining = remainingDistance();
    float toStop = remaining - stoppingDistanceValue;
    if (toStop <= 1e-4f) {
        currentVelocity = Vector3(0);
        currentSpeed = 0;
        // Stopping short because of the stopping distance keeps the corner index, so the rest of
        // the path can still be walked.
        if (remaining <= 1e-4f) nextCorner = corners.size();
        return;
    }
    // The braking limit follows from v * v = 2 * a * d: with acceleration 8 and 1 m left, the
    // speed may be at most 4.
    float wanted = speedValue;
    // Brake so the speed reaches zero at the stopping point.
    if (autoBrakingOn) wanted = std::min(wanted, std::sqrt(2.0f * std::max(accelerationValue, 0.0f) * toStop));
    currentSpeed = math::MoveTowards(currentSpeed, wanted, std::max(accelerationValue, 0.0f) * dt);
    if (accelerationValue <= 0) currentSpeed = wanted;
    // Capped so that a long frame cannot carry the agent past its stopping point.
    float step = std::min(currentSpeed * dt, toStop);
    Vector3 start = pos;
    // Distance left over at a corner is spent on the next stretch: a step of 5 with a corner 3
    // away goes 2 further. A corner at distance zero takes the first branch, so nothing is divided
    // by zero.
    while (step > 0 && nextCorner < corners.size()) {
        Vector3 c = corners[nextCorner];
        float d = glm::length(c - pos);
        if (d <= step) {
            pos = c;
            step -= d;
            ++nextCorner;
        } else {
            pos += (c - pos) * (step / d);
            step = 0;
        }
    }
    if (nextCorner >= corners.size()) {
        // Arrived: the path is done.
        pathActive = false;
        currentSpeed = 0;
    }
    // Measured from the ground really covered, so the arriving step still reports its motion; the
    // next Step clears it.
    currentVelocity = (pos - start) / dt;
    if (updatePositionOn) transform()->SetPosition(pos + math::Up * baseOffsetValue);
    // Height is dropped so the agent stays upright on slopes, and a near-zero direction is skipped
    // because it gives no heading.
    Vector3 flat(currentVelocity.x, 0, currentVelocity.z);
    if (updateRotationOn && glm::length(flat) > 1e-4f) {
        Quaternion want = math::LookRotation(flat);
        transform()->SetRotation(math::RotateTowards(transform()->rotation(), want, angularSpeedValue * dt));
    }
}

}  // namespace engine
