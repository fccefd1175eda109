/*
 * Sizes the park's queues and hands them out by index, with null for an index out of range.
 */
#include "park/ParkLists.h"

namespace parkhaven {

std::int32_t ParkLists::t1 = 0;
std::int32_t ParkLists::t2 = 0;
std::int32_t ParkLists::t3 = 0;

// Assigning also resets every place to 0, and pointers from EnclosureQueue must not be kept across
// this call.
void ParkLists::MakeLists(const ParkTable& park, std::int32_t parkingPlaces) {
    enclosureQueues.assign(park.islands.size(),
                           std::vector<std::int32_t>(static_cast<std::size_t>(park.viewingPlaces)));
    _ParkingQueue.assign(static_cast<std::size_t>(parkingPlaces), 0);
    for (auto* line : {&ticketingQueue1, &ticketingQueue2, &ticketingQueue3}) {
        line->assign(static_cast<std::size_t>(park.ticketPlaces), 0);
    }
}

// Each counter starts at its queue's last index: 5 places give 4, an empty queue gives -1. The
// queues therefore need their sizes from MakeLists first. The counters are static, so this resets
// them for every ParkLists.
void ParkLists::ResetTicketCounters() {
    t1 = static_cast<std::int32_t>(ticketingQueue1.size()) - 1;
    t2 = static_cast<std::int32_t>(ticketingQueue2.size()) - 1;
    t3 = static_cast<std::int32_t>(ticketingQueue3.size()) - 1;
}

std::vector<std::int32_t>* ParkLists::TicketQueue(std::int32_t k) {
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

std::int32_t* ParkLists::TicketCounter(std::int32_t k) {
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

std::vector<std::int32_t>* ParkLists::EnclosureQueue(std::int32_t e) {
    return e >= 0 && static_cast<std::size_t>(e) < enclosureQueues.size()
               ? &enclosureQueues[static_cast<std::size_t>(e)]
               : nullptr;
}

// Names count from 1 while indexes count from 0: enclosure 0 gives "_1Queue".
std::string ParkLists::EnclosureQueueName(std::int32_t e) {
    return "_" + std::to_string(e + 1) + "Queue";
}

} // namespace parkhaven
