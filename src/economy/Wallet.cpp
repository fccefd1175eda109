/*
 * Moves coins in and out of the saved balance and reports each movement to the tally, the
 * statistics and an optional listener. No balance is kept in the object: each call reads it from
 * the store, so a change saved elsewhere is picked up. Spend is the checked way to pay and hands
 * over to Take, which does the writing.
 */
#include "economy/Wallet.h"

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "numbers/NumberFormatter.h"
#include "profile/Preferences.h"
#include "profile/SavedKeys.h"

namespace parkhaven {

namespace {
// The coin tally keeps investors' coins with the other rewards.
CoinSource TallySource(IncomeSource source) {
    switch (source) {
    case IncomeSource::Parking:
        return CoinSource::Parking;
    case IncomeSource::Tickets:
        return CoinSource::Tickets;
    case IncomeSource::Visits:
        return CoinSource::Visits;
    // An income source without a case of its own, a newly added one included, is counted as a
    // reward.
    default:
        return CoinSource::Rewards;
    }
}
} // namespace

Wallet::Wallet(engine::KeyValueStore& kv, CoinTally& coins, ParkStatistics& figures, Changed onChange)
    : store(&kv), tally(&coins), statistics(&figures), changed(std::move(onChange)) {
}

std::string Wallet::Balance() const {
    return CleanBalance(store->GetString(keys::profileScore, Preferences::defaultScore));
}

bool Wallet::Covers(const std::string& price) const {
    return !NumberFormatter::Instance().isSmaller(Balance(), price);
}

void Wallet::Earn(const std::string& amount, IncomeSource source, bool inThisMinute) {
    tally->Record(TallySource(source), amount);
    statistics->Earned(source, amount, inThisMinute);
    // One fresh profile serves the read, the write and the display: the balance it shows is the
    // one just saved.
    Preferences profile = Preferences(*store);
    profile.SetScore(NumberFormatter::Instance().findSum(profile.Score(), amount));
    // The listener may be empty. It is called last, when the tally, the statistics and the balance
    // already include the payment.
    if (changed) {
        changed(profile.Score());
    }
}

void Wallet::LogNotCovered(const std::string& what, const std::string& balance, const std::string& charge) {
    engine::Log::Info("Not enough coins for " + what + ": the balance " + balance + " is below the price " +
                      charge);
}

bool Wallet::Spend(const std::string& charge, const std::string& what, SpendKind kind) {
    const Preferences profile = Preferences(*store);
    // Only a strictly smaller balance is refused, so a price equal to the balance is paid and
    // leaves 0. Covers draws the line at the same place.
    if (NumberFormatter::Instance().isSmaller(profile.Score(), charge)) {
        LogNotCovered(what, profile.Score(), charge);
        return false;
    }
    Take(charge, kind);
    return true;
}

// Makes no comparison itself: the caller must already know that the balance covers the charge, as
// Spend does.
void Wallet::Take(const std::string& charge, SpendKind kind) {
    Preferences profile = Preferences(*store);
    profile.SetScore(NumberFormatter::Instance().findDiff(profile.Score(), charge));
    tally->Record(CoinSource::Purchases, charge);
    statistics->Spent(kind, charge);
    if (changed) {
        changed(Preferences(*store).Score());
    }
}

} // namespace parkhaven
