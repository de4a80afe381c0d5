// Pickups and droppers: what a pickup holds, when it is collected, what a dropper saves
// and how it comes back.
#include "../Saving/SaveKit.h"

#include "engine/core/Transform.h"
#include "engine/physics/SphereCollider.h"
#include "game/Inventories/Inventory.h"
#include "game/Inventories/Purse.h"
#include "game/Managers/UIManager.h"
#include "game/Pickups/Pickup.h"
#include "game/Pickups/PresetDropper.h"
#include "game/Pickups/SimpleDropper.h"
#include "game/Pickups/TriggerDropper.h"

using namespace VantorGame::Pickups;
using namespace VantorGame::Saving;
using VantorGame::Inventories::DropRecord;
using VantorGame::Inventories::Inventory;
using VantorGame::Inventories::Purse;

namespace {

// Shared setup: a player who can collect and a dropper that drops coins, both living in the world
// of the SaveWorld. The pointers are only borrowed from that world, so they are of use only while
// their objects exist there.
class PickupsTest : public ::testing::Test {
protected:
    PickupsTest() {
        player = s.gw->CreateGameObject("Player");
        player->tag = "Player";
        // Three slots is the capacity that the tests on a full inventory count on: three gems fill
        // it, and two leave room for just one more.
        inventory = player->AddComponent<Inventory>(3);
        purse = player->AddComponent<Purse>();
        // The second name is the identity under which the dropper is saved; it returns as the
        // front part of the key "drops-2" in the save file test.
        dropperObj = s.Entity("Dropper", "drops");
        dropper = dropperObj->AddComponent<SimpleDropper>();
        dropper->item = s.Item(savetest::kCoinId);
    }
    // Searches the world anew on each call, so the result shrinks once a step has removed a
    // collected pickup. Pointers from an earlier call must not be used after that.
    std::vector<Pickup*> Pickups() {
        std::vector<Pickup*> out;
        for (auto* p : s.gw->FindObjectsOfType<Pickup>()) out.push_back(p);
        return out;
    }
    savetest::SaveWorld s;
    engine::GameObject* player = nullptr;
    Inventory* inventory = nullptr;
    Purse* purse = nullptr;
    engine::GameObject* dropperObj = nullptr;
    SimpleDropper* dropper = nullptr;
};

// Coins stack, so a pickup of 5 holds 5. Gems do not, so asking for 5 still gives one pickup
// holding 1.
TEST_F(PickupsTest, SetupKeepsTheNumberOnlyForStackableItems) {
    struct Case {
        const char* id;
        int32_t asked, kept;
    };
    for (const Case& c : std::vector<Case>{{savetest::kCoinId, 5, 5}, {savetest::kGemId, 5, 1}, {savetest::kGemId, 1, 1}}) {
        auto spawned = s.Item(c.id)->SpawnPickup(engine::Vector3(0), c.asked);
        ASSERT_EQ(spawned.size(), 1u);
        EXPECT_EQ(spawned[0]->GetNumber(), c.kept) << c.id << " x" << c.asked;
        EXPECT_EQ(spawned[0]->GetItem(), s.Item(c.id));
    }
}

TEST_F(PickupsTest, CollectingPaysOnceAndRemovesThePickup) {
    dropper->DropItem(dropper->item, 4);
    Pickup* coin = Pickups().at(0);
    // The collected object stays in the world until the next step, so the pickup itself has to
    // refuse the second call. Otherwise the purse would hold 16 instead of 8.
    EXPECT_TRUE(coin->PickupItem());
    EXPECT_FALSE(coin->PickupItem());  // a second touch in the same frame
    EXPECT_EQ(purse->GetCount(), 8.0f);  // 4 coins of price 2
    s.gw.Step();
    EXPECT_TRUE(Pickups().empty());
}

TEST_F(PickupsTest, AFullInventoryLeavesThePickupWhereItIs) {
    // One gem per slot, as gems do not stack, so the fourth gem finds no room.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(inventory->AddToFirstEmptySlot(s.Item(savetest::kGemId), 1));
    dropper->DropItem(s.Item(savetest::kGemId));
    Pickup* gem = Pickups().at(0);
    EXPECT_FALSE(gem->PickupItem());
    s.gw.Step();
    EXPECT_EQ(Pickups().size(), 1u);
    // A refusal must not mark the pickup as collected, or it could not be taken later when there
    // is room.
    EXPECT_FALSE(gem->IsCollected());
}

TEST_F(PickupsTest, TheCollectedEventIsRaisedOnceAndOnlyForACollection) {
    // Two of the three slots are filled, so of the two gems dropped next the first fits and the
    // second is refused.
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(inventory->AddToFirstEmptySlot(s.Item(savetest::kGemId), 1));
    dropper->DropItem(s.Item(savetest::kGemId));
    dropper->DropItem(s.Item(savetest::kGemId));
    std::vector<Pickup*> gems = Pickups();
    ASSERT_EQ(gems.size(), 2u);
    int raised = 0;
    // Both pickups report to the same counter, so a wrong event from either of them would push it
    // past 1.
    for (Pickup* p : gems) p->onPickedUp.AddListener([&] { ++raised; });
    EXPECT_TRUE(gems[0]->PickupItem());
    EXPECT_FALSE(gems[0]->PickupItem());
    EXPECT_EQ(raised, 1) << "a second touch raises nothing";
    EXPECT_FALSE(gems[1]->PickupItem()) << "the inventory is full now";
    EXPECT_EQ(raised, 1) << "a refused pickup raises nothing";
}

TEST_F(PickupsTest, CaptureSavesTheRemainingPickupsInDropOrderWhereTheyAreNow) {
    dropperObj->transform()->SetPosition({1, 0, 2});
    // Drops the dropper's own item at its own position, which is why the first record below
    // expects one coin at (1, 0, 2).
    dropper->RunDrop();
    dropper->SpawnPickup(dropper->item, {5, 0, 5}, 3);
    dropper->SpawnPickup(dropper->item, {7, 0, 7}, 2);
    // A copy, because capturing removes collected pickups from the dropper's list and would shift
    // the indexes used here.
    auto dropped = dropper->droppedItems;
    ASSERT_EQ(dropped.size(), 3u);
    // No step follows, so the collected pickup is still in the list when the capture runs and the
    // capture has to leave it out by itself.
    dropped[1]->PickupItem();
    dropped[2]->gameObject()->transform()->SetPosition({8, 1, 9});  // moved since its drop

    SaveValue state = dropper->CaptureState();
    ASSERT_TRUE(state.Is(SaveKind::Array));
    ASSERT_EQ(state.Size(), 2u);
    auto first = DropRecord::FromSaveValue(state.Elements()[0]);
    auto second = DropRecord::FromSaveValue(state.Elements()[1]);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->itemID, savetest::kCoinId);
    EXPECT_EQ(first->position.ToVector(), engine::Vector3(1, 0, 2));
    EXPECT_EQ(first->number, 1);
    EXPECT_EQ(second->position.ToVector(), engine::Vector3(8, 1, 9));
    EXPECT_EQ(second->number, 2);
    EXPECT_EQ(dropper->droppedItems.size(), 2u);  // the collected one was forgotten
}

