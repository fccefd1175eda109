// The item upgrade panel's handlers: opening it for a tapped item, its texts, the level bar, row 1
// (the item's next level) with its price and purchase, and closing it. What the panel shows is
// upgrades/UpgradePanelView's.
#include "game/GameManager.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "game/GameSystems.h"
#include "numbers/NumberFormatter.h"
#include "profile/Preferences.h"
#include "profile/SavedKeys.h"
#include "ui/PanelWidgets.h"
#include "ui/Tutorials.h"
#include "upgrades/EliteUpdateSystem.h"
#include "upgrades/UpgradePanelView.h"
#include "upgrades/UpgradeSystem.h"

#include <algorithm>
#include <array>
#include <limits>

namespace parkhaven {

// The view is a temporary made for this one call, here and in the methods below. Whatever must
// last from one call to the next, such as a row's unlock level, has to live outside it.
void GameManager::SetInfoLabel(std::size_t group, std::size_t child, std::string text) {
    UpgradePanelView(*this).SetInfoLabel(group, child, std::move(text));
}

GameManager::UpgradeRow GameManager::Row(int row) {
    return UpgradePanelView(*this).RowOf(row);
}

void GameManager::SetRowTexts(int row, std::string title, std::string details, std::size_t icon) {
    UpgradePanelView(*this).SetRowTexts(row, std::move(title), std::move(details), icon);
}

void GameManager::SetRowDone(int row, bool isDone) {
    UpgradePanelView(*this).SetRowDone(row, isDone);
}

void GameManager::SetRowUnlock(int row, std::int64_t level) {
    UpgradePanelView(*this).SetRowUnlock(row, level);
}

void GameManager::ShowNote(const std::string& line, const Sprite& picture) {
    UpgradePanelView(*this).ShowNote(line, picture);
}

// Tells the player why a row's button cannot be pressed. Taps on a closed panel, on a row outside
// 1 to 3 or on a button that works are ignored. The reasons are tried in order: the lock first,
// then the highest level, and last the coins, which is the answer left when neither of the others
// holds.
void GameManager::OnClickLockedRow(std::int32_t row) {
    if (row < 1 || row > 3 || !upgradePanel.Get() || !upgradePanel->ActiveInHierarchy()) {
        return;
    }
    const engine::Button* buy = Row(row).upgrade.Get();
    if (!buy || buy->CanClick()) {
        return; // it can be pressed: its click does what it says
    }
    // A positive level means the row is locked, and the lock comes before the price: more coins
    // would not open it.
    if (const std::int64_t level = UpgradePanelView(*this).RowUnlocksAt(row); level > 0) {
        engine::Log::Info("Row " + std::to_string(row) + " unlocks at level " + std::to_string(level));
        ShowNote("Unlocks at level " + std::to_string(level), "lock");
    } else if (const int item = RowOneItem(currentItemSelected);
               row == 1 && item != 0 && ReadLevel(item, 1) == std::numeric_limits<std::int32_t>::max()) {
        // A save at the largest level it can hold: no coins buy a level above it.
        engine::Log::Info("Row 1: item " + std::to_string(item) + " is at the highest level a save holds");
        ShowNote(noHigherLevelLine, "lock");
    } else {
        engine::Log::Info("Row " + std::to_string(row) + ": the balance " + Balance() +
                          " does not cover its price");
        ShowNote(notEnoughCoinsLine, "coin");
    }
}

void GameManager::SetRowPrice(int row, const std::string& label, bool clickable) {
    UpgradePanelView(*this).SetRowPrice(row, label, clickable);
}

std::string GameManager::Balance() const {
    return Sys().wallet.Balance();
}

void GameManager::ShowAffordablePrice(int row, const std::string& price) {
    UpgradePanelView(*this).ShowAffordablePrice(row, price, Balance());
}

// Callers must hand nothing over when this returns false; the player has already been told why.
bool GameManager::Spend(const std::string& charge, const std::string& what, SpendKind kind) {
    if (!Sys().wallet.Spend(charge, what, kind)) {
        ShowNote(notEnoughCoinsLine, "coin");
        return false;
    }
    return true;
}

// Turns a purchase's result into a yes or no for the buy handlers. Only a lack of coins shows a
// note; any other refusal returns false silently.
bool GameManager::Bought(Purchase purchase) {
    if (purchase == Purchase::NotEnoughCoins) {
        ShowNote(notEnoughCoinsLine, "coin");
    }
    return purchase == Purchase::Bought;
}

// The default matters to callers: prices ask with 1, because an item never bought counts as level
// 1, while the level bar and the parking rows ask with 0 to tell it apart.
std::int32_t GameManager::ReadLevel(int item, std::int32_t def) const {
    return Sys().purchases.Level(item, def);
}

std::string GameManager::LevelPrice(int item) const {
    return Sys().purchases.LevelPrice(item);
}

// Areas are numbered from 1, so area 1 is areas[0]. Callers must expect null, both for a number
// out of range and for an entry with no object.
engine::Object* GameManager::AreaOf(std::int32_t k) const {
    if (k < 1 || static_cast<std::size_t>(k) > areas.size()) {
        return nullptr;
    }
    return areas[k - 1].Get();
}

// What makes an item an enclosure is the UpgradeSystem on its area, not its number.
bool GameManager::IsEnclosureItem(std::int32_t k) const {
    engine::Object* area = AreaOf(k);
    return area && area->GetComponent<UpgradeSystem>() != nullptr;
}

void GameManager::ShowTutorialArrow(int y) {
    if (Tutorials* t = tutorials.Get()) {
        t->ActivateArrows(y);
    }
}

// Sends a tapped item to its panel. The numbers of the parking lot, ticket office, office and
// offers are taken first; whatever is left must be an enclosure's number or the tap is dropped.
void GameManager::OnClickitem(std::int32_t no) {
    const std::int32_t count = static_cast<std::int32_t>(itemNames.size());
    switch (no) {
    case items::parkingLot:
    case items::ticketOffice:
        // The two panels below take their entry as the list's size minus 3 or minus 2. With fewer
        // than three names that unsigned subtraction could wrap round to a huge index.
        if (count < 3) {
            engine::Log::Warning("The upgrade panel has no entries for item " + std::to_string(no));
            return;
        }
        no == items::parkingLot ? OpenParkingPanel() : OpenTicketPanel();
        return;
    case items::office:
        panel::SetActive(camBtn, false);
        currentItemSelected = no;
        isPanelOpen = true;
        OpenOfficePanel();
        return;
    case items::investorOffer: // game/GameManager.Offers.cpp
        OpenInvestorOffer();
        return;
    case items::shipOffer:
        OpenShipOffer();
        return;
    // With 12 names, items 1 to 9 are enclosures (indexes 0 to 8), index 9 is the parking lot's
    // and index 10 the ticket office's. The pictures and details must also reach as far as the
    // item.
    default:
        // Enclosures are the entries before the parking lot's.
        if (no < 1 || no > count - 3 || static_cast<std::size_t>(no) > itemImages.size() ||
            static_cast<std::size_t>(no) > itemDetails.size()) {
            engine::Log::Warning("No upgrade panel entry for item " + std::to_string(no) +
                                 "; the tap is ignored");
            return;
        }
        OpenEnclosurePanel(no);
    }
}

// The kinds are 0 for enclosures, 1 for parking and 2 for tickets, the same numbers that
// SetInfoLabel takes as its group.
void GameManager::ShowKind(std::size_t kind) {
    // One kind at a time: a panel opened over another kind's (after a stage set hid that one
    // without closing it) shows only its own information group and is re-priced as itself.
    isAnimalsPanelOpen = kind == 0;
    isParkingPanelOpen = kind == 1;
    isTicketingPanelOpen = kind == 2;
    UpgradePanelView(*this).ShowKind(kind);
}

// Callers set currentItemSelected first, as EnableUpgradeBar finds the area to refresh from it.
// The entry counts from 0, unlike the item.
void GameManager::OpenUpgradePanel(std::size_t entry) {
    UpgradePanelView(*this).ShowEntry(entry);
    isPanelOpen = true;
    panel::SetActive(upgradePanel, true);
    EnableUpgradeBar();
}

// The selection is set before any text or price is written, because the price and label methods
// called here take no item and read currentItemSelected instead. Set later, they would describe
// the item opened before.
void GameManager::OpenEnclosurePanel(std::int32_t n) {
    ShowTutorialArrow(-1);
    if (Tutorials* t = tutorials.Get()) {
        t->FollowedLastLine(2); // "Now tap the enclosure under the arrow": done
    }
    ShowTutorialOnce(TutorialFlag::FirstEnclosurePanel, 3);
    SavedProgress progress = SavedProgress::Current();

    panel::SetActive(camBtn, true);
    currentItemSelected = n;
    ShowKind(0);
    // Stores a first visit amount, taken from the price table at the current level, only where the
    // save has none. An amount already saved is left as it is.
    if (!progress.HasVisitAmount(n)) {
        progress.SetVisitAmount(n, Pricing().VisitAmount(n, ReadLevel(n, 1)));
    }

    const std::string& name = itemNames[static_cast<std::size_t>(n) - 1];
    SetRowTexts(1, "Upgrade " + name + " Cage", "Increase Ticket Price", 0);
    CalculateAmountOfUpdate();
    UpdateAnimalPriceText();
    SetRowTexts(2, "Expand Queue", "Increase Queue Size by 1", 1);
    CheckCount();
    UpdateAnimalsText();
    SetRowTexts(3, "Increase Animals", "Increase Animal Count by 1", 2);
    CheckQueue();
    UpdateQueueText();

    OpenUpgradePanel(static_cast<std::size_t>(n) - 1);
    itemLevelBar(n);
}

// Two numbers stand for the parking lot here. ParkingPanelItem() is the selection, from which
// AreaOf finds the area, while items::parkingLot is the number that levels and prices are kept
// under. RowOneItem leads from the first to the second.
void GameManager::OpenParkingPanel() {
    const std::size_t entry = itemNames.size() - 3;
    panel::SetActive(camBtn, false);
    currentItemSelected = ParkingPanelItem();
    ShowKind(1);
    SetRowTexts(1, "Upgrade " + itemNames[entry], "Increase Parking Space", 3);
    UpdateParkingVehicleCount();
    UpdateParkingTicketPriceText();
    CalculateAmountOfUpdateParking();
    SetRowTexts(2, "Add Security", "Deploy Security guards in Parking Area", 4);
    CheckSecurity();
    SetRowTexts(3, "Add Surveillance Camera", "Deplay Security Camera in Parking Area", 5);
    CheckCCTV();

    OpenUpgradePanel(entry);
    itemLevelBar(items::parkingLot);
}

// Works as the parking panel does, with TicketPanelItem() as the selection and items::ticketOffice
// for levels and prices. The entry is the last but one name, so OnClickitem's check of the list's
// size must come before.
void GameManager::OpenTicketPanel() {
    const std::size_t entry = itemNames.size() - 2;
    panel::SetActive(camBtn, false);
    currentItemSelected = TicketPanelItem();
    ShowKind(2);
    SetRowTexts(1, "Upgrade " + itemNames[entry], "Increase Tickets Price", 6);
    itemLevelBar(items::ticketOffice);
    UpdateTicketPriceText();
    CalculateAmountOfUpdateTicket();
    SetRowTexts(2, "Decrease Wait Time", "Decrease the Waiting time of Tickets Issuing Process", 7);
    CheckTicketTime();
    UpdateTicketTimeText();
    CheckLevelOfUEB2Ticket();
    SetRowTexts(3, "Add More Entrance", "Increase the Number of Counters by 1", 8);
    CheckTicketCount();
    UpdateTicketQueueText();
    CheckLevelOfUEB3Ticket();

    // The ticket office's level bar was drawn above.
    OpenUpgradePanel(entry);
}

// Prices whatever is selected, so it is meant for an enclosure, whose selection and item number
// are the same. The parking and ticket versions below name their item instead.
void GameManager::CalculateAmountOfUpdate() {
    ShowRowOnePrice(currentItemSelected);
}

void GameManager::CalculateAmountOfUpdateParking() {
    ShowRowOnePrice(items::parkingLot);
}

void GameManager::CalculateAmountOfUpdateTicket() {
    ShowRowOnePrice(items::ticketOffice);
}

void GameManager::UpdateAnimalPriceText() {
    const std::int32_t n = currentItemSelected;
    SetInfoLabel(0, 2, SavedProgress::Current().VisitAmount(n, Pricing().VisitAmount(n, ReadLevel(n, 1))));
}

void GameManager::UpdateParkingTicketPriceText() {
    const std::string rule = Pricing().ParkingAmount(ReadLevel(items::parkingLot, 1));
    SetInfoLabel(
        1, 1, NumberFormatter::Instance().shortNotation(SavedProgress::Current().ParkingAmount(rule), false));
}

void GameManager::UpdateTicketPriceText() {
    const std::string rule = Pricing().TicketAmount(ReadLevel(items::ticketOffice, 1));
    SetInfoLabel(
        2, 3, NumberFormatter::Instance().shortNotation(SavedProgress::Current().TicketAmount(rule), false));
}

// Gives the item whose level row 1 sells for a selection, or 0 when row 1 has nothing to sell.
// BuyOneItemLevel refuses a 0.
int GameManager::RowOneItem(std::int32_t k) const {
    return IsEnclosureItem(k)        ? k
           : k == TicketPanelItem()  ? items::ticketOffice
           : k == ParkingPanelItem() ? items::parkingLot
                                     : 0;
}

// Buys one level and then redraws whatever depends on it. The item must be the one RowOneItem
// gives for the current selection: the enclosure branch uses the selection's area without a null
// check, which holds because only an item with an area counts as an enclosure. stageReached may be
// null and is written only for an enclosure, so the caller sets its starting value.
bool GameManager::BuyOneItemLevel(int item, bool flyToStage, bool* stageReached) {
    const std::int32_t k = currentItemSelected;
    if (item == 0) {
        return false;
    }
    std::int32_t next = 0;
    if (!Bought(Sys().purchases.BuyLevel(item, &next))) {
        return false;
    }
    // Rows 2 and 3 unlock by the ticket office's level, so they are checked again along with row
    // 1's price.
    if (item == items::ticketOffice) {
        itemLevelBar(items::ticketOffice);
        CheckTicketCount();
        CheckTicketTime();
        UpdateTicketPriceText();
        CalculateAmountOfUpdateTicket();
    } else if (item == items::parkingLot) {
        itemLevelBar(items::parkingLot);
        if (engine::Object* area = AreaOf(k)) {
            if (auto* stages = area->GetComponent<EliteUpdateSystem>()) {
                stages->LevelUpdated(keys::Level(items::parkingLot));
            }
        }
        // The capacity and the amount follow from the level just bought, so these must come after
        // the purchase; the last call lets rows 2 and 3 open if the new level reaches theirs.
        UpdateParkingVehicleCount();
        UpdateParkingTicketPriceText();
        CalculateAmountOfUpdateParking();
        CheckLevelParking();
    } else { // an enclosure
        itemLevelBar(k);
        if (auto* stages = AreaOf(k)->GetComponent<UpgradeSystem>()) {
            stages->LevelUpdated(flyToStage);
            // A stage counts as reached only at the exact level, and the first threshold is left
            // out. With thresholds of 1, 10 and 25, a purchase that leads to level 10 reports
            // true, and one that leads to 11 reports false.
            if (stageReached) {
                *stageReached =
                    std::find(UpgradeSystem::thresholds.begin() + 1, UpgradeSystem::thresholds.end(), next) !=
                    UpgradeSystem::thresholds.end();
            }
        }
        CalculateAmountOfUpdate();
        UpdateAnimalPriceText();
        CheckQueue();
        CheckCount();
    }
    return true;
}

// The result is a fraction, not a number out of 100: 5 of 20 gives 0.25. maxValue must not be 0.
float GameManager::GetPercentage(float value, float maxValue) const {
    return value / maxValue;
}

// An item never bought passes 1 and 0, while one saved at level 5 passes 5 twice.
void GameManager::itemLevelBar(std::int32_t no) {
    // The item's own level, as its prices count it (a never-bought item is at level 1), and the bar
    // from the level as saved.
    UpgradePanelView(*this).ShowLevel(ReadLevel(no, 1), ReadLevel(no, 0));
}

// Besides showing the bar, this brings the selected area's stages up to its level, without the
// flight that a purchase may ask for. A selection without an area gets the bar alone.
void GameManager::EnableUpgradeBar() {
    UpgradePanelView(*this).ShowLevelBar(true);

    engine::Object* area = AreaOf(currentItemSelected);
    if (!area) {
        return;
    }
    if (auto* stages = area->GetComponent<UpgradeSystem>()) {
        stages->LevelUpdated(false);
    } else if (auto* elite = area->GetComponent<EliteUpdateSystem>()) {
        const std::int32_t k = currentItemSelected;
        // The elite areas look up their level by key: the parking lot and the ticket office have
        // keys of their own, and any other area uses its number as text.
        elite->LevelUpdated(k == ParkingPanelItem()  ? keys::Level(items::parkingLot)
                            : k == TicketPanelItem() ? keys::Level(items::ticketOffice)
                                                     : std::to_string(k));
        // This selection refreshes the last area as well, under the list's size minus 1 as its
        // key. The empty check must come first, since back() needs an entry.
        if (k == 26 && !areas.empty()) {
            if (engine::Object* last = areas.back().Get()) {
                if (auto* lastStages = last->GetComponent<EliteUpdateSystem>()) {
                    lastStages->LevelUpdated(std::to_string(areas.size() - 1));
                }
            }
        }
    }
}

void GameManager::DisableUpgradeBar() {
    UpgradePanelView(*this).ShowLevelBar(false);
}

// Whether to point to the office is worked out before anything is reset, as it depends on the
// open-panel flag cleared below. Level 1 stands for never bought, so a level above 1 means at
// least one purchase.
void GameManager::OnCloseUpgradePanel() {
    // A new player who has bought an enclosure's first level is shown the way on: the office,
    // where the islands are sold, under its arrow, until the office has been opened once.
    const bool toTheOffice = isAnimalsPanelOpen && IsEnclosureItem(currentItemSelected) &&
                             ReadLevel(currentItemSelected, 1) > 1 &&
                             !SavedProgress::Current().TutorialSeen(TutorialFlag::OfficePanel);
    // The enclosure's tutorial explains this panel and points at its buttons: it goes with the panel
    // (closed, or left for the close-up camera).
    if (Tutorials* t = tutorials.Get()) {
        t->LetGo(3);
    }
    UpgradePanelView(*this).Clear();
    isPanelOpen = false;
    panel::SetActive(upgradePanel, false);
    isAnimalsPanelOpen = false;
    isParkingPanelOpen = false;
    isTicketingPanelOpen = false;
    // Comes last, once the panel is gone and its tutorial has been let go.
    if (toTheOffice) {
        ShowTutorialArrow(1);
    }
}

} // namespace parkhaven
