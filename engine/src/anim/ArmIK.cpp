#include "engine/anim/ArmIK.h"

#include <algorithm>
#include <cmath>
#include <cstring>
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
    // What the target hangs under, read once: each ancestor is a record of its own, and a
    // crowd's arms are solved every frame.
    goalLine.clear();
    for (const Transform* t = goal; t; t = t->parent()) goalLine.push_back(t);
    auto goalUnder = [&](const Transform* t) { return std::find(goalLine.begin(), goalLine.end(), t) != goalLine.end(); };
    // A target inside the arm's own chain would chase itself.
    if (goalUnder(hand)) return 0;

    std::vector<Transform*>& joints = chain;  // nearest the hand first
    joints.clear();
    for (Transform* j = hand->parent(); j && int32_t(joints.size()) < chainLength; j = j->parent()) {
        if (goal != j && goalUnder(j)) {
            // The grip hangs below this joint (a weapon held by the other hand sits under
            // a shared spine): turning it would move the grip too. Stop the chain here.
            break;
        }
        joints.push_back(j);
    }

    // A pass is a function of the joints' local rotations alone (nothing else in the chain
    // or above it moves), so once the rotations after a pass repeat those of p passes
    // before, every later pass repeats the cycle: when the passes left are a whole number
    // of cycles, the pose now is the pose the last pass would leave. Most frames the arm
    // settles within a pass or two of where it was, or swings between two poses a few
    // ulps apart short of the grip, and would otherwise run every pass.
    const size_t n = joints.size();
    const int slots = kCycleLength + 1;
    history.resize(size_t(slots) * n);
    auto save = [&](int32_t index) {
        Quaternion* state = &history[size_t(index % slots) * n];
        for (size_t k = 0; k < n; ++k) state[k] = joints[k]->localRotation();
    };
    auto same = [&](int32_t a, int32_t b) {
        return std::memcmp(&history[size_t(a % slots) * n], &history[size_t(b % slots) * n],
                           n * sizeof(Quaternion)) == 0;
    };
    save(0);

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
        // Every pose of a repeating cycle was visited with the grip out of reach (the
        // loop would have stopped at it otherwise), so the remaining passes would all run.
        const int32_t done = pass + 1;
        save(done);
        bool settled = false;
        for (int32_t p = 1; p <= kCycleLength && p <= done && !settled; ++p)
            settled = (iterations - done) % p == 0 && same(done, done - p);
        if (settled) break;
    }
    if (matchRotation) hand->SetRotation(goal->rotation());
    return remaining;
}

}  // namespace engine
