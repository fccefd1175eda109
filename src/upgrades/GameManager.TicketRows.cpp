// Rows 2 and 3 of the ticket office's upgrade panel: a shorter issuing time (three purchases)
// and more counters (two), unlocked by the ticket office's level.
#include "game/GameManager.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "profile/SavedKeys.h"
#include "ui/PanelWidgets.h"

namespace parkhaven {

// Both rows follow one pattern over a saved counter. The Check methods mark a row done at its cap
// or hand it to ShowStepPrice with a rule from Pricing(); the Buy methods test the same cap, pay,
// save the counter plus one and refresh the row and its label. The issue-time counter rises as the
// time shown falls, so this label subtracts it from 10.
void GameManager::UpdateTicketTimeText() {
    SetInfoLabel(2, 2, std::to_string(10 - std::int64_t{SavedProgress::Current().IssueTime()}));
}

void GameManager::UpdateTicketQueueText() {
    SetInfoLabel(2, 1, std::to_string(std::int64_t{SavedProgress::Current().ExtraCounters()} + 1));
}

void GameManager::CheckTicketTime() {
    // The last purchase takes the counter from 7 to 8, where the label reads 10 - 8 = 2.
    // BuyTicketTime tests the same limit, so the two must change together.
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

void GameManager::CheckTicketCount() {
    // Two extra counters are the cap, shown as 3 because the label adds one to the saved count.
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
    SavedProgress progress = SavedProgress::Current();
    const std::int32_t time = progress.IssueTime();
    if (time > 7) {
        engine::Log::Info("The ticket office's issuing time is already at its shortest");
        return;
    }
    // Worked out from the level at the moment of the click, with the same rule that
    // CheckLevelOfUEB2Ticket prices the row by.
    if (!Spend(Prices::StepCharge(Pricing().TicketTimeRule(), ReadLevel(items::ticketOffice, 1)),
               "a shorter issuing time at the ticket office", SpendKind::Extras)) {
        return;
    }
    progress.SetIssueTime(time + 1);
    CheckTicketTime();
    UpdateTicketTimeText();
}

void GameManager::BuyTicketCounter() {
    SavedProgress progress = SavedProgress::Current();
    const std::int32_t counters = progress.ExtraCounters();
    if (counters > 1) {
        return;
    }
    if (!Spend(Prices::StepCharge(Pricing().TicketCounterRule(), ReadLevel(items::ticketOffice, 1)),
               "another ticket counter", SpendKind::Extras)) {
        return;
    }
    progress.SetExtraCounters(counters + 1);
    CheckTicketCount();
    UpdateTicketQueueText();
    // Takes the count after the save above, so the area is updated for the counter just bought.
    UpdateEliteArea(progress.ExtraCounters());
}

} // namespace parkhaven
