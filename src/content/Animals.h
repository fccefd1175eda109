// The living parts of the park: each enclosure's animals on their own fenced ground, and the
// mood icon groups that float over visitors.
#pragma once

#include "content/Builder.h"
#include "park/ParkTable.h"

#include <cstddef>

namespace parkhaven::content {

// Island k's animal group (of `island`'s kind) under `enclosure`: enough animals for the largest count, the
// first two of them wandering on the enclosure's ground, which is made walkable (area 0) under `ground`, the
// island's always-shown root, and fenced off from the rest of the walkable mesh.
engine::Object* BuildAnimals(Builder& b, engine::Object* ground, engine::Object* enclosure, std::size_t k,
                             const IslandRow& island);

// Seals lying on a rock in the sea off the entrance island.
void BuildSeaAnimals(Builder& b);

// The angry mood over a visitor or a car: a hidden group at `at` over `parent` whose three icons
// pop up one after another once it is shown.
engine::Object* BuildMoodIcons(Builder& b, engine::Object* parent, glm::vec3 at);

} // namespace parkhaven::content
