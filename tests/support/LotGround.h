// The ground that cars may stand on, seen from above: the causeways and the parking lot's asphalt
// at a stage, as rectangles (min x, min z, max x, max z), and whether a car's footprint is on it.
#pragma once

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "simulation/ParkingLot.h"

#include <glm/glm.hpp>
#include <vector>

namespace parkhaven::testing {

// A box's rectangle from above (the causeways and the lot's slabs are not turned).
inline glm::vec4 FromAbove(const engine::Object& o) {
    const glm::vec3 c = o.WorldPosition();
    const glm::vec3 h = o.transform.scale * 0.5f;
    return {c.x - h.x, c.z - h.z, c.x + h.x, c.z + h.z};
}

// The causeways the roads run on.
inline std::vector<glm::vec4> Causeways(const engine::Scene& scene) {
    std::vector<glm::vec4> out;
    for (const engine::Object* root : scene.Roots()) {
        if (root->Name() == "Causeway") {
            out.push_back(FromAbove(*root));
        }
    }
    return out;
}

// Adds the asphalt of one stage of the lot (a child of "Parking Stages").
inline void AddAsphalt(const engine::Object& stage, std::vector<glm::vec4>& ground) {
    for (const engine::Object* part : stage.Children()) {
        if (part->Name() == "Asphalt") {
            ground.push_back(FromAbove(*part));
        }
    }
}

// Whether the corners and the centre of `f` each lie on one of `ground`'s rectangles, `slack`
// beyond their edges allowed.
inline bool OnGround(const ParkingLot::Footprint& f, const std::vector<glm::vec4>& ground,
                     float slack = 0.0f) {
    const auto corners = ParkingLot::Corners(f);
    for (const glm::vec2 p : {corners[0], corners[1], corners[2], corners[3], f.centre}) {
        bool on = false;
        for (const glm::vec4& r : ground) {
            on = on || (p.x >= r.x - slack && p.x <= r.z + slack && p.y >= r.y - slack && p.y <= r.w + slack);
        }
        if (!on) {
            return false;
        }
    }
    return true;
}

} // namespace parkhaven::testing
