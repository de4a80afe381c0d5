// Destroying many objects in one sweep (a frame's Destroy calls, a scene being
// replaced, the engine going down) compacts the roots and the child lists once at the
// end; in between, nothing is notified twice and lookups skip what is going.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "World.h"

namespace engine {
namespace {

std::vector<std::string> destroyed;
int rootsSeenByGreedy = -1;

class Noted : public Component {
public:
    void OnDestroy() override { destroyed.push_back(gameObject()->name); }
};

// On its own destruction, looks the others up and destroys one at once.
class Greedy : public Component {
public:
    std::string victim;
    void OnDestroy() override {
        destroyed.push_back(gameObject()->name);
        int live = 0;
        for (GameObject* r : GetEngine()->RootObjects()) live += !r->IsDestroying();
        rootsSeenByGreedy = live;
        if (GameObject* v = GetEngine()->Find(victim)) GetEngine()->DestroyImmediate(v);
    }
    Engine* GetEngine() { return gameObject()->GetEngine(); }
};

std::vector<std::string> Names(const std::vector<Transform*>& ts) {
    std::vector<std::string> out;
    for (Transform* t : ts) out.push_back(t->gameObject()->name);
    return out;
}

TEST(DestroyMany, AFrameOfDestroysLeavesTheListsExactAndNotifiesOnce) {
    testing::World world;
    destroyed.clear();
    GameObject* holder = world.Create("Holder");
    std::vector<GameObject*> kids;
    for (int i = 0; i < 6; ++i) {
        kids.push_back(world.Create("Kid" + std::to_string(i), holder));
        kids.back()->AddComponent<Noted>();
    }
    GameObject* crate = world.Create("Crate");
    crate->AddComponent<Noted>();
    GameObject* lid = world.Create("Lid", crate);
    lid->AddComponent<Noted>();
    GameObject* kept = world.Create("Kept");

    // A child and then its parent, every other sibling, and a whole root.
    world->Destroy(lid);
    world->Destroy(crate);
    for (int i = 0; i < 6; i += 2) world->Destroy(kids[size_t(i)]);
    world.Step();

    std::vector<std::string> want = {"Lid", "Crate", "Kid0", "Kid2", "Kid4"};
    EXPECT_EQ(destroyed, want);
    EXPECT_EQ(Names(holder->transform()->Children()), (std::vector<std::string>{"Kid1", "Kid3", "Kid5"}));
    EXPECT_EQ(world->RootObjects(), (std::vector<GameObject*>{holder, kept}));
    EXPECT_EQ(world->ObjectCount(), 5u);
    EXPECT_EQ(kids[1]->transform()->GetSiblingIndex(), 0);
    EXPECT_EQ(kids[5]->transform()->GetSiblingIndex(), 2);
}

TEST(DestroyMany, AnOnDestroyThatDestroysAnotherAtOnceFreesNothingStillListed) {
    testing::World world;
    destroyed.clear();
    std::vector<GameObject*> many;
    for (int i = 0; i < 5; ++i) {
        many.push_back(world.Create("Row" + std::to_string(i)));
        many.back()->AddComponent<Noted>();
    }
    GameObject* greedy = world.Create("Greedy");
    auto* g = greedy->AddComponent<Greedy>();
    g->victim = "Spare";
    GameObject* spare = world.Create("Spare");
    spare->AddComponent<Noted>();
    GameObject* kept = world.Create("Kept");
    std::vector<GameObject*> targets = many;
    targets.push_back(greedy);
    world->DestroyImmediate(targets);  // ASan checks nothing freed is touched afterwards
    EXPECT_EQ(destroyed.back(), "Spare");
    EXPECT_EQ(rootsSeenByGreedy, 2) << "only Spare and Kept were still standing";
    EXPECT_EQ(world->RootObjects(), (std::vector<GameObject*>{kept}));
    world.Step();
    EXPECT_EQ(world->ObjectCount(), 1u);
    EXPECT_EQ(world->Find("Kept"), kept);
}

TEST(DestroyMany, EngineTeardownDestroysEachObjectOnce) {
    destroyed.clear();
    {
        testing::World world;
        GameObject* a = world.Create("A");
        a->AddComponent<Noted>();
        GameObject* b = world.Create("B", a);
        b->AddComponent<Noted>();
        world.Create("C")->AddComponent<Noted>();
    }
    EXPECT_EQ(destroyed, (std::vector<std::string>{"A", "B", "C"}));
}

}  // namespace
}  // namespace engine
