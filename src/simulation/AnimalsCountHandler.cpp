#include "simulation/AnimalsCountHandler.h"

#include "engine/scene/Object.h"
#include "engine/store/KeyValueStore.h"

#include <algorithm>

namespace parkhaven {

int AnimalsCountHandler::AllowedAnimals() const {
    const std::int64_t count = Store().GetInt(animalNo + "count", 0);
    return static_cast<int>(std::max<std::int64_t>(count + 1, 0));
}

void AnimalsCountHandler::OnEnable() {
    engine::Object* group = GetObject();
    // A damaged count larger than the group shows every animal it has, and no more.
    const std::size_t shown =
        std::min<std::size_t>(static_cast<std::size_t>(AllowedAnimals()), group->ChildCount());
    for (std::size_t index = 0; index < shown; ++index) {
        group->Child(index)->SetActive(true);
    }
}

} // namespace parkhaven
