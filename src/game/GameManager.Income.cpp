// The coins a parked car, a sold ticket, an enclosure visit and a reward bring in (economy/).
#include "game/GameManager.h"
#include "game/GameSystems.h"

namespace parkhaven {

void GameManager::AddToBalance(const std::string& amount, IncomeSource source, bool inThisMinute) {
    Sys().wallet.Earn(amount, source, inThisMinute);
}

void GameManager::AddRewardAmount(const std::string& amount, IncomeSource source) {
    AddToBalance(amount, source);
}

void GameManager::AddParkingAmount() {
    Sys().incomes.CarParked();
}

void GameManager::AddTicketAmount() {
    Sys().incomes.TicketSold();
}

void GameManager::AddAnimalVisitAmount() {
    AddAnimalVisitAmount(currentItemSelected);
}

void GameManager::AddAnimalVisitAmount(std::int32_t enclosure) {
    Sys().incomes.Visit(enclosure);
}

} // namespace parkhaven
