// The quest list: lookup and removal by node, its saved form, and restores from saved
// states good and bad.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "World.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/Levels/SimpleQuest.h"

using VantorGame::Levels::QuestNode;
using VantorGame::Levels::SimpleQuest;
using VantorGame::Saving::SaveValue;

namespace {

// Reduces the list to its reference texts, keeping order and duplicates, so that one comparison
// checks both content and order.
std::vector<std::string> Refs(const SimpleQuest& q) {
    std::vector<std::string> refs;
    for (const QuestNode& n : q.qnodes) refs.push_back(n.reference);
    return refs;
}

// Builds the saved form by hand: a list of maps with one "reference" entry each. It serves as the
// expected result of a capture and as the input of a restore.
SaveValue Saved(std::initializer_list<const char*> refs) {
    SaveValue::Items items;
    for (const char* r : refs) items.push_back(SaveValue::Map({{"reference", r}}));
    return SaveValue::List(std::move(items));
}

TEST(SimpleQuest, LookupFindsTheFirstOfTwoAndRemovalTakesThatOneOnly) {
    engine::testing::World w;
    auto* q = w.Create("Quests")->AddComponent<SimpleQuest>();
    // The repeated text sits at positions 1 and 3. Lookup must return position 1, and removing
    // that node leaves a, b and the later duplicate.
    for (const char* r : {"a", "每日分享", "b", "每日分享"}) q->AddQuestNode(QuestNode(r));
    // The pointer leads into the list itself, so look the node up again after a removal instead of
    // reusing it.
    QuestNode* first = q->GetQuestNodeByReference("每日分享");
    ASSERT_EQ(first, &q->qnodes[1]);
    q->RemoveQuestNode(first);
    EXPECT_EQ(Refs(*q), (std::vector<std::string>{"a", "b", "每日分享"}));
    EXPECT_EQ(q->GetQuestNodeByReference("每日分"), nullptr) << "exact match only";
    // Its text equals that of a listed node, so the unchanged count shows that removal goes by the
    // node's address and not by its text.
    QuestNode stranger("a");
    q->RemoveQuestNode(&stranger);
    EXPECT_EQ(Refs(*q).size(), 3u) << "a node that is not in the list removes nothing";
    // The result tells whether a node was removed; with a single "a" in the list the second call
    // finds none.
    EXPECT_TRUE(q->TakeQuestNode("a"));
    EXPECT_FALSE(q->TakeQuestNode("a"));
    q->ClearQuestNodes();
    EXPECT_TRUE(q->qnodes.empty());
}

TEST(SimpleQuest, TheSavedStateIsAListOfReferenceMapsInOrder) {
    engine::testing::World w;
    auto* q = w.Create("Quests")->AddComponent<SimpleQuest>();
    q->AddQuestNode(QuestNode("幸运转盘"));
    q->AddQuestNode(QuestNode("每日签到"));
    EXPECT_EQ(q->CaptureState(), Saved({"幸运转盘", "每日签到"}));
    // The way back: a node can be built from one of the saved maps.
    EXPECT_EQ(QuestNode(SaveValue::Map({{"reference", "x"}})).reference, "x");
}

TEST(SimpleQuest, RestoresReplaceTheListOnlyFromAList) {
    // Each case starts from a list holding only "old", so "old" in the expected result means the
    // restore left the list alone. In the last case the number 3 is no map and the reference 7 is
    // no text: both are skipped with an error, while "a" and "b" are kept in order.
    struct Case {
        const char* what;
        SaveValue state;
        std::vector<std::string> after;
        bool error;
    } cases[] = {
        {"a list replaces", Saved({"每日分享", "幸运转盘"}), {"每日分享", "幸运转盘"}, false},
        {"an empty list clears", SaveValue::List(), {}, false},
        {"none keeps", SaveValue(), {"old"}, true},
        {"a map keeps", SaveValue::Map({{"reference", "x"}}), {"old"}, true},
        {"a bad element is skipped",
         SaveValue::List({SaveValue::Map({{"reference", "a"}}), SaveValue(3), SaveValue::Map({{"reference", 7}}),
                          SaveValue::Map({{"reference", "b"}})}),
         {"a", "b"}, true},
    };
    for (auto& c : cases) {
        // A new world for each case, so that the error check doesn't pick up messages logged by an
        // earlier one.
        engine::testing::World w;
        auto* q = w.Create("Quests")->AddComponent<SimpleQuest>();
        q->AddQuestNode(QuestNode("old"));
        q->RestoreState(c.state);
        EXPECT_EQ(Refs(*q), c.after) << c.what;
        EXPECT_EQ(!w.log().Errors().empty(), c.error) << c.what;
        if (c.error) {
            // The message has to name both the object and the component, so a bad save can be
            // traced to its source.
            EXPECT_TRUE(w.log().Contains("'Quests' VantorGame.Levels.SimpleQuest")) << c.what;
        }
    }
}

}  // namespace
