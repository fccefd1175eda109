/*
 * Looks up members, elements and text in a parsed JSON tree, checking the node's kind before each
 * access.
 */
#include "engine/net/JsonView.h"

namespace engine {

JsonView JsonView::Member(std::string_view name) const {
    if (!IsObject()) {
        return {};
    }
    const auto it = node->find(name);
    return it == node->end() ? JsonView() : JsonView(*it);
}

JsonView JsonView::At(std::size_t index) const {
    if (!node || index >= Count()) {
        return {};
    }
    if (node->is_array()) {
        return JsonView((*node)[index]);
    }
    // An object's iterator cannot jump, so this steps member by member and the cost grows with
    // `index`.
    auto it = node->begin();
    std::advance(it, static_cast<std::ptrdiff_t>(index));
    return JsonView(*it);
}

std::size_t JsonView::Count() const {
    return node && (node->is_object() || node->is_array()) ? node->size() : 0;
}

std::string JsonView::Text() const {
    return IsText() ? node->get<std::string>() : std::string();
}

} // namespace engine
