#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "World.h"
#include "engine/core/Random.h"

using namespace engine;

namespace {

// A final type is looked up from the engine's list of its kind; an open one by walking the scene.
class Marker final : public Component {
public:
    int id = 0;
};
class Other : public Component {};

// A family of types others derive from, looked up by merging the lists of its members' kinds.
class Shape : public Component {
public:
    int id = 0;
};
class Box final : public Shape {};
class Ball : public Shape {};
class BigBall final : public Ball {};

// What a walk of the scene finds: roots in order, each object's components before its
// children, depth first; the answer the kept lists must give.
template <class T = Marker>
std::vector<T*> Walked(Engine& eng, bool includeInactive) {
    std::vector<T*> out;
    for (GameObject* r : eng.RootObjects()) {
        if (r->IsDestroying()) continue;
        auto found = r->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), found.begin(), found.end());
    }
    return out;
}

// Active objects, depth first from each root in order: what the lookups by tag and name scan.
void ActiveInOrder(GameObject* go, std::vector<GameObject*>& out) {
    if (go->activeInHierarchy() && !go->IsDestroying()) out.push_back(go);
    for (Transform* c : go->transform()->Children()) ActiveInOrder(c->gameObject(), out);
}

template <class T>
std::vector<int> Ids(const std::vector<T*>& v) {
    std::vector<int> ids;
    for (T* m : v) ids.push_back(m->id);
    return ids;
}

template <class T>
T* Add(GameObject* go, int id) {
    auto* s = go->AddComponent<T>();
    s->id = id;
    return s;
}

Marker* Mark(GameObject* go, int id) {
    auto* m = go->AddComponent<Marker>();
    m->id = id;
    return m;
}

