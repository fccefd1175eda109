// An enclosure's animal group: shows as many of its animals (its children, the first one
// first) as the enclosure's bought animal count allows. A count of k shows children 0 to k.
#pragma once

#include "engine/scene/Behaviour.h"

#include <string>

namespace parkhaven {

class AnimalsCountHandler final : public engine::BehaviourOf<AnimalsCountHandler> {
public:
    std::string animalNo; // the enclosure's item number in decimal, "3" for enclosure 3

    // Also called by the animal purchase, to show the new animal at once. Animals are only ever
    // shown here, never hidden.
    void OnEnable() override;
    // How many animals the saved count allows (count + 1, at least 0).
    int AllowedAnimals() const;
};

} // namespace parkhaven
