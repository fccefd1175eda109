// Rows 2 and 3 of the parking lot's upgrade panel (security guards and surveillance cameras, one
// purchase each at the prices of the park's table) and its parked-cars label.
#include "game/GameManager.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "game/GameSystems.h"
#include "profile/SavedKeys.h"
#include "ui/PanelWidgets.h"

namespace parkhaven {

std::int32_t GameManager::ParkingCapacity(std::int32_t level) {
    return ParkTable::ParkingCapacity(level);
}

// The level is read with 0 for a lot that was never bought, so the label then uses the capacity of
// level 0. Cars come first, as in "3/10".
void GameManager::UpdateParkingVehicleCount() {
    const std::int32_t level = Store().GetInt(keys::Level(items::parkingLot), 0);
    SetInfoLabel(1, 0, std::to_string(parkingCount) + "/" + std::to_string(ParkingCapacity(level)));
}

// Once bought, the row is marked done and no price is looked up. Until then the price and the lock
// come from CheckLevelParking, which writes rows 2 and 3 together.
void GameManager::CheckSecurity() {
    const bool bought = SavedProgress::Current().HasSecurity();
    SetRowDone(2, bought);
    panel::SetActive(security, bought);
    if (!bought) {
        CheckLevelParking();
    }
}

void GameManager::CheckCCTV() {
    const bool bought = SavedProgress::Current().HasCctv();
    SetRowDone(3, bought);
    panel::SetActive(CCTVs, bought);
    if (!bought) {
        CheckLevelParking();
    }
}

// Each row is locked until the lot reaches that row's own level. If the table asked for level 5,
// level 4 would give an unclickable "Update Level" and an unlock level of 5; level 5 gives the
// price and 0, which OnClickLockedRow takes as no lock.
void GameManager::CheckLevelParking() {
    const std::int32_t level = ReadLevel(items::parkingLot, 0);
    const Prices prices = Pricing();
    const ExtraRow& guards = prices.ParkingSecurity();
    const ExtraRow& cctv = prices.ParkingCctv();
    if (level >= guards.level) {
        ShowAffordablePrice(2, guards.price);
    } else {
        SetRowPrice(2, "Update Level", false);
    }
    SetRowUnlock(2, level >= guards.level ? 0 : guards.level);
    if (level < cctv.level) {
        SetRowPrice(3, "Update Level", false);
    } else {
        ShowAffordablePrice(3, cctv.price);
    }
    SetRowUnlock(3, level >= cctv.level ? 0 : cctv.level);
}

// A refusal needs nothing more here, as Bought has already shown the coins note.
void GameManager::BuyParkingSecurity() {
    if (Bought(Sys().purchases.BuySecurity())) {
        CheckSecurity();
    }
}

void GameManager::BuyParkingCctv() {
    if (Bought(Sys().purchases.BuyCctv())) {
        CheckCCTV();
    }
}

} // namespace parkhaven
