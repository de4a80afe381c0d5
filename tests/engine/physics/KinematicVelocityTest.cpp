// A kinematic body's velocity is its change of pose over the last step, as Bullet works it
// out. The world asks only bodies that moved lately, so a body that stops, starts again, or
// sees the step length change must still hold exactly what Bullet's own pass would give.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "PhysicsScene.h"
#include <LinearMath/btTransformUtil.h>

#include "physics/BulletMath.h"

namespace engine::testing {
namespace {

struct Pose {
    Vector3 position;
    Quaternion rotation;
};

// What Bullet's pass over every kinematic body gives for a body that went from `from` to `to`.
void Expected(const Pose& from, const Pose& to, float dt, Vector3& linear, Vector3& angular) {
    btVector3 lin, ang;
    btTransformUtil::calculateVelocity(detail::ToBt(from.position, from.rotation), detail::ToBt(to.position, to.rotation),
                                       dt, lin, ang);
    linear = detail::FromBt(lin);
    angular = detail::FromBt(ang);
}

TEST(KinematicVelocity, EveryStepHoldsTheVelocityOfTheLastChangeOfPose) {
    PhysicsScene s;
    // A bone (no collider of its own) and a kinematic box, moved on different frames.
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 2; ++i) {
        GameObject* go = s.world.Create(i == 0 ? "Bone" : "Box");
        go->transform()->SetPosition({float(i) * 3, 1, 0});
        if (i == 1) go->AddComponent<BoxCollider>();
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetIsKinematic(true);
        bodies.push_back(rb);
    }
    s.world.Step();
    const std::vector<std::set<int>> moves = {{0, 1}, {0, 1}, {0}, {}, {}, {}, {1}, {}, {0}, {0, 1}, {},
                                              {},     {},     {1}, {}, {}, {}, {0}, {}, {},  {}};
    std::vector<Pose> last;
    for (Rigidbody* rb : bodies) last.push_back({rb->transform()->position(), rb->transform()->rotation()});
    for (size_t frame = 0; frame < moves.size(); ++frame) {
        if (frame == 15) {
            // A new step length changes every velocity, moved or not.
            s.world.dt = 0.01f;
            s.world->time.fixedDeltaTime = 0.01f;
        }
        for (int i : moves[frame]) {
            Transform* t = bodies[size_t(i)]->transform();
            t->SetPosition(t->position() + Vector3(0.1f * float(frame + 1), 0.02f, -0.05f));
            t->SetRotation(t->rotation() * math::Euler(3, 7.0f + float(frame), 1));
        }
        s.world.Step();
        for (size_t i = 0; i < bodies.size(); ++i) {
            Transform* t = bodies[i]->transform();
            Pose now{t->position(), t->rotation()};
            Vector3 linear, angular;
            Expected(last[i], now, s.world.dt, linear, angular);
            EXPECT_EQ(bodies[i]->velocity(), linear) << "frame " << frame << ", " << t->gameObject()->name;
            EXPECT_EQ(bodies[i]->angularVelocity(), angular) << "frame " << frame << ", " << t->gameObject()->name;
            last[i] = now;
        }
    }
}

}  // namespace
}  // namespace engine::testing
