// The collect effects: a pickup's coins flying into the spy before it is collected, the
// money burst's event, the single flown object, and the interface's coin burst.
#include <gtest/gtest.h>

#include <algorithm>

#include "GameWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Prefab.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/Effects/FlyToPlayerPickup.h"
#include "game/Effects/FlyToPlayerPickup2.h"
#include "game/Effects/UICurrencyCollect.h"
#include "game/Inventories/Inventory.h"
#include "game/Inventories/InventoryItem.h"
#include "game/Inventories/Purse.h"
#include "game/Pickups/Pickup.h"
#include "game/VantorGame.h"

namespace VantorGame::Effects {
namespace {

// A world with the game's types registered and a spy who has a purse and a two-slot inventory. He
// stands 6 units along x from the origin, where Drop puts pickups, so the coins have a distance to
// cover.
struct Level {
    engine::testing::GameWorld g{VantorGame::RegisterAll};
    engine::GameObject* spy = nullptr;
    Inventories::Inventory* inventory = nullptr;
    Inventories::Purse* purse = nullptr;

    explicit Level(uint64_t seed = 1) {
        // Seeded before anything is spawned, so a given seed plays out the same way each time.
        g->random.SetSeed(seed);
        g.WriteAsset("prefabs/Spark.json", R"({"type": "Prefab", "root": {"name": "Spark"}})");
        // The burst is written as disabled, so a dropped coin lies still until a touch sets it
        // going.
        g.WriteAsset("prefabs/BurstCoin.json", R"({"type": "Prefab", "root": {"name": "Coin", "components": [
            {"type": "VantorGame.Pickups.Pickup"},
            {"type": "VantorGame.Effects.FlyToPlayerPickup2", "enabled": false, "effectCount": 15,
             "effectPrefab": {"prefab": "prefabs/Spark"}}]}})");
        g.WriteAsset("Resources/Items/Money.json",
                     R"({"type": "VantorGame.Inventories.CurrencyItem", "itemID": "money", "stackable": true,
                         "price": 5, "pickup": {"prefab": "prefabs/BurstCoin"}})");
        // Gems do not stack, so two of them fill both of the spy's slots.
        g.WriteAsset("Resources/Items/Gem.json",
                     R"({"type": "VantorGame.Inventories.InventoryItem", "itemID": "gem", "stackable": false,
                         "pickup": {"prefab": "prefabs/BurstCoin"}})");
        // The catalogue is kept between lookups, so it is cleared once this level's items are
        // written. The destructor clears it again so that the next test does not get these items.
        Inventories::InventoryItem::ResetCatalogue();
        spy = g->CreateGameObject("Spy");
        spy->tag = "Player";
        spy->transform()->SetPosition({6, 0, 0});
        inventory = spy->AddComponent<Inventories::Inventory>(2);
        purse = spy->AddComponent<Inventories::Purse>();
    }
    ~Level() { Inventories::InventoryItem::ResetCatalogue(); }
    // The id must be that of an item written above, since the item is used without a null test.
    // Returns the first pickup spawned, or null when there is none.
    Pickups::Pickup* Drop(const std::string& id, int32_t number = 1) {
        auto item = Inventories::InventoryItem::GetFromID(id);
        auto spawned = item->SpawnPickup({0, 0, 0}, number);
        return spawned.empty() ? nullptr : spawned[0].Get();
    }
    // Matches on the start of the name, so a copy with something added after "Spark" still counts.
    // Objects already marked for destruction are left out although they can still be found.
    size_t Sparks() {
        size_t n = 0;
        for (auto* go : g->FindObjectsOfType<engine::Transform>())
            if (go->gameObject()->name.rfind("Spark", 0) == 0 && !go->gameObject()->IsDestroying()) ++n;
        return n;
    }
    // Calls the trigger handler directly, so no colliders or movement are needed for a touch.
    Pickups::Pickup* Touched(Pickups::Pickup* p) {
        p->OnTriggerEnter(spy->transform());
        return p;
    }
};

