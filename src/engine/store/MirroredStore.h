// The part every store shares: the keys and values held in memory, and the reads from them.
// MemoryStore is nothing more; SqliteStore keeps this mirror of its save file.
//
// The mirror is an ordered map (ForEach walks it in key order) with a hash index beside it, so a
// read or a write of a key costs the same on a save of ten keys as on one of a thousand, and a
// write to a key that exists builds no key string.
#pragma once

#include "engine/store/KeyValueStore.h"

#include <deque>
#include <map>
#include <vector>

namespace engine {

using ValueMap = std::map<std::string, StoredValue, std::less<>>;

class MirroredStore : public KeyValueStore {
public:
    MirroredStore() = default;
    // A copy holds the same keys and values, with an index of its own.
    MirroredStore(const MirroredStore& other) : KeyValueStore(other), values(other.values) {}
    MirroredStore& operator=(const MirroredStore& other) {
        values = other.values;
        DropIndex();
        return *this;
    }

    std::int32_t GetInt(std::string_view key, std::int32_t def = 0) const override { return Read(key, def); }
    float GetFloat(std::string_view key, float def = 0.0f) const override { return Read(key, def); }
    std::string GetString(std::string_view key, std::string_view def = {}) const override {
        const auto* v = Read<std::string>(key);
        return v ? *v : std::string(def);
    }
    bool HasKey(std::string_view key) const override { return Slot(key) != nullptr; }
    const StoredValue* Find(std::string_view key) const override {
        const Entry* e = Slot(key);
        return e ? &e->node->second : nullptr;
    }
    const StoredValue* Find(const StoreKey& key) const override {
        const Entry* e = Slot(key);
        return e ? &e->node->second : nullptr;
    }
    void WarnOnce(std::string_view key, std::string_view message) const override;
    void ForEach(const std::function<void(const std::string&, const StoredValue&)>& visit) const override {
        for (const auto& [key, value] : values) {
            visit(key, value);
        }
    }

    void SetInt(std::string_view key, std::int32_t value) override { Put(key, value); }
    void SetFloat(std::string_view key, float value) override { Put(key, value); }
    void SetString(std::string_view key, std::string_view value) override;
    void SetInt(const StoreKey& key, std::int32_t value) override { Put(key, value); }
    void SetFloat(const StoreKey& key, float value) override { Put(key, value); }
    void SetString(const StoreKey& key, std::string_view value) override;
    void DeleteAll() override;

protected:
    // One key of the mirror, as the index sees it.
    struct Entry {
        ValueMap::value_type* node; // the key and value in `values` (map nodes never move)
        bool pending = false;       // written since the last commit (SqliteStore's use)
        bool warned = false;        // a warning about its present value was given
    };

    // The index entry of `key`, or null when the key is missing.
    Entry* Slot(std::string_view key) const;
    Entry* Slot(const StoreKey& key) const {
        if (key.epoch == epoch && indexed == values.size()) {
            return static_cast<Entry*>(key.slot);
        }
        Entry* e = Slot(key.Text());
        if (e) {
            key.epoch = epoch;
            key.slot = e;
        }
        return e;
    }
    // Sets `key` to `value`; the key's entry, and whether the value changed.
    // K: std::string_view or const StoreKey&.
    template <typename K, typename T>
    std::pair<Entry*, bool> Put(const K& key, T&& value);
    // Called after a write that changed a key's value (SqliteStore remembers it as pending).
    virtual void Changed(Entry&) {}

    // The mirror. Whoever fills it wholesale (opening a save) may assign it directly: the index
    // notices and is built again on the next look-up.
    ValueMap values;

private:
    // SetString for either kind of key: a text already stored is overwritten in place.
    template <typename K>
    void PutText(const K& key, std::string_view value);
    template <typename T>
    T Read(std::string_view key, T def) const {
        const T* v = Read<T>(key);
        return v ? *v : def;
    }
    // The value under `key` when it is of kind T, else null; a value of another kind is reported
    // once (a damaged or hand-edited save), and the caller uses its default.
    template <typename T>
    const T* Read(std::string_view key) const {
        const Entry* e = Slot(key);
        if (!e) {
            return nullptr;
        }
        const T* v = std::get_if<T>(&e->node->second);
        if (!v) {
            ReportKind(key, e->node->second, KindOf<T>());
        }
        return v;
    }
    void ReportKind(std::string_view key, const StoredValue& found, ValueType wanted) const;
    void Reindex() const;
    void DropIndex() const;

    // The hash index: open addressing over a power-of-two table, at most a quarter full. Entries live
    // in a deque, so a pointer to one stays valid until DeleteAll.
    struct Bucket {
        std::uint64_t hash = 0;
        Entry* entry = nullptr; // null: empty
    };
    static std::uint64_t Hash(std::string_view key);
    Entry* Insert(ValueMap::value_type& node) const;

    mutable std::deque<Entry> entries;
    mutable std::vector<Bucket> buckets;
    mutable std::size_t indexed = 0; // entries.size(), kept at hand for every look-up
    // Names the present set of entries, unique among all stores: a StoreKey resolved under
    // another epoch (another store, or before a DeleteAll) resolves again.
    mutable std::uint64_t epoch = NewEpoch();
    static std::uint64_t NewEpoch();
};

template <typename K, typename T>
std::pair<MirroredStore::Entry*, bool> MirroredStore::Put(const K& key, T&& value) {
    Entry* e = Slot(key);
    if (!e) {
        std::string text;
        if constexpr (std::is_same_v<K, StoreKey>) {
            text = key.Text();
        } else {
            text = std::string(key);
        }
        auto it = values.emplace(std::move(text), std::forward<T>(value)).first;
        e = Insert(*it);
        Changed(*e);
        return {e, true};
    }
    StoredValue& stored = e->node->second;
    using V = std::decay_t<T>;
    if (const V* same = std::get_if<V>(&stored); same && *same == value) {
        return {e, false}; // nothing changes: nothing to save
    }
    stored = std::forward<T>(value);
    e->warned = false;
    Changed(*e);
    return {e, true};
}

} // namespace engine
