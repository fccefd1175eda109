// The lists and counters that the park's visitors and cars share: the places of each ticket line
// and the next free one, the viewing places of each enclosure and the parking places. 0 free,
// 1 taken.
#pragma once

#include "park/ParkTable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace parkhaven {

struct ParkLists {
    static std::int32_t t1, t2, t3; // next free ticket place of each counter
    // The viewing places of enclosure e + 1 are entry e, named `_1Queue`, `_2Queue`, ... outside
    // (EnclosureQueueName).
    std::vector<std::vector<std::int32_t>> enclosureQueues;
    std::vector<std::int32_t> _ParkingQueue;
    std::vector<std::int32_t> ticketingQueue1, ticketingQueue2, ticketingQueue3;

    // Empty lists for `park`, with room for `parkingPlaces` cars.
    void MakeLists(const ParkTable& park, std::int32_t parkingPlaces);
    // Every next free ticket place at the end of its line.
    void ResetTicketCounters();

    // The ticket places and next free place of counter k (0..2), and the viewing places of
    // enclosure e + 1 (e from 0); nullptr outside the lists.
    std::vector<std::int32_t>* TicketQueue(std::int32_t k);
    std::int32_t* TicketCounter(std::int32_t k);
    std::vector<std::int32_t>* EnclosureQueue(std::int32_t e);
    static std::string EnclosureQueueName(std::int32_t e);
};

} // namespace parkhaven
