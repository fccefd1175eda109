// What everything in the park costs and pays, from the park's table and an item's level: the one
// place where prices are made. Items are numbered as the saves number them: enclosures 1 to N
// (the table's rows), the parking lot 101 and the ticket office 102.
#pragma once

#include "park/ParkTable.h"

#include <cstdint>
#include <string>

namespace parkhaven {

class Prices {
public:
    explicit Prices(const ParkTable& table) : park(&table) {}

    // Row 1: what one level costs at level 1 (level L costs L times it); "0" for an item with no
    // levels.
    std::string LevelBase(int item) const;
    // The price of the next level of `item` at `level`.
    std::string LevelPrice(int item, std::int64_t level) const;
    // `count` levels bought one after another from `level` on, together.
    std::string LevelsPrice(int item, std::int64_t level, std::int64_t count) const;

    // The default of one payment at `level` (the rule the saved amount starts from and follows):
    // a visit at enclosure n, a parked car's fee, a ticket.
    std::string VisitAmount(int n, std::int64_t level) const;
    std::string ParkingAmount(std::int64_t level) const;
    std::string TicketAmount(std::int64_t level) const;

    // Rows 2 and 3 that a level unlocks step by step: of enclosure n (a queue place, an animal),
    // of the ticket office (issuing time, counters). nullptr for an enclosure the park lacks.
    const StepRule* QueueRule(int n) const;
    const StepRule* AnimalRule(int n) const;
    const StepRule& TicketTimeRule() const { return park->ticket.timeRule; }
    const StepRule& TicketCounterRule() const { return park->ticket.counterRule; }
    // Whether a step row sells at `level` with `bought` purchases made; the level that unlocks
    // the next purchase; the price the row shows; what a purchase charges.
    static bool StepOnSale(const StepRule& rule, std::int64_t level, std::int64_t bought);
    static std::int64_t StepUnlocksAt(const StepRule& rule, std::int64_t bought);
    static std::string StepShownPrice(const StepRule& rule, std::int64_t level);
    static std::string StepCharge(const StepRule& rule, std::int64_t level);

    // The parking lot's extras: its security guards and its surveillance cameras.
    const ExtraRow& ParkingSecurity() const { return park->parking.security; }
    const ExtraRow& ParkingCctv() const { return park->parking.cctv; }

    // The price of the island bought k-th (k from 1; the first island is open from the start):
    // the table's row k, and past the last row the price a save keeps then. Empty beyond.
    std::string IslandPrice(std::int32_t k) const;
    // Which k IslandPrice gives `price` for, among 1..count; 0 for none.
    std::int32_t IslandPriceIndex(const std::string& price, std::int32_t count) const;
    // The next island's price that a purchase at `paid` leaves in the save: the price after it in
    // the table's order (among 1..count). Past the last (a hand-edited save's price), the price
    // paid times 15, the step the park's prices have always followed, which no island asks: the
    // next read says so and repairs it.
    std::string IslandPriceAfter(const std::string& paid, std::int32_t count) const;

    // A marketing campaign of `seconds`: the ticket price for each 5 seconds it runs.
    static std::string CampaignPrice(std::int32_t seconds, const std::string& ticketPrice);

private:
    const ParkTable* park;
};

} // namespace parkhaven
