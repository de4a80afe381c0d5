/*
 * Calls each pose setter in turn on one Transform and checks that its own version and the counter
 * shared by all transforms both go up. A setter that skipped either would hide the movement from
 * code that polls it.
 */
#include <gtest/gtest.h>

#include "World.h"

namespace engine::testing {
namespace {

// Physics and rendering poll these counters to learn that something moved.
TEST(TransformVersion, EveryPoseSetterBumpsTheObjectAndGlobalCounters) {
    World world;
    Transform* t = world.Create("Mover")->transform();
    using Setter = void (*)(Transform*);
    Setter setters[] = {
        [](Transform* x) { x->SetLocalPosition({1, 2, 3}); },
        [](Transform* x) { x->SetLocalRotation(math::Euler(0, 30, 0)); },
        [](Transform* x) { x->SetLocalScale({2, 2, 2}); },
        [](Transform* x) { x->SetLocalEulerAngles({10, 0, 0}); },
        [](Transform* x) { x->SetPosition({4, 5, 6}); },
        [](Transform* x) { x->SetRotation(math::Euler(0, 0, 45)); },
        [](Transform* x) { x->Rotate({0, 15, 0}); },
        [](Transform* x) { x->Translate({1, 0, 0}); },
    };
    for (size_t i = 0; i < std::size(setters); ++i) {
        // Both counters are read again before each setter, so an earlier bump cannot cover for a
        // missing one. Only growth is required, so a setter may bump more than once.
        uint64_t own = t->Version(), global = Transform::GlobalVersion();
        setters[i](t);
        EXPECT_GT(t->Version(), own) << "setter " << i;
        EXPECT_GT(Transform::GlobalVersion(), global) << "setter " << i;
    }
}

}  // namespace
}  // namespace engine::testing
