// The park as data: one row per island (its animal kind, the stage kind its enclosure grows
// through, the inputs of its prices, its visit rule and where it lies), and the rules of the
// entrance's items. Every count, list and price of the park comes from this table, never from an
// item's number: a new island is one row more (with its layout).
#pragma once

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace parkhaven {

// A row of the upgrade panel that a level unlocks step by step: from level `unlock` on, one
// purchase more every `step` levels above `base` purchases. A purchase at level L charges
// price x L x 30; the panel shows price x (L / step x priceStep) x 30.
struct StepRule {
    std::string price;
    std::int64_t unlock, step, base, priceStep;
};

// How an enclosure grows: its number of stage models and the rules of its rows 2 (a queue place
// more) and 3 (an animal more).
struct StageKind {
    int stages;
    StepRule queueRule, animalRule;
};

// The two kinds the park's enclosures grow through: ten stages, whose rows step every 200 and 500
// levels, and five, whose rows step five times as often.
StageKind TenStages();
StageKind FiveStages();

// One island and its enclosure.
struct IslandRow {
    // The animal kind: its name in the panels, a short text, and how the animals look.
    std::string animal, description;
    glm::vec4 body, head; // the animals' colours
    glm::vec3 animalSize; // body scale
    StageKind stageKind;
    // Prices: what a level costs at level 1 (level L costs L times it), what a visit pays at
    // level 1 (the visit rule: at level L, L times it, unless the save holds another amount), and
    // what the office asks for the island ("0" for the first, open from the start).
    std::string levelPrice, visitAmount, islandPrice;
    // The layout: world x, z of the centre; the grass top's size; world x, z of the boardwalk to
    // the island before it and 0 along z / 1 along x.
    glm::vec2 centre, size;
    glm::vec3 bridge;
};

// An extra that one purchase buys, on sale from a level of its item on.
struct ExtraRow {
    std::string price;
    std::int32_t level;
};

// The entrance's items with a level: what a level costs at level 1 and what one payment (a parked
// car's fee, a ticket) brings at level 1 (at level L, L times each), and their rows 2 and 3.
struct ParkingRow {
    std::string levelPrice, amount;
    ExtraRow security, cctv;
};
struct TicketRow {
    std::string levelPrice, amount;
    StepRule timeRule, counterRule; // a shorter issuing time, a counter more
};

class ParkTable {
public:
    std::vector<IslandRow> islands;
    // The price the save keeps for the next island once every island is bought (none is sold):
    // the step after the last row's.
    std::string priceAfterLastIsland;
    ParkingRow parking;
    TicketRow ticket;
    // The entrance's shops, each open once this many islands are (0: from the start).
    std::vector<std::int32_t> shopsOpenAt;
    std::int32_t viewingPlaces = 0; // at each enclosure's stands: its queue places at most
    std::int32_t ticketPlaces = 0;  // in each ticket line

    // The parking lot's sizes, from a parking level on (every park's lot is the same): parked cars
    // the lot takes at `level`, none below level 0.
    struct LotSize {
        std::int32_t level, places;
    };
    static constexpr std::array<LotSize, 5> lotSizes{{{0, 10}, {25, 15}, {50, 25}, {100, 31}, {200, 48}}};
    static std::int32_t ParkingCapacity(std::int32_t level);

    std::int32_t IslandCount() const { return static_cast<std::int32_t>(islands.size()); }
    // The row of enclosure n (1..IslandCount()), or nullptr.
    const IslandRow* Island(std::int32_t n) const;
};

// The park the game is played in: twelve islands, six of ten stages and six of five.
const ParkTable& StandardPark();

} // namespace parkhaven
