#pragma once
// Moves its object over the navmesh towards a destination: the navigation system
// steps every enabled agent after the frame's Update, along the corners of its path,
// speeding up and braking at `acceleration` and turning at `angularSpeed`.
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/nav/NavMesh.h"

namespace engine {

class NavigationSystem;

class NavMeshAgent : public Component {
public:
    NavMeshAgent() = default;
    ~NavMeshAgent() override;

    float speed() const { return speedValue; }
    void SetSpeed(float value) { speedValue = value; }
    /// Degrees per second.
    float angularSpeed() const { return angularSpeedValue; }
    void SetAngularSpeed(float value) { angularSpeedValue = value; }
    float acceleration() const { return accelerationValue; }
    void SetAcceleration(float value) { accelerationValue = value; }
    /// The agent stops this far short of its destination.
    float stoppingDistance() const { return stoppingDistanceValue; }
    void SetStoppingDistance(float value) { stoppingDistanceValue = value; }
    /// Slow down ahead of the destination so as not to overshoot.
    bool autoBraking() const { return autoBrakingOn; }
    void SetAutoBraking(bool value) { autoBrakingOn = value; }
    float radius() const { return radiusValue; }
    void SetRadius(float value) { radiusValue = value; }
    float height() const { return heightValue; }
    void SetHeight(float value) { heightValue = value; }
    /// Height of the transform above the navmesh surface.
    float baseOffset() const { return baseOffsetValue; }
    void SetBaseOffset(float value) { baseOffsetValue = value; }
    bool updatePosition() const { return updatePositionOn; }
    void SetUpdatePosition(bool value) { updatePositionOn = value; }
    bool updateRotation() const { return updateRotationOn; }
    void SetUpdateRotation(bool value) { updateRotationOn = value; }

    /// Plans a path to `target` at once; false (and the old path kept) when no path starts here.
    bool SetDestination(const Vector3& target);
    /// The navmesh point the agent is heading for (its position when it has no path).
    Vector3 destination() const;
    bool isStopped() const { return stopped; }
    void SetIsStopped(bool value);
    Vector3 velocity() const { return currentVelocity; }
    /// Overrides the velocity for this frame's movement (the direction is kept on the path).
    void SetVelocity(const Vector3& v);
    /// Distance left along the path's corners (0 without a path).
    float remainingDistance() const;
    bool hasPath() const { return pathActive; }
    /// Paths are computed synchronously, so never pending.
    bool pathPending() const { return false; }
    NavMeshPathStatus pathStatus() const { return pathState; }
    /// The corners still to walk, from the agent's position.
    NavMeshPath path() const;
    /// The corner the agent walks towards now.
    Vector3 steeringTarget() const;
    void ResetPath();
    /// Moves the agent to the navmesh point nearest `position`, dropping its path.
    bool Warp(const Vector3& position);
    /// Whether the agent stands on the navmesh.
    bool isOnNavMesh() const;

    void Reflect(Reflector& r) override;
    bool WantsUpdates() const override { return false; }
    void OnEnable() override;
    void OnDisable() override;

    /// Called by the navigation system once per frame.
    void Step(float dt);

private:
    friend class NavigationSystem;
    Vector3 FeetPosition() const;
    NavigationSystem* System() const;

    NavigationSystem* system = nullptr;
    float speedValue = 3.5f;
    float angularSpeedValue = 120.0f;
    float accelerationValue = 8.0f;
    float stoppingDistanceValue = 0.0f;
    bool autoBrakingOn = true;
    float radiusValue = 0.5f;
    float heightValue = 2.0f;
    float baseOffsetValue = 0.0f;
    bool updatePositionOn = true;
    bool updateRotationOn = true;
    std::vector<Vector3> corners;
    size_t nextCorner = 0;
    Vector3 target{0};
    Vector3 currentVelocity{0};
    float currentSpeed = 0;
    bool pathActive = false;
    bool stopped = false;
    NavMeshPathStatus pathState = NavMeshPathStatus::PathInvalid;
};

}  // namespace engine
