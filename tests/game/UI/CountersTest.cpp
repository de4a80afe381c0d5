/*
 * Checks that the balance text and the row of key slots follow the counts held by the player's
 * purse and key pack. The fixture creates the player and both prefabs inside one batch and steps
 * once. After that the tests change a count and read the widgets without another step, so an
 * update has to reach the screen within the call itself. Two further tests need no fixture: one
 * covers number formatting, the other the prefabs with no player to follow.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Inventories/KeyPack.h"
#include "game/Inventories/Purse.h"
#include "ShippedHud.h"
#include "game/UI/BalanceTextUI.h"
#include "game/UI/KeyUI.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"

using namespace VantorGame;
using VantorGame::Saving::SaveValue;

namespace {

// The shipped HUD and balance over a player carrying a purse and a key pack.
class CountersTest : public ::testing::Test {
protected:
    CountersTest() {
        hud->BeginBatch();
        auto* player = hud.world().Create("Player");
        purse = player->AddComponent<Inventories::Purse>();
        purse->startCount = 100;
        keys = player->AddComponent<Inventories::KeyPack>();
        page = hud.Spawn("prefabs/ui/HUD");
        balance = hud.Spawn("prefabs/ui/Balance");
        hud->EndBatch();
        hud.Step();
    }
    std::string Balance() const {
        return balance->transform()->Find("Amount")->gameObject()->GetComponent<engine::Text>()->text;
    }
    // Reads each child's own active flag in child order. The result is as long as the row, so
    // comparing it with three values also fails if the prefab gains or loses a slot.
    std::vector<bool> KeySlots() const {
        std::vector<bool> out;
        auto* row = page->transform()->Find("Keys/KeyCount");
        for (int i = 0; i < row->childCount(); ++i) out.push_back(row->GetChild(i)->gameObject()->activeSelf());
        return out;
    }

    hudtest::ShippedHud hud;
    Inventories::Purse* purse = nullptr;
    Inventories::KeyPack* keys = nullptr;
    engine::GameObject* page = nullptr;
    engine::GameObject* balance = nullptr;
};

TEST_F(CountersTest, TheBalanceFollowsThePurse) {
    EXPECT_EQ(Balance(), "100");
    EXPECT_EQ(balance->GetComponentInChildren<UI::BalanceTextUI>()->purse.Get(), purse);
    purse->UpdateCount(2.5f);
    EXPECT_EQ(Balance(), "102.5");
    // UpdateCount adds its argument: 102.5 - 200 = -97.5. The balance is not held at zero, and the
    // sign has to show.
    purse->UpdateCount(-200);
    EXPECT_EQ(Balance(), "-97.5");
    // Restoring replaces the balance instead of adding to it, or this would read 152.5.
    purse->RestoreState(SaveValue(250.0f));
    EXPECT_EQ(Balance(), "250");
}

TEST_F(CountersTest, TheFirstCountKeySlotsShow) {
    EXPECT_EQ(KeySlots(), (std::vector<bool>{false, false, false}));
    // Slot i, counted from 0, is on while i < count, so 2.5 lights slots 0, 1 and 2. The rows run
    // on the same key pack, and the last one shows that lit slots go off again.
    struct Case {
        float count;
        std::vector<bool> shown;
    } cases[] = {
        {1, {true, false, false}},
        {2, {true, true, false}},
        {2.5f, {true, true, true}},  // 2.5 keys are more than two
        {3, {true, true, true}},
        {7, {true, true, true}},  // more keys than slots
        {0, {false, false, false}},
    };
    for (auto& c : cases) {
        keys->RestoreState(SaveValue(c.count));
        EXPECT_EQ(KeySlots(), c.shown) << c.count;
    }
}

TEST(BalanceText, ShortestDigitsThatReadBack) {
    // Large values must not turn to exponent form, and a third needs eight digits before it reads
    // back as the same float.
    struct Case {
        float value;
        const char* text;
    } cases[] = {{100, "100"}, {2.5f, "2.5"}, {-10, "-10"}, {0.1f, "0.1"}, {0, "0"},
                 {1e9f, "1000000000"}, {1234.5677f, "1234.5677"}, {1.0f / 3, "0.33333334"}};
    for (auto& c : cases) EXPECT_EQ(UI::BalanceTextUI::BalanceText(c.value), c.text) << c.value;
}

TEST(CountersWithoutPacks, LeaveTheAuthoredWidgetsAlone) {
    hudtest::ShippedHud hud;
    auto* page = hud.Spawn("prefabs/ui/HUD");
    auto* balance = hud.Spawn("prefabs/ui/Balance");
    hud.Step(2);
    EXPECT_EQ(balance->transform()->Find("Amount")->gameObject()->GetComponent<engine::Text>()->text, "0");
    // With a key pack holding zero keys this slot is hidden, so finding it on shows that a missing
    // pack is not taken for an empty one.
    EXPECT_TRUE(page->transform()->Find("Keys/KeyCount/Key 1")->gameObject()->activeSelf());
    EXPECT_TRUE(hud.world().log().Errors().empty());
}

}  // namespace
