// A key-value store that lives in memory only: for tests and for runs that save nothing.
#pragma once

#include "engine/store/MirroredStore.h"

namespace engine {

class MemoryStore final : public MirroredStore {
public:
    void SetInt(std::string_view key, std::int32_t value) override {
        values.insert_or_assign(std::string(key), value);
    }
    void SetFloat(std::string_view key, float value) override {
        values.insert_or_assign(std::string(key), value);
    }
    void SetString(std::string_view key, std::string_view value) override {
        values.insert_or_assign(std::string(key), std::string(value));
    }
    void DeleteAll() override { values.clear(); }
    void Save() override {}
    void Commit() override {}
};

} // namespace engine
