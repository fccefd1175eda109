/*
 * Keeps a running sum and a payment count for each coin source, with the sums held as number
 * strings that NumberFormatter adds and compares.
 */
#include "economy/CoinTally.h"

#include "numbers/NumberFormatter.h"

namespace parkhaven {

void CoinTally::Record(CoinSource source, const std::string& amount) {
    // The enumerator's value is the array index, so the enum's values must stay below sourceCount.
    Entry& e = entries[static_cast<std::size_t>(source)];
    e.coins = NumberFormatter::Instance().findSum(e.coins, amount);
    ++e.count;
}

std::string CoinTally::Net(bool* spentMore) const {
    const NumberFormatter& n = NumberFormatter::Instance();
    std::string earned = "0";
    for (CoinSource s : {CoinSource::Parking, CoinSource::Tickets, CoinSource::Visits, CoinSource::Rewards}) {
        earned = n.findSum(earned, Of(s).coins);
    }
    const std::string& spent = Of(CoinSource::Purchases).coins;
    // Compared first so that findDiff never goes below zero: 50 earned against 80 spent gives "0"
    // with the flag set, 80 against 50 gives "30".
    const bool more = n.isSmaller(earned, spent);
    if (spentMore) {
        *spentMore = more;
    }
    return more ? std::string("0") : n.findDiff(earned, spent);
}

std::string_view CoinTally::Name(CoinSource source) {
    switch (source) {
    case CoinSource::Parking:
        return "parking";
    case CoinSource::Tickets:
        return "tickets";
    case CoinSource::Visits:
        return "visits";
    case CoinSource::Rewards:
        return "rewards";
    case CoinSource::Purchases:
        return "purchases";
    }
    return "?";
}

} // namespace parkhaven
