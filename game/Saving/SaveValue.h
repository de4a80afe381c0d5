#pragma once
// The value tree a saveable component hands to the save system. It holds only the kinds
// the save file can encode, and each value remembers its kind (and its record or enum
// type name), so the encoder writes back exactly the type the component produced.
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace VantorGame::Saving {

enum class SaveKind {
    None,
    Bool,
    Int,     // 32-bit signed
    Float,   // 32-bit
    String,
    Record,  // a named value record: type name and fields in declaration order
    Array,   // a fixed-length array (of records, say)
    List,    // a growable list of objects
    Map,     // keyed by string
    EnumMap, // keyed by the members of a named enum, stored as 32-bit ints
};

const char* KindName(SaveKind kind);

class SaveValue {
public:
    using Items = std::vector<SaveValue>;
    using Fields = std::vector<std::pair<std::string, SaveValue>>;
    using Entries = std::map<std::string, SaveValue>;
    using EnumEntries = std::map<int32_t, SaveValue>;

    SaveValue();
    SaveValue(bool v);
    SaveValue(int32_t v);
    SaveValue(float v);
    SaveValue(std::string v);
    SaveValue(const char* v);
    // Anything else (double, 64-bit ints, pointers) has no encoding: refuse it at compile time.
    template <class T>
        requires(!std::is_same_v<std::decay_t<T>, SaveValue>)
    SaveValue(T) = delete;

    SaveValue(const SaveValue& o);
    SaveValue(SaveValue&&) noexcept;
    SaveValue& operator=(const SaveValue& o);
    SaveValue& operator=(SaveValue&&) noexcept;
    ~SaveValue();

    static SaveValue Record(std::string type, Fields fields = {});
    static SaveValue Array(Items items = {});
    static SaveValue List(Items items = {});
    static SaveValue Map(Entries entries = {});
    /// A map keyed by the enum named `enumType` ("VantorGame.Inventories.EquipLocation").
    static SaveValue EnumMap(std::string enumType, EnumEntries entries = {});

    SaveKind kind() const { return kind_; }
    bool Is(SaveKind k) const { return kind_ == k; }
    bool IsNone() const { return kind_ == SaveKind::None; }
    /// Array or List.
    bool IsSequence() const { return kind_ == SaveKind::Array || kind_ == SaveKind::List; }

    // Scalars: a value of another kind gives no value.
    std::optional<bool> GetBool() const;
    std::optional<int32_t> GetInt() const;
    std::optional<float> GetFloat() const;
    const std::string* GetString() const;

    /// Record type name, or enum type name of an EnumMap; empty for other kinds.
    const std::string& TypeName() const;

    // Records.
    /// The field's value, or null when absent or this is not a record.
    const SaveValue* Field(const std::string& name) const;
    /// Sets a field of a record (appended when new). Ignored on other kinds.
    void SetField(const std::string& name, SaveValue value);
    const Fields& RecordFields() const;

    // Arrays and lists.
    const Items& Elements() const;
    void Add(SaveValue value);
    size_t Size() const;

    // String-keyed maps.
    const SaveValue* Find(const std::string& key) const;
    void Set(const std::string& key, SaveValue value);
    const Entries& MapEntries() const;

    // Enum-keyed maps.
    const SaveValue* Find(int32_t key) const;
    void Set(int32_t key, SaveValue value);
    const EnumEntries& EnumMapEntries() const;

    /// Same kind, same type name, same contents (1 and 1.0f differ).
    bool operator==(const SaveValue& o) const;

    /// Short text of the tree, for logs and test messages.
    std::string Describe() const;

private:
    struct Tree;
    Tree& MutableTree();

    SaveKind kind_ = SaveKind::None;
    bool b_ = false;
    int32_t i_ = 0;
    float f_ = 0;
    std::string s_;  // string value, record type or enum type
    std::unique_ptr<Tree> tree_;
};

inline void PrintTo(const SaveValue& v, std::ostream* os) { *os << v.Describe(); }

/// Three floats saved in place of a vector.
struct SerializableVector3 {
    static constexpr const char* kTypeName = "VantorGame.Saving.SerializableVector3";
    float x = 0, y = 0, z = 0;

    SerializableVector3() = default;
    explicit SerializableVector3(const engine::Vector3& v) : x(v.x), y(v.y), z(v.z) {}
    engine::Vector3 ToVector() const { return {x, y, z}; }

    SaveValue ToSaveValue() const;
    /// Empty when the value is not such a record.
    static std::optional<SerializableVector3> FromSaveValue(const SaveValue& v);
};

}  // namespace VantorGame::Saving
