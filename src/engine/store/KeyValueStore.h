// The persistent key-value store that the game's profile and progress live in.
//
// Reads come from an in-memory mirror and are cheap. Writes go to the mirror at once and are
// remembered as pending; Commit() makes everything pending durable in one step, which the engine
// calls at the end of every frame, so what one frame wrote is saved whole or not at all.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// The three kinds of value the store holds. A key has exactly one kind at a time.
enum class ValueType : int { Int = 1, Float = 2, String = 3 };

using StoredValue = std::variant<std::int32_t, float, std::string>;

inline ValueType TypeOf(const StoredValue& v) {
    return static_cast<ValueType>(v.index() + 1);
}

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    // Each getter returns `def` when the key is missing or holds another kind of value.
    virtual std::int32_t GetInt(std::string_view key, std::int32_t def = 0) const = 0;
    virtual float GetFloat(std::string_view key, float def = 0.0f) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view def = {}) const = 0;
    virtual bool HasKey(std::string_view key) const = 0;

    // A setter replaces the key's value and kind.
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
};

} // namespace engine
