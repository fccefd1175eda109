// What the park's traffic pays: a parked car's fee, a ticket and an enclosure visit, each the
// amount the save holds for it (the table's rule at the item's level when it holds none), paid
// into the wallet and counted in the statistics.
#pragma once

#include "economy/Wallet.h"
#include "park/ParkTable.h"

#include <cstdint>

namespace engine {
class KeyValueStore;
}

namespace parkhaven {

class Incomes {
public:
    Incomes(const ParkTable& park, Wallet& wallet, ParkStatistics& statistics, engine::KeyValueStore& store);

    void CarParked();
    void TicketSold();
    // A visit at enclosure `n` (a row of the park's table).
    void Visit(std::int32_t n);

private:
    const ParkTable* park;
    Wallet* wallet;
    ParkStatistics* statistics;
    engine::KeyValueStore* store;
};

} // namespace parkhaven