TEST(SceneLookupTest, AFinalTypeIsFoundInSceneWalkOrder) {
    engine::testing::World w;
    // Made in an order unlike the walk's: children before parents' own markers, a second
    // root before the first's subtree, a marker added to an object after its children.
    GameObject* a = w.Create("a");
    GameObject* b = w.Create("b");
    GameObject* a1 = w.Create("a1", a);
    GameObject* a2 = w.Create("a2", a);
    GameObject* a11 = w.Create("a11", a1);
    Mark(b, 6);
    Mark(a11, 3);
    Mark(a2, 4);
    a2->AddComponent<Other>();
    Mark(a2, 5);
    Mark(a1, 2);
    Mark(a, 1);
    EXPECT_EQ(Ids(w->FindObjectsOfType<Marker>()), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(w->FindObjectOfType<Marker>()->id, 1);

    // Moving a subtree and reordering siblings change the order at once.
    a1->transform()->SetParent(b->transform());
    EXPECT_EQ(Ids(w->FindObjectsOfType<Marker>()), (std::vector<int>{1, 4, 5, 6, 2, 3}));
    a2->transform()->SetParent(nullptr);  // a root again, last among the roots
    EXPECT_EQ(Ids(w->FindObjectsOfType<Marker>()), (std::vector<int>{1, 6, 2, 3, 4, 5}));
    GameObject* b0 = w.Create("b0", b);
    Mark(b0, 7);
    b0->transform()->SetSiblingIndex(0);
    EXPECT_EQ(Ids(w->FindObjectsOfType<Marker>()), (std::vector<int>{1, 6, 7, 2, 3, 4, 5}));

    // Inactive objects count only when asked; an object being destroyed never does.
    b->SetActive(false);
    EXPECT_EQ(Ids(w->FindObjectsOfType<Marker>()), (std::vector<int>{1, 4, 5}));
    EXPECT_EQ(Ids(w->FindObjectsOfType<Marker>(true)), (std::vector<int>{1, 6, 7, 2, 3, 4, 5}));
    EXPECT_EQ(w->FindObjectOfType<Marker>(true)->id, 1);
    w->Destroy(a);
    EXPECT_EQ(Ids(w->FindObjectsOfType<Marker>()), (std::vector<int>{4, 5}));
    w.Step();
    EXPECT_EQ(Ids(w->FindObjectsOfType<Marker>(true)), (std::vector<int>{6, 7, 2, 3, 4, 5}));
    w->Destroy(a2->GetComponent<Marker>());
    EXPECT_EQ(Ids(w->FindObjectsOfType<Marker>()), (std::vector<int>{5}));
}

TEST(SceneLookupTest, ABaseTypeIsFoundInSceneWalkOrderAcrossItsKinds) {
    engine::testing::World w;
    GameObject* a = w.Create("a");
    GameObject* b = w.Create("b");
    GameObject* a1 = w.Create("a1", a);
    // Asked before any member exists, and before one kind of it was ever made.
    EXPECT_TRUE(w->FindObjectsOfType<Shape>().empty());
    EXPECT_EQ(w->FindObjectOfType<Shape>(), nullptr);
    Box* gone = Add<Box>(b, 0);
    w->DestroyImmediate(gone);  // the Box kind is now known but empty: nothing to ask it with
    EXPECT_TRUE(w->FindObjectsOfType<Shape>().empty());

    // Kinds that appear later join; one object's members of several kinds keep their order.
    Add<Ball>(a1, 3);
    Add<Box>(b, 5);
    Add<BigBall>(a, 1);
    a->AddComponent<Other>();
    Add<Box>(a, 2);
    Mark(a1, 99);
    Add<BigBall>(a1, 4);
    EXPECT_EQ(Ids(w->FindObjectsOfType<Shape>()), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Ids(w->FindObjectsOfType<Ball>()), (std::vector<int>{1, 3, 4}));  // a Box is no Ball
    EXPECT_EQ(w->FindObjectOfType<Shape>()->id, 1);
    EXPECT_EQ(Ids(w->FindObjectsOfType<Marker>()), (std::vector<int>{99}));

    // One kind's members changing, the hierarchy changing, and switching off all show at once.
    Add<Ball>(b, 6);
    EXPECT_EQ(Ids(w->FindObjectsOfType<Shape>()), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    a1->transform()->SetParent(b->transform());
    EXPECT_EQ(Ids(w->FindObjectsOfType<Shape>()), (std::vector<int>{1, 2, 5, 6, 3, 4}));
    EXPECT_EQ(Ids(w->FindObjectsOfType<Ball>()), (std::vector<int>{1, 6, 3, 4}));
    b->SetActive(false);
    EXPECT_EQ(Ids(w->FindObjectsOfType<Shape>()), (std::vector<int>{1, 2}));
    EXPECT_EQ(Ids(w->FindObjectsOfType<Shape>(true)), (std::vector<int>{1, 2, 5, 6, 3, 4}));
    w->Destroy(a->GetComponent<BigBall>());
    EXPECT_EQ(Ids(w->FindObjectsOfType<Shape>()), (std::vector<int>{2}));
    EXPECT_EQ(Ids(w->FindObjectsOfType<Ball>(true)), (std::vector<int>{6, 3, 4}));
    w.Step();
    EXPECT_EQ(Ids(w->FindObjectsOfType<Ball>(true)), (std::vector<int>{6, 3, 4}));

    // Transforms are no listed kind: a lookup of every component still walks and finds them.
    EXPECT_EQ(w->FindObjectsOfType<Component>(true), Walked<Component>(w.engine(), true));
    EXPECT_EQ(w->FindObjectsOfType<Transform>(true).size(), 3u);
}

// Random changes to a scene (objects made, moved, reordered, switched off, destroyed,
// copied; markers added and removed); after each the kept list answers as the walk does, and
// the lookups by tag and by name find what a walk of the active objects finds.
TEST(SceneLookupTest, AfterAnyChangeTheListAnswersAsTheWalk) {
    engine::testing::World w;
    Random rnd(77);
    std::vector<Ref<GameObject>> made;
    int nextId = 1;
    auto pick = [&]() -> GameObject* {
        std::erase_if(made, [](const Ref<GameObject>& r) { return !r || r->IsDestroying(); });
        if (made.empty()) return nullptr;
        return made[size_t(rnd.Range(0, int32_t(made.size())))].Get();
    };
    for (int step = 0; step < 600; ++step) {
        GameObject* go = pick();
        switch (rnd.Range(0, 10)) {
            case 0:
            case 1: {
                GameObject* o = w.Create(std::string(1, char('p' + rnd.Range(0, 3))), rnd.Range(0, 3) == 0 ? nullptr : go);
                o->tag = rnd.Range(0, 2) ? "Untagged" : "Player";
                made.emplace_back(o);
                break;
            }
            case 2:
                if (go) Mark(go, nextId++);
                break;
            case 3:
                if (!go) break;
                switch (rnd.Range(0, 4)) {
                    case 0: go->AddComponent<Other>(); break;
                    case 1: Add<Box>(go, nextId++); break;
                    case 2: Add<Ball>(go, nextId++); break;
                    case 3: Add<BigBall>(go, nextId++); break;
                }
                break;
            case 4:
                if (GameObject* to = pick(); go && rnd.Range(0, 4) == 0) go->transform()->SetParent(nullptr);
                else if (go && to) go->transform()->SetParent(to->transform());  // refused into itself
                break;
            case 5:
                if (go) go->transform()->SetSiblingIndex(rnd.Range(0, 4));
                break;
            case 6:
                if (go) go->SetActive(!go->activeSelf());
                break;
            case 7:
                if (go && rnd.Range(0, 3) == 0) w->Destroy(go);
                else if (Marker* m = go ? go->GetComponent<Marker>() : nullptr) w->Destroy(m);
                else if (Shape* sh = go ? go->GetComponent<Shape>() : nullptr) w->Destroy(sh);
                break;
            case 8:
                if (go && rnd.Range(0, 4) == 0) {
                    GameObject* copy = w->Instantiate(go);
                    for (Marker* m : copy->GetComponentsInChildren<Marker>(true)) m->id = nextId++;
                    made.emplace_back(copy);
                }
                break;
            case 9:
                w.Step();
                break;
        }
        for (bool inactive : {false, true}) {
            const std::vector<Marker*> walked = Walked(w.engine(), inactive);
            ASSERT_EQ(w->FindObjectsOfType<Marker>(inactive), walked) << "step " << step;
            ASSERT_EQ(w->FindObjectOfType<Marker>(inactive), walked.empty() ? nullptr : walked.front())
                << "step " << step;
        }
        std::vector<GameObject*> active;
        for (GameObject* r : w->RootObjects()) ActiveInOrder(r, active);
        std::vector<GameObject*> players;
        for (GameObject* g : active)
            if (g->tag == "Player") players.push_back(g);
        ASSERT_EQ(w->FindGameObjectsWithTag("Player"), players) << "step " << step;
        ASSERT_EQ(w->FindWithTag("Player"), players.empty() ? nullptr : players.front()) << "step " << step;
        for (const char* name : {"p", "q", "r"}) {
            GameObject* first = nullptr;
            for (GameObject* g : active)
                if (g->name == name) {
                    first = g;
                    break;
                }
            ASSERT_EQ(w->Find(name), first) << "step " << step << ", name " << name;
        }
    }
    EXPECT_GT(Walked(w.engine(), true).size(), 10u);  // the scene did grow markers to order
    EXPECT_GT(Walked<Ball>(w.engine(), true).size(), 5u);
    EXPECT_GT(Walked<Box>(w.engine(), true).size(), 2u);
}

}  // namespace