TEST(CollectEffectsTest, APickupIsCollectedOnlyWhenItsLastCoinReachesTheSpy) {
    for (uint64_t seed : {1u, 2u, 3u}) {
        Level l(seed);
        // The reference goes empty when the pickup is destroyed, which is how the loop below
        // notices the collection.
        engine::Ref<Pickups::Pickup> coin(l.Drop("money", 3));
        auto* burst = coin->GetComponent<FlyToPlayerPickup2>();
        l.g.Step(10);
        EXPECT_EQ(l.Sparks(), 0u) << "nothing flies before the spy touches it";
        l.Touched(coin.Get());
        EXPECT_TRUE(burst->Running());
        l.g.Step(45);  // 0.9 s: every coin is out (a 0.05 s wait takes three 0.02 s frames)
        EXPECT_EQ(l.Sparks(), 15u);
        EXPECT_EQ(l.purse->GetCount(), 0.0f) << "not collected while coins fly";
        l.Touched(coin.Get());  // touching again starts nothing new
        // Starts at the 45 frames already stepped since the touch, so the total covers the whole
        // burst. The limit of 400 ends the loop if the pickup is never collected.
        int frames = 45;
        while (coin && frames < 400) {
            EXPECT_EQ(l.purse->GetCount(), 0.0f);
            l.g.Step();
            ++frames;
        }
        EXPECT_FALSE(coin) << "collected (seed " << seed << ")";
        EXPECT_EQ(l.purse->GetCount(), 15.0f) << "3 units of price 5";
        EXPECT_EQ(l.Sparks(), 0u);
        // The last coin leaves after 14 waits, then hops for 1 to 2 s and flies for 0.5 s.
        EXPECT_GE(frames, 42 + 50 + 25) << seed;
        // At 0.02 s a frame, 14 waits take 42 frames, the hop 50 to 100 and the flight 25. The
        // total therefore lies between 117 and 170, with the last 3 frames as slack.
        EXPECT_LE(frames, 42 + 100 + 25 + 3) << seed;
    }
}

TEST(CollectEffectsTest, AFullInventoryLeavesThePickupWhichATouchCollectsLater) {
    Level l;
    auto gem = Inventories::InventoryItem::GetFromID("gem");
    ASSERT_TRUE(l.inventory->AddToFirstEmptySlot(gem, 1));
    ASSERT_TRUE(l.inventory->AddToFirstEmptySlot(gem, 1));
    engine::Ref<Pickups::Pickup> p(l.Drop("gem"));
    l.Touched(p.Get());
    // 200 frames outlast the longest burst, about 170, so the attempt to collect has been made and
    // has failed.
    l.g.Step(200);
    ASSERT_TRUE(p) << "no room: it stays";
    EXPECT_TRUE(p->GetComponent<FlyToPlayerPickup2>()->Finished());
    l.Touched(p.Get());
    l.g.Step(60);
    EXPECT_EQ(l.Sparks(), 0u) << "no second burst";
    ASSERT_TRUE(p);
    // Room turns up (another inventory stands in for one with a free slot).
    auto* roomy = l.g->CreateGameObject("Roomy")->AddComponent<Inventories::Inventory>(2);
    p->inventory = engine::Ref<Inventories::Inventory>(roomy);
    l.Touched(p.Get());
    l.g.Step();
    EXPECT_FALSE(p) << "with room, a touch collects it at once";
}

TEST(CollectEffectsTest, TheMoneyBurstRaisesItsEventOnceWhenEveryObjectHasArrived) {
    Level l;
    auto* owner = l.g->CreateGameObject("Chest");
    // Kept inactive while the fields are set, so the burst starts with its count, prefab and
    // listener in place.
    owner->SetActive(false);
    auto* burst = owner->AddComponent<MoneyFlyToPlayer>();
    burst->effectCount = 4;
    burst->effectPrefab = l.g.assets().LoadPrefab("prefabs/Spark");
    int raised = 0;
    burst->OnComplete.AddListener([&] { ++raised; });
    owner->SetActive(true);
    l.g.Step(10);
    EXPECT_EQ(l.Sparks(), 4u);
    l.g.Step(200);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(l.Sparks(), 0u);
    // Switching the owner off and on enables the component again, which must not start a second
    // burst.
    owner->SetActive(false);
    owner->SetActive(true);
    l.g.Step(200);
    EXPECT_EQ(raised, 1) << "a burst runs once per component";
}

TEST(CollectEffectsTest, ASingleFlownObjectEndsInItsEventAndRemovesItsOwner) {
    for (FlyToType type : {FlyToType::Default, FlyToType::JumpTo}) {
        Level l;
        auto* owner = l.g->CreateGameObject("Drop");
        owner->SetActive(false);
        auto* fly = owner->AddComponent<FlyToPlayerPickup>();
        fly->fType = type;
        fly->effectPrefab = l.g.assets().LoadPrefab("prefabs/Spark");
        int raised = 0;
        fly->OnComplete.AddListener([&] { ++raised; });
        // Tells whether the owner is gone; the plain pointer must not be used after the flight
        // ends.
        engine::Ref<engine::GameObject> ref(owner);
        owner->SetActive(true);
        l.g.Step(20);  // 0.4 s: still on the way either way
        EXPECT_EQ(raised, 0);
        l.g.Step(140);
        EXPECT_EQ(raised, 1);
        EXPECT_FALSE(ref);
        EXPECT_EQ(l.Sparks(), 0u);
    }
}

struct Counter {
    engine::testing::GameWorld g{VantorGame::RegisterAll};
    Tarnix::Shared::UICurrencyCollect* burst = nullptr;
    engine::GameObject* element = nullptr;
    int completed = 0;

