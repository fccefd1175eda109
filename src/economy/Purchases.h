// The purchases the upgrade panels' buy buttons make, by item and row, without the panels: each is
// priced from the park's table, charged through the wallet and saved, and says whether it bought.
// Items are numbered as the saves number them: enclosures 1 to N, the parking lot 101, the ticket
// office 102.
#pragma once

#include "economy/Prices.h"
#include "economy/Wallet.h"

#include <cstdint>
#include <string>

namespace engine {
class KeyValueStore;
}

namespace parkhaven {

enum class Purchase {
    Bought,
    NotEnoughCoins, // the balance does not cover the price: nothing changed
    NotOnSale,      // nothing left to buy (a row at its limit, a level past the largest)
};

// Row 1's switch: one level a press, ten, a hundred, or as many as the balance covers.
enum class BulkBuy { One, Ten, Hundred, Max };

// How many levels a press of row 1 buys, what they cost together, and whether the balance covers it.
struct PurchaseQuote {
    std::int64_t count = 0;
    std::string total = "0";
    bool affordable = false;
};

class Purchases {
public:
    Purchases(const ParkTable& park, Wallet& wallet, engine::KeyValueStore& store);

    // An item's level as the panels read it: the saved level, `def` for a missing key, and `def`
    // too for a damaged (negative) value, which is said once.
    std::int32_t Level(int item, std::int32_t def) const;
    // The price of the next level of `item` at the level it has.
    std::string LevelPrice(int item) const;

    // One level of `item`: its price charged, the next level saved with the payment that level
    // brings (a visit's amount, the parking fee, the ticket price). `level` (if given) is set to
    // the level bought.
    Purchase BuyLevel(int item, std::int32_t* level = nullptr);

    // What row 1 sells in a bulk setting: `count` levels for `total` coins, and whether the
    // balance covers them. Max sells as many as the balance covers. `lastLevel` is the level of
    // the item's last stage (-1 for none: then at most `maxLevels` a press).
    using Quote = PurchaseQuote;
    Quote QuoteLevels(int item, BulkBuy mode, std::int64_t lastLevel, std::int64_t maxLevels) const;

    // Rows 2 and 3: a queue place and an animal at enclosure n; the parking lot's guards and
    // cameras; a shorter issuing time and a counter at the ticket office.
    Purchase BuyQueuePlace(int n);
    Purchase BuyAnimal(int n);
    Purchase BuySecurity();
    Purchase BuyCctv();
    Purchase BuyIssueTime();
    Purchase BuyCounter();

    Prices Pricing() const { return Prices(*park); }

private:
    const ParkTable* park;
    Wallet* wallet;
    engine::KeyValueStore* store;
};

} // namespace parkhaven
