// The part every store shares: the keys and values held in memory, and the reads from them.
// MemoryStore is nothing more; SqliteStore keeps this mirror of its save file.
#pragma once

#include "engine/store/KeyValueStore.h"

#include <map>

namespace engine {

using ValueMap = std::map<std::string, StoredValue, std::less<>>;

class MirroredStore : public KeyValueStore {
public:
    std::int32_t GetInt(std::string_view key, std::int32_t def = 0) const override { return Read(key, def); }
    float GetFloat(std::string_view key, float def = 0.0f) const override { return Read(key, def); }
    std::string GetString(std::string_view key, std::string_view def = {}) const override {
        const auto* v = Find<std::string>(key);
        return v ? *v : std::string(def);
    }
    bool HasKey(std::string_view key) const override { return values.find(key) != values.end(); }
    void ForEach(const std::function<void(const std::string&, const StoredValue&)>& visit) const override {
        for (const auto& [key, value] : values) {
            visit(key, value);
        }
    }

protected:
    // The value under `key` if it is of kind T, else null.
    template <typename T>
    const T* Find(std::string_view key) const {
        auto it = values.find(key);
        return it == values.end() ? nullptr : std::get_if<T>(&it->second);
    }
    template <typename T>
    T Read(std::string_view key, T def) const {
        const T* v = Find<T>(key);
        return v ? *v : def;
    }

    ValueMap values;
};

} // namespace engine
