// The simulation world finds a constraint to take out from its own record of where it
// stands, instead of Bullet's search of the list. The list must end in exactly the order
// Bullet's own removal leaves: the solver visits constraints in that order, so any other
// order would change how ragdolls fall.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "physics/PhysicsWorldImpl.h"

namespace engine {
namespace {

// A Bullet world with `Bodies` shapeless bodies and constraints between them.
template <class World>
struct Rig {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    World world{&dispatcher, &broadphase, &solver, &config};
    btEmptyShape shape;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> constraints;

    Rig() {
        for (int i = 0; i < 6; ++i) {
            bodies.push_back(std::make_unique<btRigidBody>(1.0f, nullptr, &shape));
            world.addRigidBody(bodies.back().get());
        }
    }
    ~Rig() {
        for (int i = world.getNumConstraints() - 1; i >= 0; --i) world.removeConstraint(world.getConstraint(i));
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
    void Add(int a, int b) {
        constraints.push_back(std::make_unique<btPoint2PointConstraint>(*bodies[a], *bodies[b], btVector3(0, 0, 0),
                                                                        btVector3(0, 1, 0)));
        world.addConstraint(constraints.back().get(), true);
    }
    void Remove(int n) { world.removeConstraint(constraints[n].get()); }
    // The list as numbers of constraints in the order they were added.
    std::vector<int> Order() {
        std::vector<int> out;
        for (int i = 0; i < world.getNumConstraints(); ++i)
            for (size_t n = 0; n < constraints.size(); ++n)
                if (constraints[n].get() == world.getConstraint(i)) out.push_back(int(n));
        return out;
    }
    int Refs(int body) const { return bodies[body]->getNumConstraintRefs(); }
};

TEST(ConstraintList, RemovalsLeaveTheOrderBulletsOwnRemovalLeaves) {
    Rig<detail::SimulationWorld> ours;
    Rig<btDiscreteDynamicsWorld> bullet;
    int added = 0;
    auto add = [&](int a, int b) {
        ours.Add(a, b);
        bullet.Add(a, b);
        ++added;
    };
    for (int i = 0; i < 10; ++i) add(i % 6, (i + 1) % 6);
    // The front, the back, the middle, the new last one, and constraints added meanwhile.
    const std::vector<int> removals = {0, 9, 4, 8, 1, -1, 2, 11, 10, 3, -1, 5, 7, 6, 12, 13};
    for (int r : removals) {
        if (r < 0) {
            add(added % 6, (added + 2) % 6);
            add((added + 1) % 6, (added + 3) % 6);
            continue;
        }
        ours.Remove(r);
        bullet.Remove(r);
        ASSERT_EQ(ours.Order(), bullet.Order()) << "after taking out constraint " << r;
        for (int b = 0; b < 6; ++b) ASSERT_EQ(ours.Refs(b), bullet.Refs(b)) << "body " << b << " after " << r;
    }
    EXPECT_EQ(ours.world.getNumConstraints(), 0);
}

}  // namespace
}  // namespace engine
