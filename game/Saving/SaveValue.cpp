/*
 * Implements a tagged value tree: the kind set at construction decides whether the content sits in
 * a scalar member, the shared string or a separately allocated set of child containers. Readers
 * test that kind first and answer a mismatch with an empty optional, a null pointer or a shared
 * empty container, while the mutators ignore the call. Copying clones the whole subtree, so two
 * values share no children. Equality and the log text recurse through the same checked accessors,
 * and the vector record at the end is built and parsed purely through this public interface.
 */
#include "game/Saving/SaveValue.h"

#include <cstdio>

namespace VantorGame::Saving {

// Defined here rather than in the class because its containers hold SaveValue itself. The owner's
// kind selects the one container in use; the other three stay empty.
struct SaveValue::Tree {
    Items items;
    Fields fields;
    Entries entries;
    EnumEntries enumEntries;
};

namespace {

// Returned by reference when the kind is wrong or no tree exists, so callers can iterate without a
// null test.
const SaveValue::Items kNoItems;
const SaveValue::Fields kNoFields;
const SaveValue::Entries kNoEntries;
const SaveValue::EnumEntries kNoEnumEntries;
const std::string kNoName;

// A String keeps its text in the same member as the type name, so TypeName must filter by kind or
// it would hand out that text.
bool HasTypeName(SaveKind k) { return k == SaveKind::Record || k == SaveKind::EnumMap; }

}  // namespace

const char* KindName(SaveKind kind) {
    switch (kind) {
        case SaveKind::None: return "none";
        case SaveKind::Bool: return "bool";
        case SaveKind::Int: return "int";
        case SaveKind::Float: return "float";
        case SaveKind::String: return "string";
        case SaveKind::Record: return "record";
        case SaveKind::Array: return "array";
        case SaveKind::List: return "list";
        case SaveKind::Map: return "map";
        case SaveKind::EnumMap: return "enum map";
    }
    return "?";
}

SaveValue::SaveValue() = default;
SaveValue::SaveValue(bool v) : kind_(SaveKind::Bool), b_(v) {}
SaveValue::SaveValue(int32_t v) : kind_(SaveKind::Int), i_(v) {}
SaveValue::SaveValue(float v) : kind_(SaveKind::Float), f_(v) {}
SaveValue::SaveValue(std::string v) : kind_(SaveKind::String), s_(std::move(v)) {}
// Building a std::string from a null pointer is undefined, so null becomes an empty String value.
SaveValue::SaveValue(const char* v) : kind_(SaveKind::String), s_(v ? v : "") {}

// The owning pointer cannot be copied, so the Tree is cloned. Copying its containers calls this
// constructor again for each child, which makes the recursion as deep as the tree. A missing tree
// stays missing.
SaveValue::SaveValue(const SaveValue& o)
    : kind_(o.kind_), b_(o.b_), i_(o.i_), f_(o.f_), s_(o.s_),
      tree_(o.tree_ ? std::make_unique<Tree>(*o.tree_) : nullptr) {}

SaveValue& SaveValue::operator=(const SaveValue& o) {
    if (this != &o) {
        // The full copy is finished before the old tree is released, so assigning a value from one
        // of its own descendants works. If the copy throws, the target is unchanged.
        SaveValue copy(o);
        *this = std::move(copy);
    }
    return *this;
}

// Defaulted here, where Tree is complete, because destroying the owning pointer needs its
// definition. A moved-from container keeps its kind but has no tree, which is one reason the
// accessors test both.
SaveValue::SaveValue(SaveValue&&) noexcept = default;
SaveValue& SaveValue::operator=(SaveValue&&) noexcept = default;
SaveValue::~SaveValue() = default;

// Allocates on the first write, so scalars and empty records carry no tree. Callers check the kind
// beforehand; this method does not.
SaveValue::Tree& SaveValue::MutableTree() {
    if (!tree_) tree_ = std::make_unique<Tree>();
    return *tree_;
}

SaveValue SaveValue::Record(std::string type, Fields fields) {
    SaveValue v;
    v.kind_ = SaveKind::Record;
    v.s_ = std::move(type);
    // Going through SetField merges duplicate names: a=1, b=2, a=3 ends as a=3, b=2, with the last
    // value in the first position. An empty list leaves the tree unallocated.
    for (auto& [name, value] : fields) v.SetField(name, std::move(value));
    return v;
}

SaveValue SaveValue::Array(Items items) {
    SaveValue v;
    v.kind_ = SaveKind::Array;
    v.MutableTree().items = std::move(items);
    return v;
}

SaveValue SaveValue::List(Items items) {
    SaveValue v;
    v.kind_ = SaveKind::List;
    v.MutableTree().items = std::move(items);
    return v;
}

SaveValue SaveValue::Map(Entries entries) {
    SaveValue v;
    v.kind_ = SaveKind::Map;
    v.MutableTree().entries = std::move(entries);
    return v;
}

SaveValue SaveValue::EnumMap(std::string enumType, EnumEntries entries) {
    SaveValue v;
    v.kind_ = SaveKind::EnumMap;
    v.s_ = std::move(enumType);
    v.MutableTree().enumEntries = std::move(entries);
    return v;
}

std::optional<bool> SaveValue::GetBool() const {
    if (kind_ != SaveKind::Bool) return std::nullopt;
    return b_;
}
std::optional<int32_t> SaveValue::GetInt() const {
    if (kind_ != SaveKind::Int) return std::nullopt;
    return i_;
}
std::optional<float> SaveValue::GetFloat() const {
    if (kind_ != SaveKind::Float) return std::nullopt;
    return f_;
}
const std::string* SaveValue::GetString() const { return kind_ == SaveKind::String ? &s_ : nullptr; }

const std::string& SaveValue::TypeName() const { return HasTypeName(kind_) ? s_ : kNoName; }

// Linear scan, since fields are kept in insertion order. The pointer refers into the field vector,
// so appending a field may invalidate it.
const SaveValue* SaveValue::Field(const std::string& name) const {
    if (kind_ != SaveKind::Record || !tree_) return nullptr;
    for (auto& [n, v] : tree_->fields)
        if (n == name) return &v;
    return nullptr;
}

void SaveValue::SetField(const std::string& name, SaveValue value) {
    if (kind_ != SaveKind::Record) return;
    auto& fields = MutableTree().fields;
    for (auto& [n, v] : fields) {
        if (n == name) {
            // Replacing in place keeps the field's position, which matters because record equality
            // compares fields in order.
            v = std::move(value);
            return;
        }
    }
    fields.emplace_back(name, std::move(value));
}

const SaveValue::Fields& SaveValue::RecordFields() const {
    return kind_ == SaveKind::Record && tree_ ? tree_->fields : kNoFields;
}

const SaveValue::Items& SaveValue::Elements() const { return IsSequence() && tree_ ? tree_->items : kNoItems; }

void SaveValue::Add(SaveValue value) {
    if (IsSequence()) MutableTree().items.push_back(std::move(value));
}

// Counts direct children only. Scalars give 0, and so does a String, whatever its length.
size_t SaveValue::Size() const {
    if (!tree_) return 0;
    switch (kind_) {
        case SaveKind::Array:
        case SaveKind::List: return tree_->items.size();
        case SaveKind::Record: return tree_->fields.size();
        case SaveKind::Map: return tree_->entries.size();
        case SaveKind::EnumMap: return tree_->enumEntries.size();
        default: return 0;
    }
}

const SaveValue* SaveValue::Find(const std::string& key) const {
    if (kind_ != SaveKind::Map || !tree_) return nullptr;
    auto it = tree_->entries.find(key);
    return it == tree_->entries.end() ? nullptr : &it->second;
}

// An existing key is overwritten. Iteration follows key order, not the order of the calls.
void SaveValue::Set(const std::string& key, SaveValue value) {
    if (kind_ == SaveKind::Map) MutableTree().entries[key] = std::move(value);
}

const SaveValue::Entries& SaveValue::MapEntries() const {
    return kind_ == SaveKind::Map && tree_ ? tree_->entries : kNoEntries;
}

const SaveValue* SaveValue::Find(int32_t key) const {
    if (kind_ != SaveKind::EnumMap || !tree_) return nullptr;
    auto it = tree_->enumEntries.find(key);
    return it == tree_->enumEntries.end() ? nullptr : &it->second;
}

void SaveValue::Set(int32_t key, SaveValue value) {
    if (kind_ == SaveKind::EnumMap) MutableTree().enumEntries[key] = std::move(value);
}

const SaveValue::EnumEntries& SaveValue::EnumMapEntries() const {
    return kind_ == SaveKind::EnumMap && tree_ ? tree_->enumEntries : kNoEnumEntries;
}

// Array and List with equal elements still differ, because the kind is compared first. Records
// with the same fields in another order differ too, while maps ignore insertion order. Floats use
// plain ==, so 0 equals -0 and a tree holding a NaN is unequal to its own copy.
bool SaveValue::operator==(const SaveValue& o) const {
    if (kind_ != o.kind_) return false;
    switch (kind_) {
        case SaveKind::None: return true;
        case SaveKind::Bool: return b_ == o.b_;
        case SaveKind::Int: return i_ == o.i_;
        case SaveKind::Float: return f_ == o.f_;
        case SaveKind::String: return s_ == o.s_;
        case SaveKind::Record: return s_ == o.s_ && RecordFields() == o.RecordFields();
        case SaveKind::Array:
        case SaveKind::List: return Elements() == o.Elements();
        case SaveKind::Map: return MapEntries() == o.MapEntries();
        case SaveKind::EnumMap: return s_ == o.s_ && EnumMapEntries() == o.EnumMapEntries();
    }
    return false;
}

// One-way text: strings are not escaped and floats are rounded. A record T with a=1 and b=true
// gives T{a: 1, b: true}.
std::string SaveValue::Describe() const {
    switch (kind_) {
        case SaveKind::None: return "none";
        case SaveKind::Bool: return b_ ? "true" : "false";
        case SaveKind::Int: return std::to_string(i_);
        case SaveKind::Float: {
            char buf[32];
            // Six significant digits at most, so 0.1234567 prints as 0.123457f and 1.0 as 1f. The
            // longest results fit the buffer easily.
            std::snprintf(buf, sizeof buf, "%gf", double(f_));
            return buf;
        }
        case SaveKind::String: return "\"" + s_ + "\"";
        case SaveKind::Record: {
            std::string out = s_ + "{";
            bool first = true;
            for (auto& [n, v] : RecordFields()) {
                out += (first ? "" : ", ") + n + ": " + v.Describe();
                first = false;
            }
            return out + "}";
        }
        case SaveKind::Array:
        case SaveKind::List: {
            std::string out = kind_ == SaveKind::Array ? "[" : "list[";
            bool first = true;
            for (auto& v : Elements()) {
                out += (first ? "" : ", ") + v.Describe();
                first = false;
            }
            return out + "]";
        }
        case SaveKind::Map: {
            std::string out = "{";
            bool first = true;
            for (auto& [k, v] : MapEntries()) {
                out += (first ? "\"" : ", \"") + k + "\": " + v.Describe();
                first = false;
            }
            return out + "}";
        }
        case SaveKind::EnumMap: {
            std::string out = s_ + "{";
            bool first = true;
            for (auto& [k, v] : EnumMapEntries()) {
                out += (first ? "" : ", ") + std::to_string(k) + ": " + v.Describe();
                first = false;
            }
            return out + "}";
        }
    }
    return "?";
}

SaveValue SerializableVector3::ToSaveValue() const {
    return SaveValue::Record(kTypeName, {{"x", x}, {"y", y}, {"z", z}});
}

// Needs the exact type name and all three fields as Float; an Int 1 is refused because GetFloat
// does not convert. Field order and extra fields do not matter.
std::optional<SerializableVector3> SerializableVector3::FromSaveValue(const SaveValue& v) {
    if (!v.Is(SaveKind::Record) || v.TypeName() != kTypeName) return std::nullopt;
    SerializableVector3 out;
    for (auto [name, slot] : {std::pair{"x", &out.x}, std::pair{"y", &out.y}, std::pair{"z", &out.z}}) {
        const SaveValue* f = v.Field(name);
        // Leaving here discards the partly filled local, so the caller gets either three values or
        // none.
        if (!f || !f->GetFloat()) return std::nullopt;
        *slot = *f->GetFloat();
    }
    return out;
}

}  // namespace VantorGame::Saving
