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
    // The world has to be declared before nav, whose initializer uses it, as members are
    // initialized in the order of declaration.
    World world;
    NavigationSystem* nav = world->AddSubsystem<NavigationSystem>();
    BoxCollider* wall = nullptr;

    BigFloor() {
        Box("Floor", {0, -0.1f, 0}, {60, 0.2f, 60});
        // Covers x = 16 to 24 and z = 19.5 to 20.5, standing on the floor's top at y = 0.
        wall = Box("Wall", {20, 1, 20}, {8, 2, 1});
    }
    BoxCollider* Box(const std::string& name, const Vector3& pos, const Vector3& size) {
        GameObject* go = world.Create(name);
        go->transform()->SetPosition(pos);
        auto* b = go->AddComponent<BoxCollider>();
        b->SetSize(size);
        return b;
    }
    // Returns -1 unless the path is complete, which fails the checks for a minimum length. It asks
    // this floor's own navigation system, so two floors alive at once are each measured on their
    // own navmesh.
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
    // Between them the cases open the route across, lengthen it further (the grown wall spans x =
    // 10 to 30, up to the floor's edge) and block the far route, as the extra box spans x = -28 to
    // -16 around x = -25.
    const std::vector<Case> cases = {
        {"wall removed", [](BigFloor& f) { f.wall->gameObject()->SetActive(false); }},
        {"wall moved away by re-enabling it elsewhere",
         [](BigFloor& f) {
             // The collider is off while it moves, so the navmesh has two places to bring up to
             // date: the one the wall left and the one where it comes back.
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
        // Straight through is 8 m. Around an end of the wall, at x = 16 or 24, it is at least 11.6
        // m, so 8.5 tells the two apart.
        ASSERT_GT(f.PathLength(kAcrossFrom, kAcrossTo), 8.5f) << "goes around the wall";

        c.change(f);
        // Takes in the change and queues its tiles without building them. TilesBuiltLast already
        // gives the size of that update, which is why it equals PendingTiles below.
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

        // The lengths above had to be read first, because this replaces the updated navmesh with
        // one built from nothing, the reference for both routes.
        f.nav->Rebuild();
        EXPECT_NEAR(across, f.PathLength(kAcrossFrom, kAcrossTo), 0.05f) << c.what;
        EXPECT_NEAR(far, f.PathLength(kFarFrom, kFarTo), 0.05f) << c.what;
    }
}

// Frames enough for the navmesh to settle and build every tile prepared for one removal.
constexpr int kPrepareFrames = 40;

// Runs frames until the pending tiles are built.
void FinishUpdate(BigFloor& f) {
    // Called before the loop so that a change made just now is already queued when PendingTiles is
    // read. The limit of 64 frames ends the loop even if the queue does not drain.
    f.nav->EnsureBuilt();
    for (int i = 0; i < 64 && f.nav->PendingTiles() > 0; ++i) f.world.Step(1);
}

TEST(NavMeshUpdate, APreparedRemovalEndsByteForByteAsTheUpdateWithoutIt) {
    struct Case {
        const char* what;
        // Changes made before the removal (and seen by the navmesh) and with it.
        std::function<void(BigFloor&)> before, with;
        // True if every tile the removal rebuilds must come from the prepared ones. It is false
        // for the crate, which covers x = 24 to 25 beside the wall's end and so changes the input
        // of some tiles but not of all.
        bool allPreparedUsed;
    };
    auto none = [](BigFloor&) {};
    const std::vector<Case> cases = {
        {"only the wall goes", none, none, true},
        {"a box goes up beside the wall as it goes", none,
         [](BigFloor& f) { f.Box("Crate", {24.5f, 0.5f, 21.5f}, {1, 1, 1}); }, false},
        {"the wall grew after it was prepared", [](BigFloor& f) { f.wall->SetSize({12, 2, 1}); }, none, true},
        {"a far box went up after it was prepared", [](BigFloor& f) { f.Box("Far", {-20, 0.5f, -20}, {2, 1, 2}); },
         none, true},
    };
    for (const Case& c : cases) {
        // The twin gets the same changes and the same calls to step, but no PrepareRemoval, so a
        // difference in tile bytes can only come from the preparation.
        BigFloor f, twin;
        f.nav->Rebuild();
        twin.nav->Rebuild();
        f.nav->PrepareRemoval(f.wall->gameObject());
        f.world.Step(kPrepareFrames);
        ASSERT_GT(f.nav->PreparedTiles(), 0) << c.what << ": tiles are built ahead";
        EXPECT_EQ(f.nav->TileBytes(), twin.nav->TileBytes()) << c.what << ": preparing changes nothing yet";

        for (BigFloor* w : {&f, &twin}) c.before(*w);
        for (BigFloor* w : {&f, &twin}) FinishUpdate(*w);
        // The navmesh has moved on: the removal is prepared again against it.
        f.world.Step(kPrepareFrames);
        twin.world.Step(kPrepareFrames);

        for (BigFloor* w : {&f, &twin}) {
            // The extra change and the removal both come before the next step, so the update has
            // to deal with them together, after the preparation saw only the wall going.
            c.with(*w);
            w->wall->gameObject()->GetEngine()->Destroy(w->wall->gameObject());
        }
        f.world.Step(1);
        twin.world.Step(1);
        for (BigFloor* w : {&f, &twin}) FinishUpdate(*w);
        const int rebuilt = f.nav->TilesBuiltLast();
        ASSERT_GT(rebuilt, 0) << c.what;
        if (c.allPreparedUsed) EXPECT_EQ(f.nav->PreparedTilesUsed(), rebuilt) << c.what;
        else {
            EXPECT_GT(f.nav->PreparedTilesUsed(), 0) << c.what << ": the tiles the box leaves alone";
            EXPECT_LT(f.nav->PreparedTilesUsed(), rebuilt) << c.what << ": a tile whose input changed is built";
        }
        EXPECT_EQ(twin.nav->PreparedTilesUsed(), 0);
        EXPECT_EQ(f.nav->TileBytes(), twin.nav->TileBytes()) << c.what;
        EXPECT_NEAR(f.PathLength(kAcrossFrom, kAcrossTo), twin.PathLength(kAcrossFrom, kAcrossTo), 1e-4f) << c.what;
        EXPECT_LT(f.PathLength(kAcrossFrom, kAcrossTo), 8.5f) << c.what << ": the way through the wall's place is open";
    }
}

TEST(NavMeshUpdate, GeometryBeyondTheGridBuildsTheWholeNavmesh) {
    BigFloor f;
    f.nav->Rebuild();
    int allTiles = f.nav->TilesBuiltLast();
    f.Box("Annex", {40, -0.1f, 0}, {20, 0.2f, 10});
    // The annex spans x = 30 to 50 and touches the floor's edge, so the route is a straight 20 m.
    // No frame is stepped after the box is added: the path query itself has to bring the navmesh
    // up to date.
    EXPECT_GT(f.PathLength({25, 0, 0}, {45, 0, 0}), 19.9f) << "the annex is walkable";
    EXPECT_GT(f.nav->TilesBuiltLast(), allTiles);
}

TEST(NavMeshUpdate, TheNavmeshExistsOnceALevelHasLoaded) {
    ComponentRegistry components;
    AssetRegistry assets;
    RegisterEngineTypes(components, assets);
    AssetDatabase db(std::filesystem::temp_directory_path().string(), &components, &assets);
    // Declared after the database, so it is destroyed first: the subsystems are given a plain
    // pointer to the database.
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
