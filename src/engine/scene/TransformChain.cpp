/*
 * Take copies the transforms from an object up to its root, and Same later repeats that walk,
 * stopping at the first difference.
 */
#include "engine/scene/TransformChain.h"

#include "engine/scene/Object.h"

#include <cstring>

namespace engine {

bool TransformChain::Same(const Object& object) const {
    std::size_t depth = 0;
    for (const Object* o = &object; o; o = o->Parent(), ++depth) {
        // An empty chain, as after Forget, already fails here at depth 0.
        if (depth >= chain.size()) {
            return false;
        }
        // The same bits (stricter than the same numbers, and cheaper).
        if (std::memcmp(&chain[depth], &o->transform, sizeof(Transform)) != 0) {
            return false;
        }
    }
    // Catches a lost parent: three transforms taken, two matched now, and 2 is not 3.
    return depth == chain.size() && depth > 0;
}

void TransformChain::Take(const Object& object) {
    chain.clear();
    for (const Object* o = &object; o; o = o->Parent()) {
        chain.push_back(o->transform);
    }
}

} // namespace engine
