/*
 * Carries out the upgrade purchases against the save. The Buy methods share one path: read the
 * saved state, refuse with NotOnSale at the limit, let Wallet::Spend take the charge that Prices
 * works out, and only then save the new value. A refused Spend returns before that last write, so
 * nothing is gained without payment. QuoteLevels only sizes and prices a bulk press, while
 * BuyLevel buys a single level per call. The table, wallet and store are held by pointer and must
 * outlive this object.
 */
#include "economy/Purchases.h"

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "numbers/NumberFormatter.h"
#include "profile/SavedKeys.h"

#include <algorithm>
#include <array>
#include <limits>

namespace parkhaven {

namespace {
// Indexed by BulkBuy's One, Ten and Hundred, so the order must follow the enum. Max has no entry
// here and must be handled before the lookup.
constexpr std::array<std::int64_t, 3> fixedCounts{1, 10, 100};

} // namespace

Purchases::Purchases(const ParkTable& table, Wallet& coins, engine::KeyValueStore& kv)
    : park(&table), wallet(&coins), store(&kv) {
}

// A saved 0 is returned as it stands; only a value below 0 is treated like a missing key.
std::int32_t Purchases::Level(int item, std::int32_t def) const {
    const std::int32_t level = store->GetInt(keys::Level(item), def);
    if (level < 0) {
        // Said once for the value: a panel reads a level many times, and each reader counts it as
        // a missing key (the level bar from 0, the prices and purchases from 1).
        store->WarnOnce(keys::Level(item), "The saved level of item " + std::to_string(item) + " is " +
                                               std::to_string(level) +
                                               "; it counts as unsaved: priced and bought as level 1");
        return def;
    }
    return level;
}

std::string Purchases::LevelPrice(int item) const {
    return Pricing().LevelPrice(item, Level(item, 1));
}

Purchase Purchases::BuyLevel(int item, std::int32_t* bought) {
    const std::int32_t level = Level(item, 1);
    // Tested before the addition and the charge, because level + 1 would overflow the 32-bit
    // level.
    if (level == std::numeric_limits<std::int32_t>::max()) {
        engine::Log::Warning("Item " + std::to_string(item) + " is at the highest level a save can hold");
        return Purchase::NotOnSale;
    }
    const std::int32_t next = level + 1;
    const Prices prices = Pricing();
    SavedProgress progress(*store);
    if (item == items::ticketOffice) {
        // LevelPrice reads the level from the save again, so the charge has to come before
        // SetItemLevel. Going from level 4 to 5 costs 4 times the base, not 5.
        if (!wallet->Spend(LevelPrice(item), "the next level of the ticket office", SpendKind::Levels)) {
            return Purchase::NotEnoughCoins;
        }
        progress.SetItemLevel(item, next);
        // The payment is saved along with the level because Incomes pays a stored amount ahead of
        // the rule; without this write an amount stored earlier would go on being paid at the new
        // level.
        progress.SetTicketAmount(prices.TicketAmount(next));
    } else if (item == items::parkingLot) {
        if (!wallet->Spend(LevelPrice(item), "the next level of the parking lot", SpendKind::Levels)) {
            return Purchase::NotEnoughCoins;
        }
        progress.SetItemLevel(item, next);
        progress.SetParkingAmount(prices.ParkingAmount(next));
    } else {
        // Any item other than the office and the lot is taken as an enclosure number, which serves
        // for the level, the price and the visit amount alike.
        if (!wallet->Spend(LevelPrice(item), "the next level of enclosure " + std::to_string(item),
                           SpendKind::Levels)) {
            return Purchase::NotEnoughCoins;
        }
        progress.SetItemLevel(item, next);
        progress.SetVisitAmount(item, prices.VisitAmount(item, next));
    }
    if (bought) {
        *bought = next;
    }
    return Purchase::Bought;
}

Purchases::Quote Purchases::QuoteLevels(int item, BulkBuy mode, std::int64_t lastLevel,
                                        std::int64_t maxLevels) const {
    const NumberFormatter& f = NumberFormatter::Instance();
    const std::int64_t level = Level(item, 1);
    const Prices prices = Pricing();
    std::int64_t room = std::numeric_limits<std::int32_t>::max() - level;
    // A last stage at level 30 leaves room for 2 levels at level 28, and for 0 rather than -5 at
    // level 35. Without a last stage, maxLevels is the cap. Either way the level cannot pass the
    // 32-bit limit.
    room = std::min(room, lastLevel >= 0 ? std::max<std::int64_t>(0, lastLevel - level) : maxLevels);
    const auto total = [&](std::int64_t count) { return prices.LevelsPrice(item, level, count); };
    const std::string balance = wallet->Balance();

    Quote quote;
    if (mode == BulkBuy::Max) {
        // The most levels the balance covers: total() grows with the count.
        std::int64_t low = 0, high = room;
        // Here low is a count known to be covered (0 costs nothing) and high the largest still
        // possible. With base 10, level 1, room 4 and a balance of 65, mid goes 2 (30 coins), 3
        // (60) and 4 (100, too much), so the count is 3.
        while (low < high) {
            // Rounded up, so that low moves on when high is just one above it; rounded down, mid
            // would equal low and the loop would never end.
            const std::int64_t mid = low + (high - low + 1) / 2;
            if (f.isSmaller(balance, total(mid))) {
                high = mid - 1;
            } else {
                low = mid;
            }
        }
        quote.count = low;
    } else {
        // Near the end of a row the press shrinks: Ten with room for 2 quotes 2 levels.
        quote.count = std::min(fixedCounts[static_cast<std::size_t>(mode)], room);
    }
    // Nothing to sell (a complete row, or Max without the coins for one level): the price of one level.
    quote.total = total(std::max<std::int64_t>(quote.count, 1));
    // The count is tested too, since an empty quote carries the price of one level and a full
    // balance would otherwise make a complete row look affordable.
    quote.affordable = quote.count > 0 && !f.isSmaller(balance, quote.total);
    return quote;
}

Purchase Purchases::BuyQueuePlace(int n) {
    SavedProgress progress(*store);
    const std::int32_t queue = progress.QueueSize(n);
    const StepRule* rule = Pricing().QueueRule(n);
    // The rule is null for an enclosure the table lacks, so this test must come before it is
    // dereferenced below.
    if (queue >= park->viewingPlaces || !rule) {
        return Purchase::NotOnSale;
    }
    // The charge follows the enclosure's own level: a rule price of 5 at level 4 comes to 5 x 4 x
    // 30 = 600 coins.
    if (!wallet->Spend(Prices::StepCharge(*rule, Level(n, 1)),
                       "a queue place at enclosure " + std::to_string(n), SpendKind::Extras)) {
        return Purchase::NotEnoughCoins;
    }
    progress.SetQueueSize(n, queue + 1);
    return Purchase::Bought;
}

Purchase Purchases::BuyAnimal(int n) {
    SavedProgress progress(*store);
    const std::int32_t count = progress.AnimalCount(n);
    const StepRule* rule = Pricing().AnimalRule(n);
    // The saved count stops at 2: a purchase at 1 saves 2, and the next is refused.
    if (count >= 2 || !rule) {
        return Purchase::NotOnSale;
    }
    if (!wallet->Spend(Prices::StepCharge(*rule, Level(n, 1)), "an animal at enclosure " + std::to_string(n),
                       SpendKind::Extras)) {
        return Purchase::NotEnoughCoins;
    }
    progress.SetAnimalCount(n, count + 1);
    return Purchase::Bought;
}

Purchase Purchases::BuySecurity() {
    SavedProgress progress(*store);
    // The flag is tested ahead of Spend so that a repeated press is not charged again.
    if (progress.HasSecurity()) {
        engine::Log::Info("The parking lot's security guards are already bought");
        return Purchase::NotOnSale;
    }
    if (!wallet->Spend(Pricing().ParkingSecurity().price, "the parking lot's security guards",
                       SpendKind::Extras)) {
        return Purchase::NotEnoughCoins;
    }
    progress.SetSecurity();
    return Purchase::Bought;
}

Purchase Purchases::BuyCctv() {
    SavedProgress progress(*store);
    if (progress.HasCctv()) {
        engine::Log::Info("The parking lot's surveillance cameras are already bought");
        return Purchase::NotOnSale;
    }
    if (!wallet->Spend(Pricing().ParkingCctv().price, "the parking lot's surveillance cameras",
                       SpendKind::Extras)) {
        return Purchase::NotEnoughCoins;
    }
    progress.SetCctv();
    return Purchase::Bought;
}

Purchase Purchases::BuyIssueTime() {
    SavedProgress progress(*store);
    const std::int32_t time = progress.IssueTime();
    // The saved number goes up as the time gets shorter: a purchase at 7 saves 8, and from 8 on
    // the row refuses.
    if (time > 7) {
        engine::Log::Info("The ticket office's issuing time is already at its shortest");
        return Purchase::NotOnSale;
    }
    if (!wallet->Spend(Prices::StepCharge(Pricing().TicketTimeRule(), Level(items::ticketOffice, 1)),
                       "a shorter issuing time at the ticket office", SpendKind::Extras)) {
        return Purchase::NotEnoughCoins;
    }
    progress.SetIssueTime(time + 1);
    return Purchase::Bought;
}

Purchase Purchases::BuyCounter() {
    SavedProgress progress(*store);
    const std::int32_t counters = progress.ExtraCounters();
    // Sells at 0 and 1, so at most two extra counters are saved this way.
    if (counters > 1) {
        return Purchase::NotOnSale;
    }
    if (!wallet->Spend(Prices::StepCharge(Pricing().TicketCounterRule(), Level(items::ticketOffice, 1)),
                       "another ticket counter", SpendKind::Extras)) {
        return Purchase::NotEnoughCoins;
    }
    progress.SetExtraCounters(counters + 1);
    return Purchase::Bought;
}

} // namespace parkhaven
