#pragma once
// A walkable test level: a 20 x 20 m floor with its top at y = 0, optional walls and
// a separate island, and the navigation system.
#include "World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSettings.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"

namespace engine::testing {

class NavScene {
public:
    NavScene() {
        nav = world->AddSubsystem<NavigationSystem>();
        Box("Floor", {0, -0.1f, 0}, {20, 0.2f, 20});
    }

    BoxCollider* Box(const std::string& name, const Vector3& pos, const Vector3& size, int layer = 0) {
        GameObject* go = world.Create(name);
        go->SetLayer(layer);
        go->transform()->SetPosition(pos);
        auto* b = go->AddComponent<BoxCollider>();
        b->SetSize(size);
        return b;
    }
    /// A wall across the middle (z = 0) from x = -6 to 6.
    BoxCollider* Wall(int layer = 0) { return Box("Wall", {0, 1, 0}, {12, 2, 1}, layer); }
    /// A 6 x 6 m platform 10 m east of the floor's edge.
    BoxCollider* Island() { return Box("Island", {23, -0.1f, 0}, {6, 0.2f, 6}); }

    NavMeshAgent* Agent(const Vector3& pos) {
        GameObject* go = world.Create("Agent");
        go->transform()->SetPosition(pos);
        return go->AddComponent<NavMeshAgent>();
    }

    World world;
    NavigationSystem* nav = nullptr;
};

inline float CornerSum(const std::vector<Vector3>& corners) {
    float sum = 0;
    for (size_t i = 1; i < corners.size(); ++i) sum += glm::distance(corners[i], corners[i - 1]);
    return sum;
}

}  // namespace engine::testing
