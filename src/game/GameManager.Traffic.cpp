// The lists and counters that the park's visitors share: ticket places per counter, viewing
// places per enclosure, and how many of each a visitor may choose from.
#include "game/GameManager.h"

#include "profile/SavedKeys.h"
#include "ui/Tutorials.h"

#include <algorithm>

namespace parkhaven {

std::int32_t GameManager::OpenCounters() const {
    // A damaged save may say more extra counters than the office has lists for.
    return std::clamp(SavedProgress::Current().ExtraCounters(), 0, 2) + 1;
}

void GameManager::VisitorTurnedAway() {
    statistics.VisitorTurnedAway();
}

void GameManager::CarTurnedAway() {
    statistics.CarTurnedAway();
}

std::int32_t GameManager::OpenEnclosures() const {
    return std::clamp(OpenIslands(), 1, std::max(static_cast<std::int32_t>(enclosureQueues.size()), 1));
}

} // namespace parkhaven
