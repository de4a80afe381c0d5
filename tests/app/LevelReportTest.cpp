// The level report's ways: every way from the spy's start to the end, one per choice at
// each cross point, measured as he walks them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "World.h"
#include "app/LevelReport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/Levels/LevelPath.h"

namespace {

using VantorGame::Levels::LevelPath;

class LevelWays : public ::testing::Test {
public:
    /// A path through points on the ground (x, z), its children in order.
    LevelPath* Path(const std::string& name, std::vector<engine::Vector2> points) {
        engine::GameObject* go = world.Create(name);
        for (size_t i = 0; i < points.size(); ++i)
            world.Create("Waypoint " + std::to_string(i), go)
                ->transform()
                ->SetPosition(engine::Vector3(points[i].x, 0, points[i].y));
        return go->AddComponent<LevelPath>();
    }
    /// Makes waypoint `at` of `path` its cross point, leading to `branches`.
    static void Fork(LevelPath* path, int at, std::vector<LevelPath*> branches) {
        path->crossPoint = engine::Ref<engine::Transform>(path->transform()->GetChild(at));
        for (LevelPath* b : branches) path->branchPaths.emplace_back(b);
    }
    static std::vector<float> Ways(LevelPath* path, engine::Vector2 start = {0, 0}) {
        return vantor::WayLengths(path, 0, engine::Vector3(start.x, 0, start.y));
    }

    engine::testing::World world;
};

TEST_F(LevelWays, EachChoiceAtEachCrossPointIsAWay) {
    // 10 m to the fork; the left way is 20 m, the right one 10 + 20 + 10; both join the last
    // 5 m.
    LevelPath* main = Path("Main", {{0, 0}, {0, 10}});
    LevelPath* left = Path("Left", {{0, 10}, {0, 30}});
    LevelPath* right = Path("Right", {{0, 10}, {10, 10}, {10, 30}, {0, 30}});
    LevelPath* last = Path("Last", {{0, 30}, {0, 35}});
    Fork(main, 1, {left, right});
    left->nextPath = engine::Ref<LevelPath>(last);
    right->nextPath = engine::Ref<LevelPath>(last);
    EXPECT_EQ(Ways(main), (std::vector<float>{35, 55})) << "the main way first, then the longer one";

    // A second fork on the right way: three ways, in the order of the choices.
    LevelPath* straight = Path("Straight", {{10, 10}, {10, 30}, {0, 30}});
    LevelPath* detour = Path("Detour", {{10, 10}, {20, 10}, {20, 30}, {0, 30}});
    straight->nextPath = engine::Ref<LevelPath>(last);
    detour->nextPath = engine::Ref<LevelPath>(last);
    Fork(right, 1, {straight, detour});
    EXPECT_EQ(Ways(main), (std::vector<float>{35, 10 + 10 + 20 + 10 + 5, 10 + 10 + 10 + 20 + 20 + 5}));
}

// What ends a way, and what is walked on the way there.
TEST_F(LevelWays, AWayIsMeasuredAsTheSpyWalksIt) {
    struct Case {
        const char* name;
        std::function<LevelPath*(LevelWays&)> build;
        std::vector<float> ways;
    };
    const Case cases[] = {
        {"one path, from where the spy stands",
         [](LevelWays& t) { return t.Path("Main", {{0, 2}, {0, 10}, {6, 18}}); }, {2 + 8 + 10}},
        {"a branch starting off the cross point: the step to it counts",
         [](LevelWays& t) {
             LevelPath* main = t.Path("Main", {{0, 0}, {0, 10}});
             Fork(main, 1, {t.Path("Branch", {{3, 14}, {3, 20}})});
             return main;
         },
         {10 + 5 + 6}},
        {"waypoints after the cross point are not walked",
         [](LevelWays& t) {
             LevelPath* main = t.Path("Main", {{0, 0}, {0, 10}, {0, 50}});
             Fork(main, 1, {t.Path("Branch", {{0, 10}, {5, 10}})});
             return main;
         },
         {15}},
        {"a cross point without branches ends the way",
         [](LevelWays& t) {
             LevelPath* main = t.Path("Main", {{0, 0}, {0, 10}, {0, 50}});
             Fork(main, 1, {});
             return main;
         },
         {10}},
        {"a way that comes back onto itself ends where it would loop",
         [](LevelWays& t) {
             LevelPath* main = t.Path("Main", {{0, 0}, {0, 10}});
             LevelPath* back = t.Path("Back", {{0, 10}, {0, 0}});
             Fork(main, 1, {back});
             back->nextPath = engine::Ref<LevelPath>(main);
             return main;
         },
         {20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Ways(c.build(*this)), c.ways);
    }
}

// A level can hold more ways than a report line can: the count stops at the most listed.
TEST_F(LevelWays, ForkAfterForkStopsAtTheMostWaysListed) {
    LevelPath* next = Path("End", {{0, 0}, {0, 1}});
    for (int fork = 0; fork < 8; ++fork) {
        LevelPath* at = Path("Fork", {{0, 0}, {0, 1}});
        Fork(at, 1, {next, next});
        next = at;
    }
    EXPECT_EQ(Ways(next).size(), vantor::kMaxWays);
}

}  // namespace