// A restore adds to what is already there instead of replacing it. Of the three records one names
// an unknown item, so each restore gives two pickups and two restores give four.
TEST_F(PickupsTest, RestoringTwiceWithoutACaptureGivesTwoPickupsPerRecord) {
    SaveValue state = SaveValue::Array(
        {DropRecord{savetest::kCoinId, SerializableVector3({1, 0, 1}), 3}.ToSaveValue(),
         DropRecord{"no-such-item", SerializableVector3({2, 0, 2}), 1}.ToSaveValue(),
         DropRecord{savetest::kGemId, SerializableVector3({3, 0, 3}), 1}.ToSaveValue()});
    dropper->RestoreState(state);
    dropper->RestoreState(state);
    auto pickups = Pickups();
    ASSERT_EQ(pickups.size(), 4u);
    EXPECT_EQ(dropper->droppedItems.size(), 4u);
    // Counts the coin pickups by their saved place: one from each restore, each with its full
    // number of 3.
    int atOne = 0;
    for (auto* p : pickups) {
        if (p->gameObject()->transform()->position() != engine::Vector3(1, 0, 1)) continue;
        ++atOne;
        EXPECT_EQ(p->GetNumber(), 3);
    }
    EXPECT_EQ(atOne, 2);
    // The unknown item is logged and passed over, and the gem record after it is still restored.
    EXPECT_TRUE(s.gw.log().Contains("no-such-item"));
}

