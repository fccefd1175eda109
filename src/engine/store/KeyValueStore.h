// The persistent key-value store that the game's profile and progress live in.
//
// Reads come from an in-memory mirror and are cheap. Writes go to the mirror at once and are
// remembered as pending; Commit() makes everything pending durable in one step, which the engine
// calls at the end of every frame (or of the frame that ends a commit interval, see
// EngineOptions::commitInterval), so what one frame wrote is saved whole or not at all.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace engine {

// The three kinds of value the store holds. A key has exactly one kind at a time.
enum class ValueType : int { Int = 1, Float = 2, String = 3 };

using StoredValue = std::variant<std::int32_t, float, std::string>;

inline ValueType TypeOf(const StoredValue& v) {
    return static_cast<ValueType>(v.index() + 1);
}

// The kind of a value of C++ type T (std::int32_t, float or std::string).
template <typename T>
constexpr ValueType KindOf() {
    if constexpr (std::is_same_v<T, std::int32_t>) {
        return ValueType::Int;
    } else if constexpr (std::is_same_v<T, float>) {
        return ValueType::Float;
    } else {
        static_assert(std::is_same_v<T, std::string>);
        return ValueType::String;
    }
}

// A stored value as a log line shows it: a number as it is, a text quoted (the first 40 bytes).
std::string Describe(const StoredValue& value);
// "an integer", "a float", "a text".
const char* KindName(ValueType type);

// A key resolved once. Code that reads or writes the same key on every income keeps one; a store
// that can (every MirroredStore) then skips the key's look-up while the key exists. A StoreKey may
// be used with any number of stores: it resolves again whenever the store differs.
class StoreKey {
public:
    explicit StoreKey(std::string keyText) : text(std::move(keyText)) {}
    const std::string& Text() const { return text; }

private:
    friend class MirroredStore;
    std::string text;
    mutable std::uint64_t epoch = 0; // the store state `slot` belongs to; 0: none
    mutable void* slot = nullptr;
};

class KeyValueStore {
public:
    KeyValueStore() = default;
    // A copy has the keys, not the writer that runs before commits (see SetBeforeCommit).
    KeyValueStore(const KeyValueStore&) {}
    KeyValueStore& operator=(const KeyValueStore&) { return *this; }
    virtual ~KeyValueStore() = default;

    // Each getter returns `def` when the key is missing or holds another kind of value. A value
    // of another kind is a damaged or hand-edited save: it is reported once as a warning naming
    // the key and the value, and left as it is.
    virtual std::int32_t GetInt(std::string_view key, std::int32_t def = 0) const = 0;
    virtual float GetFloat(std::string_view key, float def = 0.0f) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view def = {}) const = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    // The value under `key` whatever its kind, or null when the key is missing. Valid until the
    // next write to the store.
    virtual const StoredValue* Find(std::string_view key) const = 0;
    // Logs `message` as a warning about `key`'s present value, once: it is said again only after
    // the key's value has changed.
    virtual void WarnOnce(std::string_view key, std::string_view message) const = 0;

    // The same reads and writes through a resolved key. A store without slots uses the text.
    virtual const StoredValue* Find(const StoreKey& key) const { return Find(key.Text()); }
    virtual void SetInt(const StoreKey& key, std::int32_t value) { SetInt(key.Text(), value); }
    virtual void SetFloat(const StoreKey& key, float value) { SetFloat(key.Text(), value); }
    virtual void SetString(const StoreKey& key, std::string_view value) { SetString(key.Text(), value); }

    // A setter replaces the key's value and kind. Setting the value a key already holds
    // changes nothing (and leaves nothing to commit).
    virtual void SetInt(std::string_view key, std::int32_t value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    // Removes every key.
    virtual void DeleteAll() = 0;

    // Makes everything written so far durable now (the game's "write to storage at once").
    virtual void Save() = 0;

    // Makes the pending writes of this frame durable in one transaction. Called by the engine
    // at the end of every frame; a store with nothing pending does nothing.
    virtual void Commit() = 0;

    // True when the last commit could not be made durable (its writes stay pending for the next).
    virtual bool LastCommitFailed() const { return false; }

    // Visits every key in ascending key order, with its value.
    virtual void
    ForEach(const std::function<void(const std::string& key, const StoredValue& value)>& visit) const = 0;

    // `write` runs at the start of every Commit and Save, before the pending writes are taken, so
    // that figures kept in memory (the statistics) are written into the same commit as the frame
    // that changed them, whichever commit that is: a frame's end, a scene switch, the end of a run.
    // One writer at a time, known by `owner`; a later call replaces it.
    void SetBeforeCommit(const void* owner, std::function<void()> write) {
        beforeCommitOwner = owner;
        beforeCommit = std::move(write);
    }
    // Removes the writer, if it is still `owner`'s.
    void ClearBeforeCommit(const void* owner) {
        if (beforeCommitOwner == owner) {
            beforeCommitOwner = nullptr;
            beforeCommit = nullptr;
        }
    }

protected:
    // Every Commit and Save calls this first.
    void BeforeCommit() {
        if (beforeCommit) {
            beforeCommit();
        }
    }

private:
    const void* beforeCommitOwner = nullptr;
    std::function<void()> beforeCommit;
};

} // namespace engine
