// DestroyImmediate of objects that already wait in the end-of-frame destroy queue.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "World.h"

namespace engine {
namespace {

std::vector<std::string> destroyed;

class Noted : public Component {
public:
    void OnDestroy() override { destroyed.push_back(name()); }
};

TEST(DestroyImmediateTest, QueuedDestroysOfTheTreeAreDroppedNotLeftDangling) {
    testing::World world;
    destroyed.clear();
    GameObject* root = world.Create("Root");
    GameObject* child = world.Create("Child", root);
    child->AddComponent<Noted>();
    GameObject* other = world.Create("Other");
    auto* comp = other->AddComponent<Noted>();
    world->Destroy(child);  // queued for the end of the frame
    world->Destroy(comp);
    world->DestroyImmediate(root);
    world->DestroyImmediate(comp);
    EXPECT_EQ(destroyed, (std::vector<std::string>{"Child", "Other"}));
    world.Step();  // the sweep must not touch the freed objects (ASan checks)
    EXPECT_EQ(destroyed.size(), 2u);
    EXPECT_EQ(world->ObjectCount(), 1u);
}

TEST(DestroyImmediateTest, ManyObjectsAtOnceInTheGivenOrder) {
    testing::World world;
    destroyed.clear();
    std::vector<GameObject*> objects;
    for (const char* n : {"A", "B", "C"}) {
        objects.push_back(world.Create(n));
        objects.back()->AddComponent<Noted>();
    }
    GameObject* kept = world.Create("Kept");
    world->Destroy(objects[1]);
    world->DestroyImmediate(objects);
    EXPECT_EQ(destroyed, (std::vector<std::string>{"A", "B", "C"}));
    world.Step();
    EXPECT_EQ(world->ObjectCount(), 1u);
    EXPECT_EQ(world->RootObjects(), (std::vector<GameObject*>{kept}));
}

}  // namespace
}  // namespace engine
