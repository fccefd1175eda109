// Rows 2 and 3 of the ticket office's upgrade panel: a shorter issuing time (three purchases)
// and more counters (two), unlocked by the ticket office's level.
#include "game/GameManager.h"
#include "engine/core/Log.h"
#include "game/GameSystems.h"
#include "profile/SavedKeys.h"
#include "ui/PanelWidgets.h"

namespace parkhaven {

// The saved value is what has been taken off a start of 10, so 0 shows "10" and 8 shows "2". The
// subtraction is done in 64 bits so that an extreme saved value cannot overflow it.
void GameManager::UpdateTicketTimeText() {
    SetInfoLabel(2, 2, std::to_string(10 - std::int64_t{SavedProgress::Current().IssueTime()}));
}

void GameManager::UpdateTicketQueueText() {
    SetInfoLabel(2, 1, std::to_string(std::int64_t{SavedProgress::Current().ExtraCounters()} + 1));
}

// A saved value of 8 or more means there is nothing left to buy, and the price is not looked up.
void GameManager::CheckTicketTime() {
    if (SavedProgress::Current().IssueTime() > 7) {
        SetRowDone(2, true);
        return;
    }
    SetRowDone(2, false);
    CheckLevelOfUEB2Ticket();
}

void GameManager::CheckLevelOfUEB2Ticket() {
    ShowStepPrice(2, Pricing().TicketTimeRule(), ReadLevel(items::ticketOffice, 1),
                  SavedProgress::Current().IssueTime());
}

// The first counter is not counted here: 2 extra counters, shown as "3", finish the row.
void GameManager::CheckTicketCount() {
    if (SavedProgress::Current().ExtraCounters() > 1) {
        SetRowDone(3, true);
        return;
    }
    SetRowDone(3, false);
    CheckLevelOfUEB3Ticket();
}

void GameManager::CheckLevelOfUEB3Ticket() {
    ShowStepPrice(3, Pricing().TicketCounterRule(), ReadLevel(items::ticketOffice, 1),
                  SavedProgress::Current().ExtraCounters());
}

void GameManager::BuyTicketTime() {
    if (!Bought(Sys().purchases.BuyIssueTime())) {
        return;
    }
    CheckTicketTime();
    UpdateTicketTimeText();
}

// The saved count is read again after the purchase, so the row, the label and the elite area all
// get the new number.
void GameManager::BuyTicketCounter() {
    if (!Bought(Sys().purchases.BuyCounter())) {
        return;
    }
    CheckTicketCount();
    UpdateTicketQueueText();
    UpdateEliteArea(SavedProgress::Current().ExtraCounters());
}

} // namespace parkhaven
