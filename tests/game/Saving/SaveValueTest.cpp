/*
 * Checks the value tree that saves are built from, without a world or a file. Values are made by
 * constructors and factories, changed through Set, Add and SetField, and read back through Find,
 * Field and the typed getters. The rules under test are that the kind is part of a value's
 * identity, that copies are independent of their source, and that an accessor used on the wrong
 * kind reports nothing and changes nothing.
 */
#include <gtest/gtest.h>

#include "game/Saving/SaveValue.h"

using namespace VantorGame::Saving;

namespace {

TEST(SaveValue, EachKindKeepsItsTypeAndEqualityRespectsIt) {
    // The entries are near twins on purpose: 1 appears as a bool, an int, a float and a string,
    // and the two records differ only in their type name. An equality that ignored kind or type
    // name would make some pair with i != j compare equal.
    const SaveValue values[] = {
        SaveValue(),
        SaveValue(true),
        SaveValue(int32_t(1)),
        SaveValue(1.0f),
        SaveValue("1"),
        SaveValue::Record("A.Rec", {{"x", 1}}),
        SaveValue::Record("B.Rec", {{"x", 1}}),
        SaveValue::Array({1}),
        SaveValue::List({1}),
        SaveValue::Map({{"x", 1}}),
        SaveValue::EnumMap("A.Enum", {{0, "x"}}),
        SaveValue::EnumMap("B.Enum", {{0, "x"}}),
    };
    for (size_t i = 0; i < std::size(values); ++i) {
        for (size_t j = 0; j < std::size(values); ++j)
            EXPECT_EQ(values[i] == values[j], i == j) << values[i].Describe() << " vs " << values[j].Describe();
        SaveValue copy = values[i];
        EXPECT_EQ(copy, values[i]);
    }
    EXPECT_EQ(SaveValue(3).GetInt(), 3);
    EXPECT_FALSE(SaveValue(3).GetFloat()) << "an int is not read as a float";
    EXPECT_FALSE(SaveValue(3.0f).GetInt());
    // Compared with false instead of being tested for truth, because a stored false must be told
    // apart from an empty result.
    EXPECT_EQ(SaveValue(false).GetBool(), false);
    // GetString returns a pointer into the value. Each temporary here lives until the end of the
    // full expression, so the dereference still finds its text.
    EXPECT_EQ(SaveValue("id").GetString() ? *SaveValue("id").GetString() : "", "id");
    EXPECT_EQ(SaveValue().GetString(), nullptr);
    EXPECT_EQ(SaveValue::Record("A.Rec").TypeName(), "A.Rec");
    EXPECT_EQ(SaveValue("A.Rec").TypeName(), "") << "a string's text is not a type name";
}

TEST(SaveValue, ContainersNestAndCopyDeeply) {
    SaveValue drop = SaveValue::Record("VantorGame.Inventories.DropRecord",
                                       {{"itemID", "coin"},
                                        {"position", SerializableVector3({1, 2, 3}).ToSaveValue()},
                                        {"number", 4}});
    SaveValue entity = SaveValue::Map();
    entity.Set("VantorGame.Pickups.SimpleDropper", SaveValue::Array({drop}));
    SaveValue quests = SaveValue::List();
    quests.Add(SaveValue::Map({{"reference", "每日签到"}}));
    entity.Set("VantorGame.SimpleQuest", quests);

    SaveValue copy = entity;
    const SaveValue* drops = copy.Find("VantorGame.Pickups.SimpleDropper");
    ASSERT_NE(drops, nullptr);
    // Has to stop the test on failure, since the next line indexes the first element.
    ASSERT_EQ(drops->Size(), 1u);
    auto position = SerializableVector3::FromSaveValue(*drops->Elements()[0].Field("position"));
    ASSERT_TRUE(position);
    EXPECT_EQ(position->ToVector(), engine::Vector3(1, 2, 3));
    EXPECT_EQ(*copy.Find("VantorGame.SimpleQuest")->Elements()[0].Find("reference")->GetString(), "每日签到");

    // Replaces the quest list under an existing key in the copy. The original must still hold its
    // one quest afterwards.
    copy.Set("VantorGame.SimpleQuest", SaveValue::List());
    EXPECT_NE(copy, entity) << "the copy does not share its children";
    EXPECT_EQ(entity.Find("VantorGame.SimpleQuest")->Size(), 1u);

    SaveValue rec = SaveValue::Record("R", {{"a", 1}, {"b", 2}});
    // Setting an existing field overwrites it in place and setting a new one appends it: a=1, b=2
    // becomes a=3, b=2, c=4.
    rec.SetField("a", 3);
    rec.SetField("c", 4);
    ASSERT_EQ(rec.RecordFields().size(), 3u);
    EXPECT_EQ(rec.RecordFields()[0].first, "a") << "fields keep their order";
    EXPECT_EQ(rec.Field("a")->GetInt(), 3);
    // Field order counts in equality, so the same two fields swapped make a different record.
    EXPECT_NE(SaveValue::Record("R", {{"a", 1}, {"b", 2}}), SaveValue::Record("R", {{"b", 2}, {"a", 1}}));

    SaveValue byLocation = SaveValue::EnumMap("VantorGame.Inventories.EquipLocation");
    byLocation.Set(1, "ninja");
    EXPECT_EQ(*byLocation.Find(1)->GetString(), "ninja");
    EXPECT_EQ(byLocation.Find(0), nullptr);
    EXPECT_EQ(byLocation.Find("1"), nullptr) << "enum keys are not strings";
}

TEST(SaveValue, AccessorsOfTheWrongKindAreHarmless) {
    // Each mutator here belongs to a container kind, so on an int it must do nothing: the value
    // stays 5 and does not turn into a map or list.
    SaveValue number(5);
    number.Set("k", 1);
    number.Add(1);
    number.SetField("f", 1);
    number.Set(0, 1);
    EXPECT_EQ(number, SaveValue(5));
    EXPECT_EQ(number.Size(), 0u);
    EXPECT_TRUE(number.Elements().empty());
    EXPECT_EQ(number.Field("f"), nullptr);
    EXPECT_EQ(number.Find("k"), nullptr);
    // The type name is right, but there is only one field and it holds an int, so the conversion
    // must give an empty result.
    EXPECT_FALSE(SerializableVector3::FromSaveValue(SaveValue::Record(SerializableVector3::kTypeName, {{"x", 1}})))
        << "a vector needs three floats";
}

}  // namespace
