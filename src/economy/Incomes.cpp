/*
 * Turns each event in the park into a payment: the item's saved level goes through Prices to give
 * the default amount, SavedProgress chooses between that and a stored one, and the wallet takes
 * the result.
 */
#include "economy/Incomes.h"

#include "economy/Prices.h"
#include "profile/SavedKeys.h"

namespace parkhaven {

Incomes::Incomes(const ParkTable& table, Wallet& coins, ParkStatistics& figures, engine::KeyValueStore& kv)
    : park(&table), wallet(&coins), statistics(&figures), store(&kv) {
}

void Incomes::CarParked() {
    const SavedProgress progress(*store);
    // The default follows the rule, from the level read now; a stored amount is used as stored.
    const std::string rule = Prices(*park).ParkingAmount(progress.ItemLevel(items::parkingLot));
    wallet->Earn(progress.ParkingAmount(rule), IncomeSource::Parking);
    statistics->CarParked();
}

void Incomes::TicketSold() {
    const SavedProgress progress(*store);
    const std::string rule = Prices(*park).TicketAmount(progress.ItemLevel(items::ticketOffice));
    // Earn reports the coins to the wallet's statistics; the call after it reports the sale
    // itself.
    wallet->Earn(progress.TicketAmount(rule), IncomeSource::Tickets);
    statistics->TicketSold();
}

void Incomes::Visit(std::int32_t n) {
    const SavedProgress progress(*store);
    // The table row doubles as the item number under which the enclosure's level is saved.
    const std::string rule = Prices(*park).VisitAmount(n, progress.ItemLevel(n));
    wallet->Earn(progress.VisitAmount(n, rule), IncomeSource::Visits);
    statistics->VisitorServed(n);
}

} // namespace parkhaven
