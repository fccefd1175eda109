// Rows 2 and 3 of an enclosure's upgrade panel: queue places and animals, unlocked step by step
// by the enclosure's level, by the rules of its stage kind in the park's table.
#include "game/GameManager.h"
#include "game/GameSystems.h"
#include "numbers/NumberFormatter.h"
#include "profile/SavedKeys.h"
#include "simulation/AnimalsCountHandler.h"
#include "ui/PanelWidgets.h"

#include <algorithm>

namespace parkhaven {

// Shows one of two states for a row: a closed button with the level that unlocks the next step, or
// an open one with its price. The counter is how many steps are already bought.
void GameManager::ShowStepPrice(int row, const StepRule& rule, std::int64_t level, std::int64_t counter) {
    if (!Prices::StepOnSale(rule, level, counter)) {
        SetRowPrice(row, "Update Level", false);
        SetRowUnlock(row, Prices::StepUnlocksAt(rule, counter));
        return;
    }
    SetRowUnlock(row, 0);
    // The button opens whatever the balance is, unlike row 1, which passes on whether its quote is
    // affordable.
    SetRowPrice(row, NumberFormatter::Instance().shortNotation(Prices::StepShownPrice(rule, level), false),
                true);
}

void GameManager::CheckQueue() {
    const std::int32_t n = currentItemSelected;
    // The limit is tested before the price, because a full queue has no next step to sell.
    // Otherwise the done mark is taken off first, as the same row serves whichever item is
    // selected.
    if (SavedProgress::Current().QueueSizeStored(n) >= park.viewingPlaces) {
        SetRowDone(2, true);
        return;
    }
    SetRowDone(2, false);
    CheckEnclosureStepRow(2);
}

void GameManager::CheckLevelOfUEB2() {
    CheckEnclosureStepRow(2);
}

void GameManager::CheckLevelOfUEB2for5() {
    CheckEnclosureStepRow(2);
}

void GameManager::CheckEnclosureStepRow(int row) {
    const std::int32_t n = currentItemSelected;
    // Row 2 pairs the queue rule with the queue size, and another row number pairs the animal rule
    // with the animal count. Rule and counter must be chosen alike, or steps would be priced by
    // the wrong count.
    const StepRule* rule = row == 2 ? Pricing().QueueRule(n) : Pricing().AnimalRule(n);
    // An item without a rule leaves the row as it stands.
    if (!rule) {
        return;
    }
    const SavedProgress progress = SavedProgress::Current();
    ShowStepPrice(row, *rule, ReadLevel(n, 1), row == 2 ? progress.QueueSize(n) : progress.AnimalCount(n));
}

void GameManager::CheckCount() {
    const std::int32_t n = currentItemSelected;
    // The count holds bought animals only, so the row is done at 2, when the label made by
    // UpdateAnimalsText reads 3.
    if (SavedProgress::Current().AnimalCount(n) >= 2) {
        SetRowDone(3, true);
        return;
    }
    SetRowDone(3, false);
    CheckEnclosureStepRow(3);
}

void GameManager::CheckLevelOfUEB3() {
    CheckEnclosureStepRow(3);
}

void GameManager::CheckLevelOfUEB3for5() {
    CheckEnclosureStepRow(3);
}

void GameManager::UpdateQueueText() {
    SetInfoLabel(0, 0, std::to_string(SavedProgress::Current().QueueSize(currentItemSelected)));
}

void GameManager::UpdateAnimalsText() {
    // The count is widened to 64 bits before 1 is added, so even the largest 32-bit count cannot
    // overflow.
    SetInfoLabel(0, 1,
                 std::to_string(std::int64_t{SavedProgress::Current().AnimalCount(currentItemSelected)} + 1));
}

void GameManager::BuyEnclosureQueuePlace() {
    // Row and label are refreshed only after a purchase went through, since both read the saved
    // progress again.
    if (!Bought(Sys().purchases.BuyQueuePlace(currentItemSelected))) {
        return;
    }
    CheckQueue();
    UpdateQueueText();
}

void GameManager::BuyEnclosureAnimal() {
    const std::int32_t n = currentItemSelected;
    if (!Bought(Sys().purchases.BuyAnimal(n))) {
        return;
    }
    // The new animal shows at once.
    if (static_cast<std::size_t>(n) <= animals.size()) {
        // Enclosures count from 1 and the list from 0, so enclosure 3 is animals[2]. One beyond
        // the list skips the display but still gets its row and label refreshed.
        if (engine::Object* group = animals[n - 1].Get()) {
            if (auto* display = group->GetComponentInChildren<AnimalsCountHandler>()) {
                display->OnEnable();
            }
        }
    }
    CheckCount();
    UpdateAnimalsText();
}

// For an enclosure this buys a queue place, the row 2 purchase, while OnClickUpdateQueue buys the
// animal of row 3. Go by the calls, not the names, when wiring buttons.
void GameManager::OnClickUpdateCount() {
    const std::int32_t k = currentItemSelected;
    if (k == ParkingPanelItem()) {
        BuyParkingSecurity();
    } else if (k == TicketPanelItem()) {
        BuyTicketTime();
    } else if (IsEnclosureItem(k)) {
        BuyEnclosureQueuePlace();
    }
}

void GameManager::OnClickUpdateQueue() {
    const std::int32_t k = currentItemSelected;
    if (k == ParkingPanelItem()) {
        BuyParkingCctv();
    } else if (IsEnclosureItem(k)) {
        BuyEnclosureAnimal();
    } else if (k == TicketPanelItem()) {
        BuyTicketCounter();
    }
}

} // namespace parkhaven
