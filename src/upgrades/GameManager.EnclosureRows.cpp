// Rows 2 and 3 of an enclosure's upgrade panel: queue places and animals, unlocked step by step
// by the enclosure's level (ten-stage enclosures step every 200 and 500 levels, five-stage ones
// five times as often).
#include "game/GameManager.h"
#include "engine/Engine.h"
#include "numbers/NumberFormatter.h"
#include "profile/SavedKeys.h"
#include "simulation/AnimalsCountHandler.h"
#include "upgrades/PanelWidgets.h"

#include <algorithm>

namespace parkhaven {

// Prices and sells both rows. ShowStepPrice serves them alike: it compares a saved counter with
// the number of steps the level allows and shows either the locked state or a price. CheckQueue
// and CheckCount first settle whether a row is done, then pick the step rule by the enclosure's
// stage count. The Buy methods read the counter, stop at its cap, pay through Spend, save the
// raised counter and refresh the row and label from the save. The enclosure comes from
// currentItemSelected, which must be set first.
void GameManager::ShowStepPrice(int row, const StepRule& rule, std::int64_t level, std::int64_t counter) {
    // Only whole steps count: with unlock and step 200 and base 5, level 450 allows 450 / 200 + 5
    // = 7, so a counter of 7 stays locked until (7 - 5 + 1) * 200 = 600. A counter below the base
    // gives zero or less there, and the rule's own unlock level takes over.
    if (level < rule.unlock || counter >= level / rule.step + rule.base) {
        SetRowPrice(row, "Update Level", false);
        // The next step's level: the first that allows one more than the counter has.
        SetRowUnlock(row, std::max(rule.unlock, (counter - rule.base + 1) * rule.step));
        return;
    }
    SetRowUnlock(row, 0);
    const NumberFormatter& f = NumberFormatter::Instance();
    const std::string shown = f.findmultiply(
        f.findmultiply(rule.startValue, std::to_string(level / rule.step * rule.priceStep)), "30");
    SetRowPrice(row, f.shortNotation(shown, false), true);
}

std::string GameManager::StepCharge(const std::string& startValue, std::int32_t level) const {
    const NumberFormatter& f = NumberFormatter::Instance();
    return f.findmultiply(f.findmultiply(startValue, std::to_string(level)), "30");
}

void GameManager::CheckQueue() {
    const std::int32_t n = currentItemSelected;
    if (SavedProgress::Current().QueueSizeStored(n) >= 10) {
        SetRowDone(2, true);
        return;
    }
    SetRowDone(2, false);
    IsTenStage(n) ? CheckLevelOfUEB2() : CheckLevelOfUEB2for5();
}

void GameManager::CheckLevelOfUEB2() {
    const std::int32_t n = currentItemSelected;
    ShowStepPrice(2, {queueUpdateStartValue, 200, 200, 5, 200}, ReadLevel(n, 1),
                  SavedProgress::Current().QueueSize(n));
}

// A fifth of the ten-stage step: level 80 allows 80 / 40 + 5 = 7 places, as level 400 does in the
// rule above.
void GameManager::CheckLevelOfUEB2for5() {
    const std::int32_t n = currentItemSelected;
    ShowStepPrice(2, {queueUpdateStartValue, 40, 40, 5, 200}, ReadLevel(n, 1),
                  SavedProgress::Current().QueueSize(n));
}

void GameManager::CheckCount() {
    const std::int32_t n = currentItemSelected;
    if (SavedProgress::Current().AnimalCount(n) >= 2) {
        SetRowDone(3, true);
        return;
    }
    SetRowDone(3, false);
    IsTenStage(n) ? CheckLevelOfUEB3() : CheckLevelOfUEB3for5();
}

// With base 0 the first extra animal opens at level 500 (500 / 500 = 1 is above a counter of 0)
// and the second at level 1000.
void GameManager::CheckLevelOfUEB3() {
    const std::int32_t n = currentItemSelected;
    ShowStepPrice(3, {countUpdateStartValue, 500, 500, 0, 500}, ReadLevel(n, 1),
                  SavedProgress::Current().AnimalCount(n));
}

void GameManager::CheckLevelOfUEB3for5() {
    const std::int32_t n = currentItemSelected;
    ShowStepPrice(3, {countUpdateStartValue, 100, 100, 0, 500}, ReadLevel(n, 1),
                  SavedProgress::Current().AnimalCount(n));
}

void GameManager::UpdateQueueText() {
    SetInfoLabel(0, 0, std::to_string(SavedProgress::Current().QueueSize(currentItemSelected)));
}

void GameManager::UpdateAnimalsText() {
    // The label shows one more than the saved counter, so 0 to 2 reads as 1 to 3. The 64-bit sum
    // keeps a save at the largest 32-bit value from overflowing.
    SetInfoLabel(0, 1,
                 std::to_string(std::int64_t{SavedProgress::Current().AnimalCount(currentItemSelected)} + 1));
}

void GameManager::BuyEnclosureQueuePlace() {
    const std::int32_t n = currentItemSelected;
    SavedProgress progress = SavedProgress::Current();
    const std::int32_t queue = progress.QueueSize(n);
    if (queue > 9) {
        return;
    }
    if (!Spend(StepCharge(queueUpdateStartValue, ReadLevel(n, 1)),
               "a queue place at enclosure " + std::to_string(n), SpendKind::Extras)) {
        return;
    }
    // Saved before the refresh, since CheckQueue and UpdateQueueText read the size back from the
    // save.
    progress.SetQueueSize(n, queue + 1);
    CheckQueue();
    UpdateQueueText();
}

void GameManager::BuyEnclosureAnimal() {
    const std::int32_t n = currentItemSelected;
    SavedProgress progress = SavedProgress::Current();
    const std::int32_t count = progress.AnimalCount(n);
    if (count >= 2) {
        return;
    }
    if (!Spend(StepCharge(countUpdateStartValue, ReadLevel(n, 1)),
               "an animal at enclosure " + std::to_string(n), SpendKind::Extras)) {
        return;
    }
    progress.SetAnimalCount(n, count + 1);
    // The new animal shows at once.
    if (static_cast<std::size_t>(n) <= animals.size()) {
        // Item numbers start at 1 and the vector at 0. OnClickUpdateQueue lets only enclosure
        // items through, so n - 1 cannot be negative from there.
        if (engine::Object* group = animals[n - 1].Get()) {
            if (auto* display = group->GetComponentInChildren<AnimalsCountHandler>()) {
                display->OnEnable();
            }
        }
    }
    CheckCount();
    UpdateAnimalsText();
}

// Carries out the purchase of row 2 for each kind of panel, whatever the name suggests: for an
// enclosure that is a queue place, not an animal.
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

// The counterpart for row 3: cameras, an animal or a ticket counter, chosen by the selected item.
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
