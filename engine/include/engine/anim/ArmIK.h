#pragma once
// Inverse kinematics for an arm: bends the chain of transforms above this object (the
// hand) so the hand reaches a target grip, after the frame's animation has run.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class Reflector;

class ArmIK : public Component {
public:
    /// The grip the hand reaches for; nothing is solved while it is none or gone.
    Ref<Transform> target;
    /// Joints above the hand that may turn (2: forearm and upper arm).
    int32_t chainLength = 2;
    /// Solver passes per frame; each pass turns every joint once.
    int32_t iterations = 20;
    /// Distance from the grip at which the solver stops early.
    float delta = 0.001f;
    /// Whether the hand also takes the grip's world rotation.
    bool matchRotation = true;

    void Reflect(Reflector& r) override;
    void LateUpdate() override { Solve(); }

    /// Bends the chain towards the target now; returns the hand's remaining distance
    /// to it (0 when there is nothing to solve).
    float Solve();

private:
    // The longest cycle of repeating poses the solver looks for.
    static constexpr int32_t kCycleLength = 4;
    // Kept between frames so a solve allocates nothing.
    std::vector<Transform*> chain;
    std::vector<const Transform*> goalLine;  // the target and every transform above it
    std::vector<Quaternion> history;  // the last kCycleLength + 1 poses of the chain
};

}  // namespace engine
