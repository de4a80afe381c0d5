// The navmesh is tiled: a change of the static geometry builds again only the tiles
// around it, one a frame, and the paths afterwards are those a whole new build gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "NavScene.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/AssetRegistry.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneManager.h"
#include "engine/Setup.h"

namespace engine::testing {
namespace {

// A 60 x 60 m floor (many tiles) with a wall near one corner, far from the route.
struct BigFloor {
    World world;
    NavigationSystem* nav = world->AddSubsystem<NavigationSystem>();
    BoxCollider* wall = nullptr;

    BigFloor() {
        Box("Floor", {0, -0.1f, 0}, {60, 0.2f, 60});
        wall = Box("Wall", {20, 1, 20}, {8, 2, 1});
    }
    BoxCollider* Box(const std::string& name, const Vector3& pos, const Vector3& size) {
        GameObject* go = world.Create(name);
        go->transform()->SetPosition(pos);
        auto* b = go->AddComponent<BoxCollider>();
        b->SetSize(size);
        return b;
    }
    float PathLength(const Vector3& from, const Vector3& to) {
        NavMeshPath path;
        if (!nav->CalculatePath(from, to, path) || path.status != NavMeshPathStatus::PathComplete) return -1;
        return CornerSum(path.corners);
    }
};

// Routes that cross the wall's place (blocked or not) and one far from it.
const Vector3 kAcrossFrom{20, 0, 16}, kAcrossTo{20, 0, 24};
const Vector3 kFarFrom{-25, 0, -25}, kFarTo{-25, 0, 25};

TEST(NavMeshUpdate, AChangeBuildsOnlyNearbyTilesAndPathsMatchAWholeBuild) {
    struct Case {
        const char* what;
        std::function<void(BigFloor&)> change;
    };
    const std::vector<Case> cases = {
        {"wall removed", [](BigFloor& f) { f.wall->gameObject()->SetActive(false); }},
        {"wall moved away by re-enabling it elsewhere",
         [](BigFloor& f) {
             f.wall->SetEnabled(false);
             f.wall->transform()->SetPosition({-20, 1, -20});
             f.wall->SetEnabled(true);
         }},
        {"wall grown across the route", [](BigFloor& f) { f.wall->SetSize({20, 2, 1}); }},
        {"second wall added",
         [](BigFloor& f) { f.Box("Extra", {-22, 1, 0}, {12, 2, 1}); }},
    };
    for (const Case& c : cases) {
        BigFloor f;
        f.nav->Rebuild();
        int allTiles = f.nav->TilesBuiltLast();
        ASSERT_GT(allTiles, 16) << "the floor spans many tiles";
        ASSERT_GT(f.PathLength(kAcrossFrom, kAcrossTo), 8.5f) << "goes around the wall";

        c.change(f);
        f.nav->EnsureBuilt();
        int rebuilt = f.nav->TilesBuiltLast();
        EXPECT_GT(rebuilt, 0) << c.what;
        EXPECT_LE(rebuilt * 3, allTiles) << c.what << ": rebuilt " << rebuilt << " of " << allTiles;
        ASSERT_EQ(f.nav->PendingTiles(), rebuilt) << c.what << ": nothing is built in the frame of the change";
        f.world.Step(1);
        EXPECT_EQ(f.nav->PendingTiles(), rebuilt - 1) << c.what << ": one tile a frame";
        f.world.Step(rebuilt - 1);
        EXPECT_EQ(f.nav->PendingTiles(), 0) << c.what;
        float across = f.PathLength(kAcrossFrom, kAcrossTo);
        float far = f.PathLength(kFarFrom, kFarTo);

        f.nav->Rebuild();
        EXPECT_NEAR(across, f.PathLength(kAcrossFrom, kAcrossTo), 0.05f) << c.what;
        EXPECT_NEAR(far, f.PathLength(kFarFrom, kFarTo), 0.05f) << c.what;
    }
}

TEST(NavMeshUpdate, GeometryBeyondTheGridBuildsTheWholeNavmesh) {
    BigFloor f;
    f.nav->Rebuild();
    int allTiles = f.nav->TilesBuiltLast();
    f.Box("Annex", {40, -0.1f, 0}, {20, 0.2f, 10});
    EXPECT_GT(f.PathLength({25, 0, 0}, {45, 0, 0}), 19.9f) << "the annex is walkable";
    EXPECT_GT(f.nav->TilesBuiltLast(), allTiles);
}

TEST(NavMeshUpdate, TheNavmeshExistsOnceALevelHasLoaded) {
    ComponentRegistry components;
    AssetRegistry assets;
    RegisterEngineTypes(components, assets);
    AssetDatabase db(std::filesystem::temp_directory_path().string(), &components, &assets);
    World world;
    SubsystemOptions options;
    options.assets = &db;
    AddStandardSubsystems(world.engine(), std::move(options));
    auto* scenes = world->GetSubsystem<SceneManager>();
    ASSERT_TRUE(scenes->LoadSceneFromString(R"({"objects": [
        {"name": "Floor", "transform": {"position": [0, -0.1, 0]},
         "components": [{"type": "BoxCollider", "size": [10, 0.2, 10]}]}]})",
                                            "scenes/Flat.json"))
        << (scenes->LastErrors().empty() ? "" : scenes->LastErrors().front().message);
    EXPECT_GT(world->GetSubsystem<NavigationSystem>()->PolygonCount(), 0)
        << "built during the load, before any path query";
}

}  // namespace
}  // namespace engine::testing