TEST_F(PickupsTest, TheDropperGoesThroughTheSaveFileUnderItsOwnTypeName) {
    dropper->RunDrop();
    // Set before saving because the level index becomes part of the key: "drops" in level 2 is
    // stored as "drops-2".
    s.levels->currentLevelIndex = 2;
    ASSERT_TRUE(s.system->Save("slot"));
    const SaveValue file = s.Read("slot");
    const SaveValue* entry = file.Find("drops-2");
    ASSERT_NE(entry, nullptr);
    EXPECT_NE(entry->Find("VantorGame.Pickups.SimpleDropper"), nullptr) << SaveToJson(*entry);
    // The state is filed under the concrete type; an entry under the base type would be a
    // different key that this dropper does not write.
    EXPECT_EQ(entry->Find("VantorGame.Inventories.ItemDropper"), nullptr);
}

TEST_F(PickupsTest, ATriggerDropperFiresOnceForThePlayerOnly) {
    auto* triggerObj = s.gw->CreateGameObject("Trigger");
    auto* trigger = triggerObj->AddComponent<TriggerDropper>();
    trigger->dropper = engine::Ref<VantorGame::Inventories::ItemDropper>(dropper);
    trigger->item = s.Item(savetest::kCoinId);
    // This object does not carry the Player tag, so its touch must neither drop anything nor use
    // up the trigger.
    auto* stranger = s.gw->CreateGameObject("Soldier")->AddComponent<engine::SphereCollider>();
    auto* spy = player->AddComponent<engine::SphereCollider>();
    dropperObj->transform()->SetPosition({20, 0, 20});  // out of the spy's reach

    trigger->OnTriggerEnter(stranger);
    s.gw.Step();
    EXPECT_FALSE(triggerObj->IsDestroying());
    EXPECT_TRUE(Pickups().empty());

    // Both touches come before the step that removes the trigger, so it has to remember by itself
    // that it has fired. Without that, two pickups would lie in the world.
    trigger->OnTriggerEnter(spy);
    trigger->OnTriggerEnter(spy);
    s.gw.Step();
    EXPECT_EQ(Pickups().size(), 1u);
    EXPECT_EQ(s.gw->Find("Trigger"), nullptr);
}

TEST_F(PickupsTest, AnEventTriggerAsksForTheSkinOfferAndRemovesItself) {
    s.gw->CreateGameObject("UI")->AddComponent<VantorGame::Managers::UIManager>();
    auto* triggerObj = s.gw->CreateGameObject("Offer");
    auto* trigger = triggerObj->AddComponent<TriggerDropper>();
    // An event trigger drops nothing, so its dropper and item can stay unset.
    trigger->dropType = DropType::Event;
    trigger->OnTriggerEnter(player->AddComponent<engine::SphereCollider>());
    s.gw.Step();
    EXPECT_TRUE(s.gw.log().Contains("显示皮肤界面"));
    EXPECT_EQ(s.gw->Find("Offer"), nullptr);
    EXPECT_TRUE(Pickups().empty());
}

// There is no UIManager in this world. The trigger must cope with finding none and still remove
// itself.
TEST_F(PickupsTest, AnEventTriggerRemovesItselfWithNoUIToAsk) {
    auto* triggerObj = s.gw->CreateGameObject("Offer");
    auto* trigger = triggerObj->AddComponent<TriggerDropper>();
    trigger->dropType = DropType::Event;
    trigger->OnTriggerEnter(player->AddComponent<engine::SphereCollider>());
    s.gw.Step();
    EXPECT_EQ(s.gw->Find("Offer"), nullptr);
}

// Two droppers with the same two drops differ only in that one gets a saved state before its first
// frame. That state, even though empty, must keep the preset drops from being laid.
TEST_F(PickupsTest, PresetDropsAreLaidOnceAndNotOverARestoredState) {
    auto* laid = s.Entity("Laid", "laid")->AddComponent<PresetDropper>();
    auto* restored = s.Entity("Restored", "restored")->AddComponent<PresetDropper>();
    for (auto* d : {laid, restored}) {
        d->drops.push_back({s.Item(savetest::kCoinId), 5, {0, 0, 3}});
        d->drops.push_back({s.Item(savetest::kCoinId), 5, {0, 0, 6}});
    }
    // An empty saved list still means the drops were collected in an earlier visit.
    restored->RestoreState(SaveValue::Array());
    s.gw.Step(3);
    EXPECT_EQ(laid->droppedItems.size(), 2u);
    EXPECT_EQ(restored->droppedItems.size(), 0u);
    // Calling it by hand after the drops were laid must add nothing, so the count stays at 2
    // rather than 4.
    laid->PlaceDrops();
    EXPECT_EQ(laid->droppedItems.size(), 2u);
}

}  // namespace
