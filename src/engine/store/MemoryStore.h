// A key-value store that lives in memory only: for tests and for runs that save nothing.
#pragma once

#include "engine/store/KeyValueStore.h"

#include <map>

namespace engine {

class MemoryStore final : public KeyValueStore {
public:
    std::int32_t GetInt(std::string_view key, std::int32_t def = 0) const override;
    float GetFloat(std::string_view key, float def = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view def = {}) const override;
    bool HasKey(std::string_view key) const override;
    void SetInt(std::string_view key, std::int32_t value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteAll() override;
    void Save() override {}
    void Commit() override {}
    void ForEach(const std::function<void(const std::string&, const StoredValue&)>& visit) const override;

private:
    std::map<std::string, StoredValue, std::less<>> values;
};

} // namespace engine
