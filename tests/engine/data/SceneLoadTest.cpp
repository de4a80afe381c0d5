// A scene file with a prefab, overrides, references, a state machine and persistent
// listeners loads, runs and behaves as written.
#include <gtest/gtest.h>

#include <algorithm>

#include "DataTestKit.h"
#include "engine/core/StateMachine.h"
#include "engine/data/Resources.h"

namespace datatest {
namespace {

class SceneLoadTest : public DataTest {};

// The order of the checks matters. Those before the first Step see the scene just as loading left
// it; after it, one counter is followed to the end: 1 for entering "Idle", 2 after the click and 4
// after the state changes.
TEST_F(SceneLoadTest, ShowcaseSceneLoadsAndBehavesAsAuthored) {
    ASSERT_TRUE(scenes->LoadScene("Showcase")) << ToString(scenes->LastErrors());
    EXPECT_EQ(scenes->GetActiveScene().name, "Showcase");
    EXPECT_EQ(scenes->GetActiveScene().buildIndex, 0);

    // Objects, with their tags, layers and transforms.
    GameObject* door = Find("Door");
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->tag, "Door");
    EXPECT_EQ(door->layer(), 9);
    // The child keeps a layer of its own and does not take the door's 9.
    EXPECT_EQ(Find("Door/Hinge")->layer(), 8);
    EXPECT_NEAR(glm::distance(door->transform()->position(), Vector3(1, 2, 3)), 0, 1e-5f);
    EXPECT_NEAR(door->transform()->eulerAngles().y, 90, 1e-3f);
    EXPECT_NEAR(door->transform()->localScale().x, 2, 1e-6f);
    EXPECT_EQ(door->GetComponent<Door>()->label, "front");

    // Settings become a first root object of the scene.
    auto roots = scenes->GetRootGameObjects(scenes->GetActiveScene());
    ASSERT_FALSE(roots.empty());
    ASSERT_NE(roots.front()->GetComponent<Settings>(), nullptr);
    EXPECT_FLOAT_EQ(roots.front()->GetComponent<Settings>()->gravity, -3.5f);

    // References across objects, including one to an object later in the file, are
    // in place when Awake runs, and Awake follows scene order.
    auto* watcher = Find("Watcher")->GetComponent<Watcher>();
    // The watcher noted this in its own Awake. The pointer checks below hold now, but could not
    // show that the references were there at that time.
    EXPECT_TRUE(watcher->refsAtAwake);
    EXPECT_EQ(watcher->door.Get(), door->GetComponent<Door>());
    EXPECT_EQ(watcher->other.Get(), Find("Later"));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Awake Door", "Awake Watcher"}));

    // Prefab instances: overrides on the first copy only, references inside each copy
    // point to that copy's own objects, extra children join the copy.
    GameObject* coinA = Find("Coin A");
    GameObject* coinB = Find("Coin");
    ASSERT_NE(coinA, nullptr);
    ASSERT_NE(coinB, nullptr);
    EXPECT_EQ(coinA->tag, "Coin");
    EXPECT_NEAR(coinA->transform()->position().x, 5, 1e-6f);
    auto* a = coinA->GetComponent<Coin>();
    auto* b = coinB->GetComponent<Coin>();
    EXPECT_EQ(a->value, 10);
    EXPECT_EQ(b->value, 1);
    // Both copies come from one template, so a reference left on the template or on the first copy
    // would give the wrong object here. Each is looked up again by its path inside its copy.
    EXPECT_EQ(a->sparkle.Get(), Find("Coin A/Sparkle")->GetComponent<Mover>());
    EXPECT_EQ(b->sparkle.Get(), Find("Coin/Sparkle")->GetComponent<Mover>());
    EXPECT_FLOAT_EQ(a->sparkle->speed, 4);
    EXPECT_FLOAT_EQ(b->sparkle->speed, 1);
    EXPECT_EQ(a->sparkle->target.Get(), coinA);
    EXPECT_EQ(b->sparkle->target.Get(), coinB);
    ASSERT_NE(Find("Coin A/Extra"), nullptr);
    EXPECT_EQ(Find("Coin A/Extra")->GetComponent<Counter>()->count, 7);
    EXPECT_EQ(Find("Coin/Extra"), nullptr);