    // Builds the burst under a canvas with its element inactive until all fields are set. The icon
    // that serves as the template is a child of the same element.
    Counter() {
        auto* canvas = g->CreateGameObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::RectTransform>();
        element = g->CreateGameObject("Collect", canvas->transform());
        element->AddComponent<engine::RectTransform>();
        element->SetActive(false);
        auto* icon = g->CreateGameObject("Icon", element->transform());
        icon->AddComponent<engine::RectTransform>();
        burst = element->AddComponent<Tarnix::Shared::UICurrencyCollect>();
        burst->prefab = engine::Ref<engine::Image>(icon->AddComponent<engine::Image>());
        burst->maxCurrency = 100;
        burst->minIcon = 5;
        burst->maxIcon = 20;
        burst->range = 150;
        burst->timeToBoom = 0.3f;
        burst->timeToStop = 0.2f;
        burst->timeToCollect = 0.5f;
        burst->OnComplete.AddListener([this] { ++completed; });
        element->SetActive(true);
    }
    // Gives an empty list while there is no parent object for the copies.
    std::vector<engine::Transform*> Icons() {
        std::vector<engine::Transform*> out;
        if (auto* parent = burst->parentOfCurrency.Get())
            for (int i = 0; i < parent->childCount(); ++i) out.push_back(parent->GetChild(i));
        return out;
    }
};

TEST(UICurrencyCollectTest, TheAmountSetsTheIconsBetweenTheFewestAndTheMost) {
    Counter c;
    // The count jumps at the full amount of 100 and has no steps between: 99 still gives the
    // fewest, 5, and 100 gives 20. Larger amounts stay at 20.
    const std::pair<int, int> cases[] = {{0, 5}, {1, 5}, {99, 5}, {100, 20}, {150, 20}, {200, 20}, {100000, 20}};
    for (auto [amount, icons] : cases) EXPECT_EQ(c.burst->IconCount(amount), icons) << amount;
    c.burst->maxCurrency = 0;
    EXPECT_EQ(c.burst->IconCount(7), 20) << "with no full amount set every amount earns the most";
    EXPECT_FALSE(c.burst->prefab->gameObject()->activeSelf()) << "the template hides";
}

TEST(UICurrencyCollectTest, IconsSpreadRestAndLandOnTheTargetThenTheBurstEnds) {
    Counter c;
    const engine::Vector3 to{900, 1800, 0};
    c.burst->BoombToCollectCurrency(99, to);
    ASSERT_TRUE(c.burst->isPlaying());
    EXPECT_EQ(c.Icons().size(), 5u);
    // An amount of 500 would earn 20 icons, so a count that stays at 5 shows the call did nothing.
    c.burst->BoombToCollectCurrency(500, to);
    EXPECT_EQ(c.Icons().size(), 5u) << "a second burst while one runs is ignored";
    c.g.Step(16);  // 0.32 s: spread done
    const engine::Vector3 start = c.burst->startPos();
    for (auto* icon : c.Icons()) {
        const float d = glm::length(icon->position() - start);
        // Allows half a unit beyond the range of 150 for rounding.
        EXPECT_LE(d, 150.5f);
    }
    c.g.Step(10);  // resting
    c.g.Step(24);  // on the way
    EXPECT_EQ(c.completed, 0);
    // The three phases last 0.3, 0.2 and 0.5 s, 50 frames together, and 50 have passed without the
    // event. These 3 more cover phases that end partway through a frame.
    c.g.Step(3);
    EXPECT_EQ(c.completed, 1);
    EXPECT_FALSE(c.burst->isPlaying());
    c.g.Step();
    EXPECT_TRUE(c.Icons().empty());
    EXPECT_EQ(c.g->FindObjectsOfType<engine::Image>().size(), 0u) << "every copy is gone";
}

TEST(UICurrencyCollectTest, StoppingABurstRemovesItsIconsAtOnceWithoutTheEvent) {
    Counter c;
    c.burst->BoombToCollectCurrency(300, {0, 0, 0});
    c.g.Step(5);
    // Taken before the stop, so the icons' parent can still be followed after the burst lets go of
    // it.
    engine::Ref<engine::Transform> parent(c.burst->parentOfCurrency.Get());
    c.burst->StopAni();
    EXPECT_FALSE(c.burst->isPlaying());
    // 100 frames are 2 s, twice the length of a whole burst, so an event that was still pending
    // would have shown up.
    c.g.Step(100);
    EXPECT_FALSE(parent);
    EXPECT_EQ(c.completed, 0);
    c.burst->BoombToCollectCurrency(300, {0, 0, 0});
    EXPECT_TRUE(c.burst->isPlaying()) << "a new burst may start";
}

}  // namespace
}  // namespace VantorGame::Effects
