// The shipped levels remember their pickups: coins collected before quitting stay
// collected when the game continues, the others lie where they were, and the money and
// key follow the spy.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/DataFiles.h"
#include "game/Core/GameStart.h"
#include "game/Inventories/InventoryItem.h"
#include "game/Inventories/KeyPack.h"
#include "game/Inventories/Purse.h"
#include "game/Levels/LevelsManager.h"
#include "game/Levels/SavingWrapper.h"
#include "game/Pickups/Pickup.h"
#include "game/VantorGame.h"

namespace {

using VantorGame::Pickups::Pickup;

// Checks a save and continue round trip inside one world, once for each of three levels. It
// records where the pickups lie, collects three of them, quits so that the slot is written, and
// continues from that slot. What lies there afterwards is compared with the first record, and the
// spy's purse and key count with their values before quitting.
const std::string kAssets = std::string(VANTOR_SOURCE_DIR) + "/assets";

// Sorted by z so that two lists taken at different times can be compared element by element,
// whatever order the search returns the objects in.
std::vector<engine::Vector3> Positions(engine::Engine& eng) {
    std::vector<engine::Vector3> out;
    for (auto* p : eng.FindObjectsOfType<Pickup>()) out.push_back(p->gameObject()->transform()->position());
    std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.z < b.z; });
    return out;
}

class SavedPickups : public ::testing::TestWithParam<int> {};

TEST_P(SavedPickups, CollectedStayCollectedAndTheRestComeBackInPlace) {
    const int level = GetParam();
    engine::testing::GameWorld g{VantorGame::RegisterAll, kAssets};
    std::vector<engine::LoadError> errors;
    engine::LoadLayerTable(kAssets, errors);
    VantorGame::Inventories::InventoryItem::ResetCatalogue();
    ASSERT_TRUE(VantorGame::Core::StartAtLevel(g.engine(), level));
    auto* wrapper = g->FindObjectOfType<VantorGame::Levels::SavingWrapper>();
    ASSERT_NE(wrapper, nullptr);
    // Loading spreads over frames, so this waits for both the scene change to end and the pickups
    // to appear, for at most 60 frames.
    for (int i = 0; i < 60 && (wrapper->IsChangingScene() || g->FindObjectsOfType<Pickup>().empty()); ++i) g.Step();
    const auto laid = Positions(g.engine());
    // Five is enough for the test to mean something: three are collected, so at least two must
    // come back.
    ASSERT_GE(laid.size(), 5u) << "level " << level << " lays its coins and key";

    // Collect the first two along the path and the key, then quit.
    auto pickups = g->FindObjectsOfType<Pickup>();
    // The same order as Positions, so pickups[0] is the one at laid[0] and the last one is at
    // laid.back().
    std::sort(pickups.begin(), pickups.end(), [](Pickup* a, Pickup* b) {
        return a->gameObject()->transform()->position().z < b->gameObject()->transform()->position().z;
    });
    ASSERT_TRUE(pickups[0]->PickupItem());
    ASSERT_TRUE(pickups[1]->PickupItem());
    ASSERT_TRUE(pickups.back()->PickupItem());  // the key lies last on every level
    g.Step();
    auto* spy = g->FindWithTag("Player");
    const float money = spy->GetComponent<VantorGame::Inventories::Purse>()->GetCount();
    EXPECT_EQ(money, 10.0f);
    EXPECT_EQ(spy->GetComponent<VantorGame::Inventories::KeyPack>()->GetCount(), 1.0f);
    g->SendApplicationQuit();

    // The next start continues the slot written at quit.
    wrapper->ContinueGame();
    // The wrapper found before quitting is still used here, so it has to outlive the scene change.
    // The assertion below catches a change that takes longer than 120 frames.
    for (int i = 0; i < 120 && wrapper->IsChangingScene(); ++i) g.Step();
    g.Step(5);
    ASSERT_FALSE(wrapper->IsChangingScene());
    EXPECT_EQ(VantorGame::Levels::LevelsManager::Instance()->CurrentLevelIndex(), level);
    const auto back = Positions(g.engine());
    // Drops the two nearest and the last. With five laid, entries 2 and 3 must return, at exactly
    // equal positions.
    EXPECT_EQ(back, std::vector<engine::Vector3>(laid.begin() + 2, laid.end() - 1));
    // Looked up again, since the scene change can replace the spy found earlier.
    spy = g->FindWithTag("Player");
    EXPECT_EQ(spy->GetComponent<VantorGame::Inventories::Purse>()->GetCount(), money);
    EXPECT_EQ(spy->GetComponent<VantorGame::Inventories::KeyPack>()->GetCount(), 1.0f);
    EXPECT_TRUE(g.log().Errors().empty()) << g.log().Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Levels, SavedPickups, ::testing::Values(1, 2, 3),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