    // Assets are loaded once and shared, with Resources::Load.
    ASSERT_NE(a->item, nullptr);
    EXPECT_EQ(a->item, b->item);
    EXPECT_EQ(a->item, Resources::Load<TestItem>("Items/Gold"));
    EXPECT_EQ(a->item->upgrade->name, "Platinum Bar");

    // Persistent listeners call the bound methods with their constant arguments.
    auto* counter = Find("Later")->GetComponent<Counter>();
    world.Step();
    auto* guard = Find("Guard")->GetComponent<StateMachine>();
    EXPECT_EQ(guard->CurrentState(), "Idle");
    EXPECT_EQ(counter->count, 1);  // entering "Idle"
    Find("Button")->GetComponent<Button>()->Click();
    EXPECT_TRUE(door->GetComponent<Door>()->isOpen);
    EXPECT_EQ(door->GetComponent<Door>()->code, 42);
    EXPECT_EQ(counter->count, 2);

    // The authored state graph runs.
    guard->Fire("See");
    EXPECT_EQ(guard->CurrentState(), "Alert");
    // A trigger the current state does not answer leaves it where it is. Fire takes effect at
    // once, as the state is read with no Step between.
    guard->Fire("See");
    EXPECT_EQ(guard->CurrentState(), "Alert");
    guard->Fire("Calm");
    EXPECT_EQ(guard->CurrentState(), "Idle");
    // Two more than after the click: the return to "Idle" adds one, as the first entry did, and
    // the way there the other.
    EXPECT_EQ(counter->count, 4);

    // Components run: the sparkle moves along its authored direction at its speed.
    float y0 = a->sparkle->transform()->localPosition().y;
    world.Step(10);
    EXPECT_NEAR(a->sparkle->transform()->localPosition().y - y0, 4 * 10 * world.dt, 1e-4f);
    EXPECT_TRUE(world.log().Errors().empty());
}

TEST_F(SceneLoadTest, PrefabCopiesAtRunTimeAreIndependentAndAwakeWhole) {
    auto prefab = db.LoadPrefab("prefabs/Coin");
    ASSERT_NE(prefab, nullptr);
    EXPECT_EQ(prefab->RootName(), "Coin");
    GameObject* holder = world.Create("Holder");
    // The quaternion takes w first, so this is no rotation.
    GameObject* first = prefab->Instantiate(world.engine(), Vector3(0, 0, 7), Quaternion(1, 0, 0, 0), holder->transform());
    GameObject* second = engine::Instantiate(prefab);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->name, "Coin(Clone)");
    EXPECT_EQ(first->Parent(), holder);
    EXPECT_NEAR(first->transform()->position().z, 7, 1e-6f);
    EXPECT_EQ(second->Parent(), nullptr);
    auto* c1 = first->GetComponent<Coin>();
    auto* c2 = second->GetComponent<Coin>();
    EXPECT_EQ(c1->sparkle->gameObject()->Parent(), first);
    EXPECT_EQ(c2->sparkle->gameObject()->Parent(), second);
    EXPECT_EQ(c1->sparkle->target.Get(), first);
    c1->value = 99;
    EXPECT_EQ(c2->value, 1);

    // A prefab field in scene data holds the template; building it from there works too.
    Load(R"({"objects": [{"name": "Spawn", "components": [{"type": "Test.Spawner", "prefab": {"prefab": "prefabs/Coin"}}]}]})");
    auto* spawner = Find("Spawn")->GetComponent<Spawner>();
    EXPECT_EQ(spawner->prefab, prefab);
    EXPECT_NE(spawner->prefab->Instantiate(world.engine()), nullptr);
}

