// Lists a behaviour's object references by their field names, so that tools (scripts, state
// dumps) can address "GameManager.UEB1upgrade" or "GameManager.buyIsland[3]".
#pragma once

#include "engine/scene/Ref.h"

#include <string_view>
#include <vector>

namespace engine {

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    // A field holding one reference.
    virtual void Field(std::string_view name, const RefBase& ref) = 0;
    // A field holding a list of references, in order.
    virtual void List(std::string_view name, const std::vector<const RefBase*>& refs) = 0;

    template <typename T>
    void operator()(std::string_view name, const Ref<T>& ref) {
        Field(name, ref);
    }
    template <typename T>
    void operator()(std::string_view name, const std::vector<Ref<T>>& refs) {
        std::vector<const RefBase*> all;
        all.reserve(refs.size());
        for (const auto& r : refs) {
            all.push_back(&r);
        }
        List(name, all);
    }
};

} // namespace engine
