/*
 * Works out prices and payments from the park's table and a level the caller passes in,
 * multiplying number strings through NumberFormatter. Level prices and payments grow in proportion
 * to the level, while the step rows are gated by a StepRule. The island methods treat the table as
 * an ordered list of prices, so a price found in a save can be turned back into its place and then
 * into the next price.
 */
#include "economy/Prices.h"

#include "numbers/NumberFormatter.h"
#include "profile/SavedKeys.h"

#include <algorithm>

namespace parkhaven {

std::string Prices::LevelBase(int item) const {
    if (item == items::parkingLot) {
        return park->parking.levelPrice;
    }
    if (item == items::ticketOffice) {
        return park->ticket.levelPrice;
    }
    const IslandRow* row = park->Island(item);
    return row ? row->levelPrice : "0";
}

std::string Prices::LevelPrice(int item, std::int64_t level) const {
    return NumberFormatter::Instance().findmultiply(LevelBase(item), std::to_string(level));
}

// With base 10, three levels from level 4 cost 10 x (12 + 3) = 150, the same as 40 + 50 + 60.
std::string Prices::LevelsPrice(int item, std::int64_t level, std::int64_t count) const {
    // Level L costs base x L: `count` levels from L cost base x (count L + count (count - 1) / 2).
    return NumberFormatter::Instance().findmultiply(LevelBase(item),
                                                    std::to_string(count * level + count * (count - 1) / 2));
}

std::string Prices::VisitAmount(int n, std::int64_t level) const {
    const IslandRow* row = park->Island(n);
    return NumberFormatter::Instance().findmultiply(row ? row->visitAmount : "0", std::to_string(level));
}

std::string Prices::ParkingAmount(std::int64_t level) const {
    return NumberFormatter::Instance().findmultiply(park->parking.amount, std::to_string(level));
}

std::string Prices::TicketAmount(std::int64_t level) const {
    return NumberFormatter::Instance().findmultiply(park->ticket.amount, std::to_string(level));
}

const StepRule* Prices::QueueRule(int n) const {
    const IslandRow* row = park->Island(n);
    return row ? &row->stageKind.queueRule : nullptr;
}

const StepRule* Prices::AnimalRule(int n) const {
    const IslandRow* row = park->Island(n);
    return row ? &row->stageKind.animalRule : nullptr;
}

bool Prices::StepOnSale(const StepRule& rule, std::int64_t level, std::int64_t bought) {
    // The division rounds down before base is added: with unlock 10, step 10 and base 0, level 25
    // allows two purchases, so the row sells while 0 or 1 are bought. The step must not be 0.
    return level >= rule.unlock && bought < level / rule.step + rule.base;
}

// The inverse of StepOnSale: with unlock 10, step 10, base 0 and two bought, max(10, 3 x 10) gives
// level 30.
std::int64_t Prices::StepUnlocksAt(const StepRule& rule, std::int64_t bought) {
    // The first level that allows one purchase more than `bought`.
    return std::max(rule.unlock, (bought - rule.base + 1) * rule.step);
}

std::string Prices::StepShownPrice(const StepRule& rule, std::int64_t level) {
    const NumberFormatter& f = NumberFormatter::Instance();
    return f.findmultiply(f.findmultiply(rule.price, std::to_string(level / rule.step * rule.priceStep)),
                          "30");
}

std::string Prices::StepCharge(const StepRule& rule, std::int64_t level) {
    const NumberFormatter& f = NumberFormatter::Instance();
    return f.findmultiply(f.findmultiply(rule.price, std::to_string(level)), "30");
}

std::string Prices::IslandPrice(std::int32_t k) const {
    // With an IslandCount of 12, k from 1 to 11 reads a row, 12 gives priceAfterLastIsland, and 0
    // or 13 gives an empty string.
    if (k >= 1 && k < park->IslandCount()) {
        return park->islands[static_cast<std::size_t>(k)].islandPrice;
    }
    return k == park->IslandCount() ? park->priceAfterLastIsland : std::string();
}

std::int32_t Prices::IslandPriceIndex(const std::string& price, std::int32_t count) const {
    for (std::int32_t k = 1; k <= count; ++k) {
        // The strings must match exactly, and the lowest k wins if two islands share a price.
        if (IslandPrice(k) == price) {
            return k;
        }
    }
    return 0;
}

std::string Prices::IslandPriceAfter(const std::string& paid, std::int32_t count) const {
    const std::int32_t k = IslandPriceIndex(paid, count);
    // The last price has no successor among the count, so it falls through to the product just as
    // an unknown price does.
    if (k >= 1 && k < count) {
        return IslandPrice(k + 1);
    }
    return NumberFormatter::Instance().findmultiply(paid, "15");
}

std::string Prices::CampaignPrice(std::int32_t seconds, const std::string& ticketPrice) {
    // Only whole blocks of 5 seconds count: 14 seconds cost two ticket prices, and a negative time
    // is taken as 0.
    return NumberFormatter::Instance().findmultiply(ticketPrice, std::to_string(std::max(seconds, 0) / 5));
}

} // namespace parkhaven