TEST_F(SceneLoadTest, AdditiveLoadKeepsTheActiveSceneAndSingleReplacesEverything) {
    ASSERT_TRUE(scenes->LoadScene("Second"));
    // An object made in code belongs to the active scene, here "Second", and so is lost when that
    // scene is replaced.
    GameObject* runtime = world.Create("Made In Code");
    // False asks for an additive load: the new scene joins the loaded ones and does not become the
    // active one.
    ASSERT_TRUE(scenes->LoadScene("Persistent", false));
    EXPECT_EQ(scenes->GetActiveScene().name, "Second");
    EXPECT_EQ(scenes->LoadedScenes().size(), 2u);
    EXPECT_NE(Find("Plain"), nullptr);
    EXPECT_NE(Find("Level Stuff"), nullptr);
    EXPECT_EQ(runtime->SceneId(), scenes->GetActiveScene().id);

    // A single load drops both scenes, even though one of them is the scene being loaded; "Plain"
    // below is a new object from the second reading.
    ASSERT_TRUE(scenes->LoadScene(1));  // "Second" again, by build index
    EXPECT_EQ(scenes->LoadedScenes().size(), 1u);
    EXPECT_EQ(Find("Level Stuff"), nullptr);
    EXPECT_EQ(Find("Made In Code"), nullptr);
    EXPECT_NE(Find("Services"), nullptr);  // marked persistent in its Awake
    EXPECT_NE(Find("Plain"), nullptr);
}

// The loader's Update is still running when it asks for the swap, so its scene has to outlive the
// rest of that frame. By the time Step returns the new scene is in place.
TEST_F(SceneLoadTest, LoadingFromInsideAFrameSwapsScenesAtTheFrameEnd) {
    ASSERT_TRUE(scenes->LoadScene("Looper"));
    world.Step();  // the loader asks for "Second" from its Update and is destroyed with its scene
    EXPECT_EQ(scenes->GetActiveScene().name, "Second");
    EXPECT_EQ(Find("Loader"), nullptr);
    EXPECT_NE(Find("Plain"), nullptr);
    // A frame in the new scene shows that nothing left of the old one logs an error when the world
    // runs on.
    world.Step();
    EXPECT_TRUE(world.log().Errors().empty());
}

