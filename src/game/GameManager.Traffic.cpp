// The lists and counters that the park's visitors share: ticket places per counter, viewing
// places per enclosure, and how many of each a visitor may choose from.
#include "game/GameManager.h"

#include "profile/SavedKeys.h"
#include "ui/Tutorials.h"

#include <algorithm>

namespace parkhaven {

std::vector<std::int32_t>* GameManager::TicketQueue(std::int32_t k) {
    switch (k) {
    case 0:
        return &ticketingQueue1;
    case 1:
        return &ticketingQueue2;
    case 2:
        return &ticketingQueue3;
    default:
        return nullptr;
    }
}

std::int32_t* GameManager::TicketCounter(std::int32_t k) {
    switch (k) {
    case 0:
        return &t1;
    case 1:
        return &t2;
    case 2:
        return &t3;
    default:
        return nullptr;
    }
}

std::vector<std::int32_t>* GameManager::EnclosureQueue(std::int32_t e) {
    return e >= 0 && static_cast<std::size_t>(e) < enclosureQueues.size()
               ? &enclosureQueues[static_cast<std::size_t>(e)]
               : nullptr;
}

std::int32_t GameManager::OpenCounters() const {
    // A damaged save may say more extra counters than the office has lists for.
    return std::clamp(SavedProgress::Current().ExtraCounters(), 0, 2) + 1;
}

std::int32_t GameManager::OpenEnclosures() const {
    return std::clamp(OpenIslands(), 1, std::max(static_cast<std::int32_t>(enclosureQueues.size()), 1));
}

} // namespace parkhaven
