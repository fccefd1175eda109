#include "engine/scene/TransformChain.h"

#include "engine/scene/Object.h"

namespace engine {

bool TransformChain::Same(const Object& object) const {
    std::size_t depth = 0;
    for (const Object* o = &object; o; o = o->Parent(), ++depth) {
        if (depth >= chain.size()) {
            return false;
        }
        const Transform& was = chain[depth];
        const Transform& now = o->transform;
        if (now.position != was.position || now.rotation != was.rotation || now.scale != was.scale) {
            return false;
        }
    }
    return depth == chain.size() && depth > 0;
}

void TransformChain::Take(const Object& object) {
    chain.clear();
    for (const Object* o = &object; o; o = o->Parent()) {
        chain.push_back(o->transform);
    }
}

} // namespace engine
