// Rows 2 and 3 of the parking lot's upgrade panel (security guards and surveillance cameras, one
// purchase each at fixed prices) and its parked-cars label.
#include "game/GameManager.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "profile/SavedKeys.h"
#include "upgrades/PanelWidgets.h"

namespace parkhaven {

namespace {
// Each row's state rests on one saved flag. CheckSecurity and CheckCCTV read it, mark the row done
// and show or hide the matching park objects; an unbought row goes on to CheckLevelParking, which
// prices both rows from the parking level. The Buy methods refuse a second purchase, pay through
// Spend, set the flag and run the check again, so the panel follows the save.
constexpr const char* securityPrice = "25000000";
constexpr const char* cctvPrice = "500000000";
constexpr std::int32_t securityLevel = 100, cctvLevel = 200; // the parking levels that unlock them
} // namespace

// Each bracket starts at its own milestone: level 24 still gives 10 places and level 25 gives 15;
// 199 gives 31 and 200 gives 48. The milestones are the ones at which EliteUpdateSystem picks
// another model.
std::int32_t GameManager::ParkingCapacity(std::int32_t level) {
    if (level < 0) {
        return 0;
    }
    if (level < 25) {
        return 10;
    }
    if (level < 50) {
        return 15;
    }
    if (level < 100) {
        return 25;
    }
    if (level < 200) {
        return 31;
    }
    return 48;
}

void GameManager::UpdateParkingVehicleCount() {
    const std::int32_t level = GetEngine().Store().GetInt(keys::Level(items::parkingLot), 0);
    SetInfoLabel(1, 0, std::to_string(parkingCount) + "/" + std::to_string(ParkingCapacity(level)));
}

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

// Sets both rows whichever check called it: at level 150 row 2 shows its price and row 3 "Unlocks
// at level 200". A row already bought is priced too, but SetRowDone has hidden its button and
// SetRowUnlock gives it no lock text.
void GameManager::CheckLevelParking() {
    const std::int32_t level = ReadLevel(items::parkingLot, 0);
    if (level >= securityLevel) {
        ShowAffordablePrice(2, securityPrice);
    } else {
        SetRowPrice(2, "Update Level", false);
    }
    SetRowUnlock(2, level >= securityLevel ? 0 : securityLevel);
    if (level < cctvLevel) {
        SetRowPrice(3, "Update Level", false);
    } else {
        ShowAffordablePrice(3, cctvPrice);
    }
    SetRowUnlock(3, level >= cctvLevel ? 0 : cctvLevel);
}

void GameManager::BuyParkingSecurity() {
    SavedProgress progress = SavedProgress::Current();
    if (progress.HasSecurity()) {
        engine::Log::Info("The parking lot's security guards are already bought");
        return;
    }
    if (!Spend(securityPrice, "the parking lot's security guards", SpendKind::Extras)) {
        return;
    }
    // Set only after the payment went through, and before CheckSecurity, which reads the flag to
    // mark the row done.
    progress.SetSecurity();
    CheckSecurity();
}

void GameManager::BuyParkingCctv() {
    SavedProgress progress = SavedProgress::Current();
    if (progress.HasCctv()) {
        engine::Log::Info("The parking lot's surveillance cameras are already bought");
        return;
    }
    if (!Spend(cctvPrice, "the parking lot's surveillance cameras", SpendKind::Extras)) {
        return;
    }
    progress.SetCctv();
    CheckCCTV();
}

} // namespace parkhaven
