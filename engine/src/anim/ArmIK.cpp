#include "engine/anim/ArmIK.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace engine {

namespace {

// Shortest rotation turning direction `from` onto direction `to` (both non-zero).
Quaternion FromTo(const Vector3& from, const Vector3& to) {
    Vector3 a = glm::normalize(from);
    Vector3 b = glm::normalize(to);
    float d = glm::dot(a, b);
    if (d >= 1.0f - 1e-6f) return Quaternion(1, 0, 0, 0);
    if (d <= -1.0f + 1e-6f) {
        // Opposite: any axis at right angles will do; pick a stable one.
        Vector3 axis = glm::cross(a, math::Right);
        if (glm::length(axis) < 1e-4f) axis = glm::cross(a, math::Up);
        return glm::angleAxis(float(M_PI), glm::normalize(axis));
    }
    Vector3 axis = glm::normalize(glm::cross(a, b));
    return glm::angleAxis(std::acos(std::clamp(d, -1.0f, 1.0f)), axis);
}

}  // namespace

void ArmIK::Reflect(Reflector& r) {
    r.Field("target", target);
    r.Field("chainLength", chainLength);
    r.Field("iterations", iterations);
    r.Field("delta", delta);
    r.Field("matchRotation", matchRotation);
}

float ArmIK::Solve() {
    Transform* goal = target.Get();
    Transform* hand = transform();
    if (!goal || !hand) return 0;
    // A target inside the arm's own chain would chase itself.
    if (goal == hand || goal->IsChildOf(hand)) return 0;

    std::vector<Transform*> joints;  // nearest the hand first
    for (Transform* j = hand->parent(); j && int32_t(joints.size()) < chainLength; j = j->parent()) {
        if (goal->IsChildOf(j) && goal != j) {
            // The grip hangs below this joint (a weapon held by the other hand sits under
            // a shared spine): turning it would move the grip too. Stop the chain here.
            break;
        }
        joints.push_back(j);
    }

    const Vector3 aim = goal->position();
    float remaining = glm::length(aim - hand->position());
    for (int32_t pass = 0; pass < iterations && remaining > delta; ++pass) {
        for (Transform* joint : joints) {
            Vector3 pivot = joint->position();
            Vector3 toHand = hand->position() - pivot;
            Vector3 toAim = aim - pivot;
            if (glm::length(toHand) < 1e-6f || glm::length(toAim) < 1e-6f) continue;
            joint->SetRotation(FromTo(toHand, toAim) * joint->rotation());
        }
        remaining = glm::length(aim - hand->position());
    }
    if (matchRotation) hand->SetRotation(goal->rotation());
    return remaining;
}

}  // namespace engine
