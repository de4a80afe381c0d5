#pragma once
// Switches a character's body between animated (bones kinematic, their colliders
// query-only triggers: hit boxes) and limp (bones left to physics).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace VantorGame::Core {

class RagdollController : public engine::Component {
public:
    /// The bones, in hierarchy order.
    std::vector<engine::Ref<engine::Rigidbody>> ragdollRigidbodys;
    /// The collider of each bone, index for index with ragdollRigidbodys.
    std::vector<engine::Ref<engine::Collider>> ragdollColliders;

    void Reflect(engine::Reflector& r) override;
    bool WantsUpdates() const override { return false; }

    /// Collects the bones below this object and makes them animated.
    void InitRagdoll();
    /// Goes limp; the animator stops at the end of this frame.
    void EnableRagdoll();
    /// Back to animated; the animator restarts at the end of this frame.
    void DisableRagdoll();
    /// Waits for the end of the frame, then switches the animator below this object.
    engine::Routine SetAnimatorEnable(bool enable);

private:
    void SetLimp(bool limp);
};

}  // namespace VantorGame::Core
