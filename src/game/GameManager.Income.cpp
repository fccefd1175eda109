// The coins a parked car, a sold ticket and an enclosure visit bring in.
#include "game/GameManager.h"
#include "game/GameSystems.h"

#include "numbers/NumberFormatter.h"
#include "profile/Preferences.h"
#include "profile/SavedKeys.h"

namespace parkhaven {

void GameManager::AddToBalance(const std::string& amount, IncomeSource source, bool inThisMinute) {
    Sys().wallet.Earn(amount, source, inThisMinute);
}

void GameManager::AddRewardAmount(const std::string& amount, IncomeSource source) {
    AddToBalance(amount, source);
}

void GameManager::AddParkingAmount() {
    const SavedProgress progress = SavedProgress::Current();
    // The default follows the rule, from the level read now; a stored amount is used as stored.
    const std::string rule = Pricing().ParkingAmount(progress.ItemLevel(items::parkingLot));
    AddToBalance(progress.ParkingAmount(rule), IncomeSource::Parking);
    statistics.CarParked();
}

void GameManager::AddTicketAmount() {
    const SavedProgress progress = SavedProgress::Current();
    const std::string rule = Pricing().TicketAmount(progress.ItemLevel(items::ticketOffice));
    AddToBalance(progress.TicketAmount(rule), IncomeSource::Tickets);
    statistics.TicketSold();
}

void GameManager::AddAnimalVisitAmount() {
    AddAnimalVisitAmount(currentItemSelected);
}

void GameManager::AddAnimalVisitAmount(std::int32_t enclosure) {
    const SavedProgress progress = SavedProgress::Current();
    const std::string rule = Pricing().VisitAmount(enclosure, progress.ItemLevel(enclosure));
    AddToBalance(progress.VisitAmount(enclosure, rule), IncomeSource::Visits);
    statistics.VisitorServed(enclosure);
}

} // namespace parkhaven
