/*
 * Walks a kinematic body through a thin trigger beam once per tag and checks that contact kills
 * just the one tagged Player, through Health and its onDie event.
 */
#include <gtest/gtest.h>

#include "GameWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/Attributes/Health.h"
#include "game/Traps/LaserTrap.h"
#include "game/VantorGame.h"

using VantorGame::Attributes::Health;
using VantorGame::Traps::LaserTrap;

TEST(LaserTrap, KillsTheSpyOnContactAndNobodyElse) {
    struct Case {
        const char* tag;
        bool dies;
    } cases[] = {{"Player", true}, {"Enemy", false}, {"Untagged", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        engine::testing::GameWorld g{VantorGame::RegisterAll};
        auto* beam = g->CreateGameObject("Laser");
        beam->transform()->SetPosition({0, 1, 0});
        auto* box = beam->AddComponent<engine::BoxCollider>();
        box->SetSize({4, 0.05f, 0.05f});
        box->SetIsTrigger(true);
        beam->AddComponent<LaserTrap>();

        auto* walker = g->CreateGameObject("Walker");
        walker->tag = c.tag;
        walker->transform()->SetPosition({0, 0, -2});
        auto* capsule = walker->AddComponent<engine::CapsuleCollider>();
        capsule->SetCenter({0, 0.9f, 0});
        walker->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        auto* health = walker->AddComponent<Health>();
        int died = 0;
        health->onDie.AddListener([&] { ++died; });
        g.Step(3);
        EXPECT_FALSE(health->IsDead()) << "not touching yet";

        // The walker moves 0.2 along z each frame, from -2 to 1.8, and crosses the beam's line at
        // z = 0 when i is 10. Small steps keep it from jumping over the beam between two frames.
        for (int i = 0; i < 20; ++i) {  // walks through the beam
            walker->transform()->SetPosition({0, 0, -2 + 0.2f * float(i)});
            g.Step();
        }
        EXPECT_EQ(health->IsDead(), c.dies);
        // Health raises onDie again for hits on the dead, so a count of 1 also shows that the beam
        // did not hit twice.
        EXPECT_EQ(died, c.dies ? 1 : 0) << "one touch, one death";
    }
}