TEST_F(SceneLoadTest, EveryFieldKindReadsAndWritesBackTheSame) {
    const char* scene = R"({"objects": [
      {"id": "pal", "name": "pal", "components": [{"type": "Test.Door"}]},
      {"id": "all", "name": "all", "components": [{
        "type": "Test.AllFields",
        "flag": true, "count": -12, "big": 9000000000, "ratio": 0.25, "precise": 1.5e-9,
        "text": "héllo 世界", "v2": [1, 2], "v3": [1, 2, 3], "v4": [1, 2, 3, 4],
        "turn": [0, 0, 0.7071068, 0.7071068], "tint": "#FF800040", "mask": ["Player", "Enemy"],
        "mood": "Angry", "numbers": [3, 1, 2], "words": ["a", "b"],
        "route": [{"position": [1, 0, 0], "wait": 2}, {"position": [0, 0, 5]}],
        "grid": [[1, 2], [], [3]], "home": {"wait": 0.5},
        "friendObject": {"ref": "pal"}, "door": {"ref": "pal", "component": "Test.Door"},
        "item": {"asset": "Items/Sword"}, "prefab": {"prefab": "prefabs/Coin"},
        "onScore": [{"target": "pal", "method": "Unlock"}, {"target": "pal", "method": "SetLabel", "arg": "won"}]
      }]}]})";
    Load(scene);
    auto* f = Find("all")->GetComponent<AllFields>();
    GameObject* pal = Find("pal");
    EXPECT_TRUE(f->flag);
    EXPECT_EQ(f->count, -12);
    // Past 4294967295, so a 32-bit read would lose it.
    EXPECT_EQ(f->big, 9000000000LL);
    EXPECT_FLOAT_EQ(f->ratio, 0.25f);
    EXPECT_DOUBLE_EQ(f->precise, 1.5e-9);
    EXPECT_EQ(f->text, "héllo 世界");
    EXPECT_EQ(f->v2, Vector2(1, 2));
    EXPECT_EQ(f->v3, Vector3(1, 2, 3));
    EXPECT_EQ(f->v4, Vector4(1, 2, 3, 4));
    // The file gives x, y, z, w. With z and w both 0.7071068, the sine and cosine of 45 degrees,
    // the turn is 90 degrees about z.
    EXPECT_NEAR(math::EulerAngles(f->turn).z, 90, 1e-3f);
    // Colour digits go red, green, blue, alpha: in "#FF800040" green is 80 hex, or 128, and alpha
    // is 40 hex, or 64.
    EXPECT_NEAR(f->tint.g, 128 / 255.0f, 1e-6f);
    EXPECT_NEAR(f->tint.a, 64 / 255.0f, 1e-6f);
    // Each layer name sets one bit: 256 for layer 8 plus 1024 for layer 10 makes 1280.
    EXPECT_EQ(f->mask.value, (1 << 8) | (1 << 10));
    EXPECT_EQ(f->mood, Mood::Angry);
    EXPECT_EQ(f->numbers, (std::vector<int32_t>{3, 1, 2}));
    EXPECT_EQ(f->words, (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(f->route.size(), 2u);
    EXPECT_FLOAT_EQ(f->route[0].wait, 2);
    EXPECT_EQ(f->route[1].position, Vector3(0, 0, 5));
    EXPECT_EQ(f->grid, (std::vector<std::vector<int32_t>>{{1, 2}, {}, {3}}));
    EXPECT_FLOAT_EQ(f->home.wait, 0.5f);
    EXPECT_EQ(f->friendObject.Get(), pal);
    EXPECT_EQ(f->door.Get(), pal->GetComponent<Door>());
    EXPECT_EQ(f->item->price, 12);
    EXPECT_EQ(f->prefab, db.LoadPrefab("prefabs/Coin"));
    // 31 reaches "Unlock", while "SetLabel" has a constant and gets "won" instead.
    f->onScore.Invoke(31);  // no constant: the event's own argument is passed on
    EXPECT_EQ(pal->GetComponent<Door>()->code, 31);
    EXPECT_EQ(pal->GetComponent<Door>()->label, "won");

    // Written back out and read again, every field comes back equal.
    std::string written = FieldsToJson(*f);
    Load(std::string(R"({"objects": [{"id": "pal", "name": "pal", "components": [{"type": "Test.Door"}]},)") +
         R"({"name": "copy", "components": [)" + written + "]}]}");
    auto* g = Find("copy")->GetComponent<AllFields>();
    // Equal text covers every field that is written, but a field the writer left out would be
    // missing on both sides, so the door and the listeners are looked at directly.
    EXPECT_EQ(FieldsToJson(*g), written);
    EXPECT_EQ(g->door.Get(), Find("pal")->GetComponent<Door>());
    EXPECT_EQ(g->onScore.persistentCalls.size(), 2u);
}

TEST_F(SceneLoadTest, DisabledComponentsAndInactiveObjectsWaitForActivation) {
    Load(R"({"objects": [
      {"name": "Sleeping", "active": false, "components": [{"type": "Test.Door"}],
       "children": [{"name": "Child", "components": [{"type": "Test.Door"}]}]},
      {"name": "Still", "components": [{"type": "Test.Mover", "enabled": false, "speed": 1}]}]})");
    // The child's own entry does not switch it off; it waits because its parent is inactive.
    EXPECT_TRUE(Calls().empty());
    world.Step(5);
    EXPECT_EQ(world->Find("Still")->transform()->position(), Vector3(0));
    GameObject* sleeping = nullptr;
    // The list of roots holds inactive objects too, so the sleeping one is found here.
    for (GameObject* r : world->RootObjects())
        if (r->name == "Sleeping") sleeping = r;
    ASSERT_NE(sleeping, nullptr);
    sleeping->SetActive(true);
    // Awake runs inside SetActive, parent first, with no Step needed.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Awake Sleeping", "Awake Child"}));
}

}  // namespace
}  // namespace datatest
