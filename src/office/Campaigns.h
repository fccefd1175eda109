// The office's marketing campaigns: each priced from the ticket price by its length, bought
// through the wallet, one at a time, running from its purchase for its whole time whatever is on
// screen; the marketing tab shows each one's price and the running one's bar.
#pragma once

#include "economy/Purchases.h"
#include "economy/Wallet.h"
#include "engine/scene/Ref.h"
#include "office/CampaignsFields.h"
#include "park/ParkTable.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class KeyValueStore;
class Object;
} // namespace engine

namespace parkhaven {

class Campaigns {
public:
    Campaigns(CampaignsFields& fields, const ParkTable& park, Wallet& wallet, const Purchases& purchases,
              engine::KeyValueStore& store);

    // The ticket price the campaigns are priced from: the saved amount, or the table's rule.
    std::string TicketPrice() const;
    // Campaign `no`'s price at `ticketPrice`.
    std::string Price(std::size_t no, const std::string& ticketPrice) const;
    // How many campaigns the scene offers (each with its length and its bar).
    std::size_t Count() const;
    // Each campaign's price on its button, which can be clicked when the balance covers it and
    // `oneRuns` is false.
    void ShowPrices(bool oneRuns) const;

    // Buys campaign `no` at `now` (game time). Nothing changes, with the reason in the log, when
    // there is no such campaign or `oneRuns` (NotOnSale), or the balance does not cover it.
    Purchase Start(std::int32_t no, double now, bool oneRuns);
    // The running campaign's time is over.
    void End();
    // The campaign that runs (-1 for none), its length and its time left at `now`.
    std::int32_t Running() const { return fields->runningCampaign; }
    double Seconds() const { return fields->campaignSeconds; }
    double SecondsLeft(double now) const;
    // Shows the running campaign's bar, filled as far as its time has gone at `now`, and hides the
    // others.
    void ShowBars(double now) const;

private:
    CampaignsFields* fields;
    const ParkTable* park;
    Wallet* wallet;
    const Purchases* purchases;
    engine::KeyValueStore* store;
};

} // namespace parkhaven
