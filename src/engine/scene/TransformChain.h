// An object's transform and its parents', as they stood when taken: whether they still stand so,
// that is whether what was worked out from the object's place in the world then still holds. A
// walk up the parents comparing numbers, far cheaper than the matrices it spares.
#pragma once

#include "engine/scene/Transform.h"

#include <vector>

namespace engine {

class Object;

class TransformChain {
public:
    // True when `object` and every parent up to the root stand exactly as when taken.
    bool Same(const Object& object) const;
    void Take(const Object& object);
    void Forget() { chain.clear(); }

private:
    std::vector<Transform> chain; // the object's, then its parent's, and on up
};

} // namespace engine
