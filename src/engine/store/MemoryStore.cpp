/*
 * Answers typed reads and writes straight from the ordered map `values`. The getters share one
 * look-up helper that yields null both for a missing key and for a value of another kind, so
 * either case ends in the caller's default. Setters replace value and kind together, and the walk
 * hands out entries in ascending key order.
 */
#include "engine/store/MemoryStore.h"

namespace engine {

namespace {
template <typename T>
const T* Find(const std::map<std::string, StoredValue, std::less<>>& values, std::string_view key) {
    // The map's transparent comparator accepts the string_view itself, so a look-up builds no
    // string.
    auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}
} // namespace

std::int32_t MemoryStore::GetInt(std::string_view key, std::int32_t def) const {
    const auto* v = Find<std::int32_t>(values, key);
    return v ? *v : def;
}

float MemoryStore::GetFloat(std::string_view key, float def) const {
    const auto* v = Find<float>(values, key);
    return v ? *v : def;
}

std::string MemoryStore::GetString(std::string_view key, std::string_view def) const {
    const auto* v = Find<std::string>(values, key);
    return v ? *v : std::string(def);
}

bool MemoryStore::HasKey(std::string_view key) const {
    return values.find(key) != values.end();
}

void MemoryStore::SetInt(std::string_view key, std::int32_t value) {
    values.insert_or_assign(std::string(key), value);
}

void MemoryStore::SetFloat(std::string_view key, float value) {
    values.insert_or_assign(std::string(key), value);
}

void MemoryStore::SetString(std::string_view key, std::string_view value) {
    values.insert_or_assign(std::string(key), std::string(value));
}

void MemoryStore::DeleteAll() {
    values.clear();
}

void MemoryStore::ForEach(const std::function<void(const std::string&, const StoredValue&)>& visit) const {
    for (const auto& [key, value] : values) {
        visit(key, value);
    }
}

} // namespace engine
