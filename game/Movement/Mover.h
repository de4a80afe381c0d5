#pragma once
// Moves a soldier or robot over the navmesh with its NavMeshAgent and feeds the
// agent's forward speed to the animator as "forwardSpeed".
#include "game/Core/IAction.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/nav/NavMesh.h"

namespace engine {
class Animator;
class NavMeshAgent;
}

namespace VantorGame::Attributes {
class Health;
}

namespace VantorGame::Movement {

class Mover : public engine::Component, public Core::IAction {
public:
    /// Agent speed at a speed fraction of 1, units per second.
    float maxSpeed = 6;
    /// Longest path CanMoveTo accepts, in world units.
    float maxNavPathLength = 40;
    engine::Ref<engine::NavMeshAgent> navMeshAgent;
    /// When set, the agent runs only while the character is alive.
    engine::Ref<Attributes::Health> health;

    void Reflect(engine::Reflector& r) override;
    void Awake() override;
    void Update() override;

    /// Makes moving the character's current action (cancelling an attack), then moves.
    void StartMoveAction(const engine::Vector3& destination, float speedFraction);
    /// Heads for `destination` at maxSpeed times `speedFraction` (clamped to 0..1).
    void MoveTo(const engine::Vector3& destination, float speedFraction);
    /// Stops the agent; its destination stays.
    void Cancel() override;
    /// Whether a complete path of at most maxNavPathLength leads to `destination`.
    bool CanMoveTo(const engine::Vector3& destination) const;
    /// Sum of the straight distances between the path's corners.
    static float GetPathLength(const engine::NavMeshPath& path);
    void UpdateAnimator();

private:
    /// The animator found under the character, kept between frames: looked up again only once
    /// it is gone, being destroyed, inactive or moved out (a skin put on replaces it).
    engine::Animator* CurrentAnimator();
    engine::Ref<engine::Animator> animator;
};

}  // namespace VantorGame::Movement
