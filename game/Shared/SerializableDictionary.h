#pragma once
// A hash map that data files can hold: written as two parallel arrays (m_keys, m_values)
// and rebuilt from them when read. Between those moments it is an ordinary map that
// keeps its entries in insertion order, so a written file lists them as they were added.
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/core/SerializationCallbacks.h"
#include "engine/ui/Sprite.h"

namespace Tarnix::Shared {

template <class TKey, class TValue, class TValueStorage>
class SerializableDictionaryBase : public engine::ISerializationCallbackReceiver {
public:
    using Entry = std::pair<TKey, TValue>;

    SerializableDictionaryBase() = default;
    virtual ~SerializableDictionaryBase() = default;

    /// A record with one field `data`, for values the format cannot keep in an array (the
    /// value storage of a three-argument SerializableDictionary derives from it).
    template <class T>
    struct Storage {
        T data{};
        void Reflect(engine::Reflector& r) { r.Field("data", data); }
    };

    // ---- the map ----
    size_t Count() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    bool ContainsKey(const TKey& key) const { return index_.contains(key); }
    /// The value of `key`, or null.
    const TValue* Find(const TKey& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    TValue* Find(const TKey& key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    /// Inserts or overwrites; an overwritten key keeps its place.
    void Set(const TKey& key, TValue value) {
        if (TValue* v = Find(key)) {
            *v = std::move(value);
            return;
        }
        index_.emplace(key, entries_.size());
        entries_.emplace_back(key, std::move(value));
    }
    TValue& operator[](const TKey& key) {
        if (!ContainsKey(key)) Set(key, TValue{});
        return *Find(key);
    }
    bool Remove(const TKey& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return false;
        entries_.erase(entries_.begin() + std::ptrdiff_t(it->second));
        index_.clear();
        for (size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].first, i);
        return true;
    }
    void Clear() {
        entries_.clear();
        index_.clear();
    }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    /// Replaces every entry with those of `other`, in its order.
    template <class Other>
    void CopyFrom(const Other& other) {
        Clear();
        for (const auto& [k, v] : other) Set(k, v);
    }

    // ---- the stored form ----
    /// The arrays as last written or read; null when absent (the normal state at run time).
    const std::vector<TKey>* Keys() const { return hasKeys_ ? &m_keys : nullptr; }
    const std::vector<TValueStorage>* Values() const { return hasValues_ ? &m_values : nullptr; }
    /// Puts arrays in place as a reader would (tests and tools).
    void SetStored(std::vector<TKey> keys, std::vector<TValueStorage> values) {
        m_keys = std::move(keys);
        m_values = std::move(values);
        hasKeys_ = hasValues_ = true;
    }

    void OnBeforeSerialize() override {
        m_keys.assign(entries_.size(), TKey{});
        m_values.assign(entries_.size(), TValueStorage{});
        for (size_t i = 0; i < entries_.size(); ++i) {
            m_keys[i] = entries_[i].first;
            SetValue(m_values, i, entries_[i].second);
        }
        hasKeys_ = hasValues_ = true;
    }

    void OnAfterDeserialize() override {
        // Arrays that do not pair up are left as read, and the entries kept: a broken file
        // must not empty a table that was fine before.
        if (!hasKeys_ || !hasValues_ || m_keys.size() != m_values.size()) return;
        Clear();
        for (size_t i = 0; i < m_keys.size(); ++i) Set(m_keys[i], GetValue(m_values, i));
        m_keys.clear();
        m_values.clear();
        hasKeys_ = hasValues_ = false;
    }

    void Reflect(engine::Reflector& r) {
        StoredList<TKey> keys(m_keys, hasKeys_);
        r.List("m_keys", keys);
        StoredList<TValueStorage> values(m_values, hasValues_);
        r.List("m_values", values);
    }

protected:
    virtual void SetValue(std::vector<TValueStorage>& storage, size_t i, const TValue& value) = 0;
    virtual TValue GetValue(const std::vector<TValueStorage>& storage, size_t i) const = 0;

private:
    // A list field that notes whether the data held it at all (a reader resizes it).
    template <class T>
    class StoredList final : public engine::ListAccess {
    public:
        StoredList(std::vector<T>& l, bool& present) : list(l), has(present) {}
        size_t Size() const override { return has ? list.size() : 0; }
        void Resize(size_t n) override {
            list.resize(n);
            has = true;
        }
        void Element(engine::Reflector& r, size_t i) override { r.Field("", list[i]); }

    private:
        std::vector<T>& list;
        bool& has;
    };

    std::vector<Entry> entries_;
    std::unordered_map<TKey, size_t> index_;
    std::vector<TKey> m_keys;
    std::vector<TValueStorage> m_values;
    bool hasKeys_ = false;
    bool hasValues_ = false;
};

namespace SerializableDictionaryDetail {
struct NoStorage {};
}  // namespace SerializableDictionaryDetail

/// A map whose values the data format stores directly; with a third argument, one whose
/// values each sit in a `Storage` record.
template <class TKey, class TValue, class TValueStorage = SerializableDictionaryDetail::NoStorage>
class SerializableDictionary : public SerializableDictionaryBase<TKey, TValue, TValueStorage> {
public:
    SerializableDictionary() = default;
    template <class Other>
    explicit SerializableDictionary(const Other& other) {
        this->CopyFrom(other);
    }

protected:
    void SetValue(std::vector<TValueStorage>& storage, size_t i, const TValue& value) override {
        TValueStorage fresh;
        fresh.data = value;
        storage[i] = std::move(fresh);
    }
    TValue GetValue(const std::vector<TValueStorage>& storage, size_t i) const override { return storage[i].data; }
};

template <class TKey, class TValue>
class SerializableDictionary<TKey, TValue, SerializableDictionaryDetail::NoStorage>
    : public SerializableDictionaryBase<TKey, TValue, TValue> {
public:
    SerializableDictionary() = default;
    template <class Other>
    explicit SerializableDictionary(const Other& other) {
        this->CopyFrom(other);
    }

protected:
    void SetValue(std::vector<TValue>& storage, size_t i, const TValue& value) override { storage[i] = value; }
    TValue GetValue(const std::vector<TValue>& storage, size_t i) const override { return storage[i]; }
};

using StringStringDictionary = SerializableDictionary<std::string, std::string>;
using StringSpriteDictionary = SerializableDictionary<std::string, std::shared_ptr<engine::Sprite>>;

}  // namespace Tarnix::Shared
