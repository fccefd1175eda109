// A read-only view of a JSON tree that never throws and never reads out of range: a member or an
// element that is not there is an empty view, and an empty view answers every question with
// nothing. Code that walks a feed from outside reads it through this.
#pragma once

#include "engine/net/JsonReader.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class JsonView {
public:
    JsonView() = default;
    explicit JsonView(const JsonReader::Tree& tree) : node(&tree) {}

    bool Exists() const { return node != nullptr; }
    bool IsObject() const { return node && node->is_object(); }
    bool IsArray() const { return node && node->is_array(); }
    bool IsText() const { return node && node->is_string(); }

    // The member named `name` of an object.
    JsonView Member(std::string_view name) const;
    // The element at `index` of an array, or the value of the member at position `index` of an
    // object, in the text's order.
    JsonView At(std::size_t index) const;
    // Members of an object, elements of an array; 0 for anything else.
    std::size_t Count() const;
    // The text of a text value; empty for anything else.
    std::string Text() const;

private:
    const JsonReader::Tree* node = nullptr;
};

} // namespace engine
