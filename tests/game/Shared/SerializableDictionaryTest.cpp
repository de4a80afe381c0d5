/*
 * Checks how an insertion-ordered map passes through serialization as two parallel arrays, m_keys
 * and m_values. Writing fills the arrays from the entries; after reading, OnAfterDeserialize
 * rebuilds the entries from them and drops them, but only if both are present and equally long.
 * SetStored plays the part of a reader here. One variant wraps each value in a storage record, and
 * copies, including one made through a component, must carry the entries too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Shared/SerializableDictionary.h"
#include "World.h"
#include "engine/core/Component.h"
#include "engine/core/CopyFields.h"
#include "engine/core/GameObject.h"
#include "engine/data/DataFiles.h"

namespace {

using Tarnix::Shared::SerializableDictionary;
using StringInt = SerializableDictionary<std::string, int32_t>;
// A named record type for the third template argument, which turns the elements of m_values from
// plain numbers into objects with a data field.
struct IntStorage : SerializableDictionary<std::string, int32_t>::Storage<int32_t> {};
using StoredInt = SerializableDictionary<std::string, int32_t, IntStorage>;

std::vector<std::pair<std::string, int32_t>> Entries(const StringInt& map) {
    return {map.begin(), map.end()};
}

TEST(SerializableDictionary, WritingFlattensInTheMapsOrderAndTheWriterSeesTheArrays) {
    StringInt map;
    map.Set("b", 2);
    map.Set("a", 1);
    map.Set("b", 3);  // an overwritten key keeps its place
    // Indent -1 gives the JSON on one line, so it can be compared as a plain string.
    const std::string json = engine::FieldsToJson([&](engine::Reflector& r) { r.Field("map", map); }, -1);
    EXPECT_EQ(json, R"({"map":{"m_keys":["b","a"],"m_values":[3,1]}})");
    ASSERT_NE(map.Keys(), nullptr);
    EXPECT_EQ(*map.Keys(), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(*map.Values(), (std::vector<int32_t>{3, 1}));
}

TEST(SerializableDictionary, ReadingRebuildsOnlyFromArraysThatPairUp) {
    struct Case {
        const char* what;
        std::vector<std::string> keys;
        std::vector<int32_t> values;
        std::vector<std::pair<std::string, int32_t>> expected;
        bool arraysStay;
    };
    const std::vector<Case> cases = {
        {"pairs in order", {"a", "b"}, {1, 2}, {{"a", 1}, {"b", 2}}, false},
        {"a repeated key takes the later value", {"a", "a"}, {1, 2}, {{"a", 2}}, false},
        {"empty arrays empty the map", {}, {}, {}, false},
        {"lengths 3 and 2 leave everything", {"a", "b", "c"}, {1, 2}, {{"old", 7}}, true},
        {"lengths 1 and 2 leave everything", {"a"}, {1, 2}, {{"old", 7}}, true},
    };
    for (const Case& c : cases) {
        StringInt map;
        // The earlier entry shows which path ran: it vanishes when the arrays are accepted, even
        // empty ones, and survives when their lengths differ.
        map.Set("old", 7);
        map.SetStored(c.keys, c.values);
        map.OnAfterDeserialize();
        EXPECT_EQ(Entries(map), c.expected) << c.what;
        // Accepted arrays are dropped, so null means they were used; refused ones stay readable.
        EXPECT_EQ(map.Keys() != nullptr, c.arraysStay) << c.what;
        EXPECT_EQ(map.Values() != nullptr, c.arraysStay) << c.what;
        if (c.arraysStay) {
            EXPECT_EQ(map.Keys()->size(), c.keys.size()) << c.what;
        }
    }
}

TEST(SerializableDictionary, MissingArraysChangeNothing) {
    StringInt map;
    map.Set("kept", 1);
    // Absent arrays are not the same as empty ones, which pair up and clear the map.
    map.OnAfterDeserialize();  // a reader that found neither array
    EXPECT_EQ(Entries(map), (std::vector<std::pair<std::string, int32_t>>{{"kept", 1}}));
}

TEST(SerializableDictionary, StorageRecordsHoldEachValueAndReadBackTheirData) {
    StoredInt map;
    map.Set("a", 1);
    map.Set("b", 2);
    map.OnBeforeSerialize();
    ASSERT_NE(map.Values(), nullptr);
    ASSERT_EQ(map.Values()->size(), 2u);
    EXPECT_EQ((*map.Values())[0].data, 1);
    EXPECT_EQ((*map.Values())[1].data, 2);
    const std::string json = engine::FieldsToJson([&](engine::Reflector& r) { r.Field("map", map); }, -1);
    EXPECT_EQ(json, R"({"map":{"m_keys":["a","b"],"m_values":[{"data":1},{"data":2}]}})");

    StoredInt back;
    IntStorage one, two;
    one.data = 5;
    two.data = 6;
    // The values go in as records and must come out unwrapped: y finds the number 6, not a record
    // holding it.
    back.SetStored({"x", "y"}, {one, two});
    back.OnAfterDeserialize();
    ASSERT_NE(back.Find("y"), nullptr);
    EXPECT_EQ(*back.Find("x"), 5);
    EXPECT_EQ(*back.Find("y"), 6);
    EXPECT_EQ(back.Keys(), nullptr);
}

TEST(SerializableDictionary, CopiesAndCopyFromKeepEntriesInOrder) {
    StringInt source;
    source.Set("z", 26);
    source.Set("a", 1);
    StringInt copy(source);
    EXPECT_EQ(Entries(copy), Entries(source));
    StringInt target;
    target.Set("gone", 0);
    // Replaces instead of merging, so the key set just above has to disappear.
    target.CopyFrom(source);
    EXPECT_EQ(Entries(target), Entries(source));
    EXPECT_TRUE(target.Remove("z"));
    EXPECT_EQ(target.Find("z"), nullptr);
    ASSERT_NE(target.Find("a"), nullptr);
    EXPECT_EQ(*target.Find("a"), 1);
}

class MapHolder : public engine::Component {
public:
    StringInt table;
    // The copy below works on reflected fields, so a table left out here would not reach the other
    // component.
    void Reflect(engine::Reflector& r) override { r.Field("table", table); }
};

TEST(SerializableDictionary, AComponentCopyCarriesTheEntries) {
    engine::testing::World world;
    auto* from = world.Create("from")->AddComponent<MapHolder>();
    auto* to = world.Create("to")->AddComponent<MapHolder>();
    from->table.Set("a", 1);
    from->table.Set("b", 2);
    engine::CopyReflectedFields(*from, *to);
    EXPECT_EQ(Entries(to->table), Entries(from->table));
    EXPECT_EQ(to->table.Keys(), nullptr);
}

}  // namespace
