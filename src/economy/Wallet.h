// The balance and what moves it: every income by its source and every purchase by its kind go
// through here, into the coin tally and the statistics as into the profile's balance, so that
// the balance is always the start plus what they count as earned less what they count as spent.
#pragma once

#include "economy/CoinTally.h"
#include "stats/ParkStatistics.h"

#include <functional>
#include <string>

namespace engine {
class KeyValueStore;
}

namespace parkhaven {

class Wallet {
public:
    // `changed` is told the balance after every income and every purchase (the display follows it).
    using Changed = std::function<void(const std::string& balance)>;
    Wallet(engine::KeyValueStore& store, CoinTally& tally, ParkStatistics& statistics, Changed changed);

    // The balance as the profile reads it, without loading the whole profile.
    std::string Balance() const;
    bool Covers(const std::string& price) const;

    // An income from `source`. `inThisMinute` false: coins earned over a span gone by (the
    // earnings while away), which count in the totals but not as this minute's income.
    void Earn(const std::string& amount, IncomeSource source, bool inThisMinute = true);
    // Takes `charge` when the balance covers it. Otherwise changes nothing, logs why (naming
    // `what`) and returns false.
    bool Spend(const std::string& charge, const std::string& what, SpendKind kind);
    // Takes `charge`, which the caller has checked the balance covers.
    void Take(const std::string& charge, SpendKind kind);
    // The refusal's log line for `what` at `charge`, when the balance does not cover it.
    static void LogNotCovered(const std::string& what, const std::string& balance, const std::string& charge);

private:
    engine::KeyValueStore* store;
    CoinTally* tally;
    ParkStatistics* statistics;
    Changed changed;
};

} // namespace parkhaven
