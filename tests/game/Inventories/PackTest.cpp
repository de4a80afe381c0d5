/*
 * Checks the purse and the key pack, which keep a running count instead of filling slots. The
 * count begins at a start value, is replaced by a restore and is changed by taking items, and
 * listeners tell the tests how often a change was announced. The tests then put both packs beside
 * an inventory, copy them and load them from scene data, to show that the count behaves the same
 * there.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "game/Inventories/Inventory.h"
#include "game/Inventories/InventoryItem.h"
#include "game/Inventories/KeyPack.h"
#include "game/Inventories/Purse.h"
#include "game/Managers/UIManager.h"
#include "GameWorld.h"
#include "TempFolder.h"
#include "game/VantorGame.h"
#include "World.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/data/SceneManager.h"

using namespace VantorGame::Inventories;
using VantorGame::Saving::SaveKind;
using VantorGame::Saving::SaveValue;

namespace {

// The type T decides which pack accepts the item. The price matters only to the purse.
template <class T>
std::shared_ptr<T> MakeItem(const std::string& id, float price = 0) {
    auto item = std::make_shared<T>();
    item->itemID = id;
    item->price = price;
    return item;
}

// The player's packs beside the inventory, a UI manager for the key sound, and a recording
// mixer over a resources folder that holds the key clip.
class PackTest : public ::testing::Test {
protected:
    PackTest() {
        const auto root = folder.path / "Resources";
        std::filesystem::create_directories(root / "Audios");
        // Four bytes will do, since the tests count recorded play calls and do not listen to the
        // sound.
        std::ofstream(root / "Audios" / "获得钥匙.wav") << "RIFF";
        auto backend = std::make_unique<engine::RecordingAudioBackend>();
        // Taken before the move below, which hands the backend to the audio system and leaves the
        // local pointer null.
        mixer = backend.get();
        world->AddSubsystem<engine::AudioSystem>(std::move(backend), root);
        world.Create("UI")->AddComponent<VantorGame::Managers::UIManager>();
        purse->OnChange.AddListener([this] { ++purseChanges; });
        keys->OnChange.AddListener([this] { ++keyChanges; });
    }
    int KeySounds() const {
        int n = 0;
        // Compares only the end of the path, because the recorded file carries the scratch folder
        // in front.
        for (auto& c : mixer->CallsOf("Play")) n += c.file.ends_with("获得钥匙.wav") ? 1 : 0;
        return n;
    }

    engine::testing::TempFolder folder;
    engine::testing::World world;
    engine::RecordingAudioBackend* mixer = nullptr;
    engine::GameObject* player = world.Create("Player");
    Purse* purse = player->AddComponent<Purse>();
    KeyPack* keys = player->AddComponent<KeyPack>();
    int purseChanges = 0, keyChanges = 0;
};

TEST_F(PackTest, StartCountIsReadBeforeStartUpAndARestoreWinsOverIt) {
    purse->startCount = 7;
    // Never restored: the first read, even before the start-up step, gives startCount.
    auto* fresh = world.Create("Fresh")->AddComponent<Purse>();
    fresh->startCount = 100;
    EXPECT_EQ(fresh->GetCount(), 100);

    // Restored before its start-up step: start-up keeps the restored value.
    auto* restored = world.Create("Restored")->AddComponent<Purse>();
    restored->startCount = 100;
    int changes = 0;
    restored->OnChange.AddListener([&] { ++changes; });
    restored->RestoreState(SaveValue(250.0f));
    world.Step();
    EXPECT_EQ(restored->GetCount(), 250);
    // The one announcement comes from the restore; the start-up step that follows adds none.
    EXPECT_EQ(changes, 1);

    // Restored after start-up: the value is replaced and the change announced.
    EXPECT_EQ(purse->GetCount(), 7);
    EXPECT_EQ(purseChanges, 0);  // starting up is not a change
    purse->RestoreState(SaveValue(40.0f));
    EXPECT_EQ(purse->GetCount(), 40);
    EXPECT_EQ(purseChanges, 1);
}

TEST_F(PackTest, UpdateCountAppliesNoBoundsAndAnnouncesEachChange) {
    purse->startCount = 20;
    world.Step();
    // 20 - 30 gives -10, so the count may fall below zero, and adding 0.25 then gives -9.75. Both
    // are exact as floats, so they can be compared for equality.
    purse->UpdateCount(-30);
    EXPECT_EQ(purse->GetCount(), -10);
    purse->UpdateCount(0.25f);
    EXPECT_EQ(purse->GetCount(), -9.75f);
    EXPECT_EQ(purseChanges, 2);
}

TEST_F(PackTest, CaptureGivesTheCountAsAFloatAndAWrongKindIsRefused) {
    purse->startCount = 12.5f;
    // Read without a start-up step, so a save taken this early already holds the start value.
    SaveValue saved = purse->CaptureState();
    EXPECT_EQ(saved.kind(), SaveKind::Float);
    EXPECT_EQ(saved, SaveValue(12.5f));

    keys->RestoreState(SaveValue(3.0f));
    // Even a whole number is refused: the saved kind must be a float, and an integer is not
    // converted.
    for (const SaveValue& bad : {SaveValue(int32_t(5)), SaveValue("7"), SaveValue()}) {
        SCOPED_TRACE(bad.Describe());
        keys->RestoreState(bad);
        EXPECT_EQ(keys->GetCount(), 3);
    }
    // Only the valid restore was announced. Each of the three refused ones leaves one error, and
    // the message names the object that holds the pack.
    EXPECT_EQ(keyChanges, 1);
    ASSERT_EQ(world.log().Errors().size(), 3u);
    EXPECT_NE(world.log().Errors()[0].find("'Player'"), std::string::npos) << world.log().Errors()[0];
}

TEST_F(PackTest, EachPackTakesOnlyItsOwnKindOfItem) {
    auto coin = MakeItem<CurrencyItem>("coin", 5);
    auto key = MakeItem<KeyItem>("key");
    auto gun = MakeItem<InventoryItem>("gun", 5);
    // The rows run in order on the same packs, so money, keys and sounds are running totals. Three
    // coins at 5 give 15 and stay at 15 in the later rows. Two keys count as 2, whatever their
    // price, but play one sound, because the sound belongs to the add and not to the unit.
    struct Case {
        const char* name;
        std::shared_ptr<InventoryItem> item;
        int32_t number;
        int32_t purseTakes, keysTake;
        float money, keyCount;
        int keySounds;
    } cases[] = {
        {"coins", coin, 3, 3, 0, 15, 0, 0},
        {"keys", key, 2, 0, 2, 15, 2, 1},
        {"other item", gun, 4, 0, 0, 15, 2, 1},
        {"none", nullptr, 1, 0, 0, 15, 2, 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        int purseBefore = purseChanges, keysBefore = keyChanges;
        EXPECT_EQ(purse->AddItems(c.item, c.number), c.purseTakes);
        EXPECT_EQ(keys->AddItems(c.item, c.number), c.keysTake);
        EXPECT_EQ(purse->GetCount(), c.money);
        EXPECT_EQ(keys->GetCount(), c.keyCount);
        EXPECT_EQ(purseChanges - purseBefore, c.purseTakes ? 1 : 0);
        EXPECT_EQ(keyChanges - keysBefore, c.keysTake ? 1 : 0);
        EXPECT_EQ(KeySounds(), c.keySounds);
    }
}

TEST_F(PackTest, TheInventoryHandsMoneyAndKeysToThePacksAndKeepsTheRest) {
    auto* inventory = player->AddComponent<Inventory>();
    world.Step();
    // Five coins at 0.5 make 2.5 in the purse. As the packs take every coin and the key, the gun
    // still finds slot 0 empty.
    ASSERT_TRUE(inventory->AddToFirstEmptySlot(MakeItem<CurrencyItem>("coin", 0.5f), 5));
    ASSERT_TRUE(inventory->AddToFirstEmptySlot(MakeItem<KeyItem>("key"), 1));
    auto gun = MakeItem<InventoryItem>("gun");
    ASSERT_TRUE(inventory->AddToFirstEmptySlot(gun, 1));
    EXPECT_EQ(purse->GetCount(), 2.5f);
    EXPECT_EQ(keys->GetCount(), 1);
    EXPECT_EQ(inventory->GetItemInSlot(0), gun);
    EXPECT_EQ(inventory->GetItemInSlot(1), nullptr);
}

TEST_F(PackTest, AKeyWithNoClipOrNoInterfaceIsStillCounted) {
    // Removes the clip but leaves the interface in place, so the sound is asked for and only a log
    // entry comes of it. The key must count all the same.
    std::filesystem::remove(folder.path / "Resources" / "Audios" / "获得钥匙.wav");
    EXPECT_EQ(keys->AddItems(MakeItem<KeyItem>("key"), 1), 1);
    EXPECT_TRUE(world.log().Contains("音频在Resource中不存在,请检查音频资源--pathAudios/获得钥匙"));
    world->Destroy(world->FindObjectOfType<VantorGame::Managers::UIManager>()->gameObject());
    // Lets the removal of the interface finish, so the second add runs with no UI manager in the
    // world.
    world.Step();
    EXPECT_EQ(keys->AddItems(MakeItem<KeyItem>("key"), 2), 2);
    EXPECT_EQ(keys->GetCount(), 3);
}

// Copying carries over the start value but not the current count: the original stands at 10 + 90 =
// 100 while its copy begins at 10. The last check shows that the two counts are separate
// afterwards.
TEST(PackCopy, ACopyStartsFromItsOwnStartCount) {
    engine::testing::World world;
    auto* original = world.Create("Player");
    auto* purse = original->AddComponent<Purse>();
    purse->startCount = 10;
    world.Step();
    purse->UpdateCount(90);
    auto* copy = world->Instantiate(original)->GetComponent<Purse>();
    EXPECT_EQ(copy->GetCount(), 10);
    copy->UpdateCount(1);
    EXPECT_EQ(purse->GetCount(), 100);
}

}  // namespace

namespace {

TEST(PackData, PacksLoadFromSceneDataUnderTheirNames) {
    // The world is given the game's registration function, without which the type names in the
    // scene text could not be resolved.
    engine::testing::GameWorld g{VantorGame::RegisterAll};
    auto* scenes = g->GetSubsystem<engine::SceneManager>();
    ASSERT_TRUE(scenes->LoadSceneFromString(R"({"objects": [{"name": "Player", "components": [
        {"type": "VantorGame.Inventories.Purse", "startCount": 100},
        {"type": "VantorGame.Inventories.KeyPack", "startCount": 1}]}]})",
                                            "scenes/Packs.json"))
        << (scenes->LastErrors().empty() ? "" : scenes->LastErrors().front().ToString());
    g.Step();
    EXPECT_EQ(g->FindObjectOfType<Purse>()->GetCount(), 100);
    EXPECT_EQ(g->FindObjectOfType<KeyPack>()->GetCount(), 1);
}

}  // namespace
