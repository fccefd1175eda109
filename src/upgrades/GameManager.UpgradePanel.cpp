// The item upgrade panel: opening it for a tapped item, its texts, the level bar, row 1 (the
// item's next level) with its price and purchase, and closing it.
#include "game/GameManager.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "numbers/NumberFormatter.h"
#include "profile/Preferences.h"
#include "profile/SavedKeys.h"
#include "ui/Tutorials.h"
#include "upgrades/EliteUpdateSystem.h"
#include "upgrades/PanelWidgets.h"
#include "upgrades/UpgradeSystem.h"

#include <algorithm>
#include <array>
#include <limits>

namespace parkhaven {

namespace {

// The label of information group `group`, child `child` (its child 0 carries the text).
engine::Text* InfoLabel(const std::vector<GameManager::ObjectRef>& elements, std::size_t group,
                        std::size_t child) {
    // A missing group, child or label ends as null, and SetInfoLabel then writes nothing.
    if (group >= elements.size()) {
        return nullptr;
    }
    engine::Object* g = elements[group].Get();
    engine::Object* c = g ? g->Child(child) : nullptr;
    return c ? panel::ChildLabel(engine::RefBase(c), 0) : nullptr;
}

// Milestones of the level bar: a level in [from, to) fills the bar from "Level from" to "Level to".
struct Segment {
    std::int32_t from, to;
};
// The ranges rise from 0 and each starts where the one before ends. itemLevelBar relies on this:
// it tests only the upper end and takes the first match.
constexpr std::array<Segment, 9> segments{
    {{0, 25}, {25, 50}, {50, 100}, {100, 200}, {200, 300}, {300, 400}, {400, 500}, {500, 750}, {750, 1000}}};

} // namespace

// Groups follow the panel kinds of ShowKind. Group 0 (enclosure) holds queue size, animals and
// visit price; group 1 (parking) the parked cars and the parking price; group 2 (tickets) uses
// children 1 to 3 for counters, issuing time and ticket price.
void GameManager::SetInfoLabel(std::size_t group, std::size_t child, std::string text) {
    if (engine::Text* label = InfoLabel(Elements, group, child)) {
        label->text = std::move(text);
    }
}

// Any number other than 1 or 2 yields row 3, so a caller that takes a row from outside has to
// check its range first, as OnClickLockedRow does.
GameManager::UpgradeRow GameManager::Row(int row) {
    switch (row) {
    case 1:
        return {UEB1icon, UEB1title, UEB1details, UEB1upgrade, UEB1upgradeDone};
    case 2:
        return {UEB2icon, UEB2title, UEB2details, UEB2upgrade, UEB2upgradeDone};
    default:
        return {UEB3icon, UEB3title, UEB3details, UEB3upgrade, UEB3upgradeDone};
    }
}

// An icon index past the end of ElementIcons gives an empty sprite. The panels use icons 0 to 2
// for enclosures, 3 to 5 for parking and 6 to 8 for tickets, in row order.
void GameManager::SetRowTexts(int row, std::string title, std::string details, std::size_t icon) {
    UpgradeRow r = Row(row);
    panel::SetText(r.title, std::move(title));
    panel::SetText(r.details, std::move(details));
    panel::SetSprite(r.icon, icon < ElementIcons.size() ? ElementIcons[icon] : Sprite());
}

// The done mark and the buy button are shown in turn, one at a time. Reopening a row leaves its
// lock text alone; the pricing that follows sets it.
void GameManager::SetRowDone(int row, bool isDone) {
    UpgradeRow r = Row(row);
    panel::SetActive(r.done, isDone);
    panel::SetActive(r.upgrade, !isDone);
    if (isDone) {
        SetRowUnlock(row, 0);
    }
}

// Keeps the unlock level in two places: as text on the panel and in rowUnlocksAt, from which
// OnClickLockedRow explains a refused tap. Level 0 means no lock and empties the text. Row 1 has
// no lock text and is ignored.
void GameManager::SetRowUnlock(int row, std::int64_t level) {
    if (row < 2 || row > 3) {
        return;
    }
    // A done row has nothing left to unlock (the parking lot's rows are priced also when done).
    if (engine::Object* doneObject = Row(row).done.GetObject(); doneObject && doneObject->ActiveSelf()) {
        level = 0;
    }
    // ShowStepPrice multiplies in 64 bits, so a very large saved counter can ask for a level
    // beyond what a save can hold; the text then stops at the 32-bit maximum.
    level = std::clamp<std::int64_t>(level, 0, std::numeric_limits<std::int32_t>::max());
    rowUnlocksAt[static_cast<std::size_t>(row)] = level;
    panel::SetText(row == 2 ? UEB2lock : UEB3lock,
                   level > 0 ? "Unlocks at level " + std::to_string(level) : "");
}

// The note's child 0 is the picture and child 1 the text. Both are set before the note is shown
// again.
void GameManager::ShowNote(const std::string& line, const Sprite& picture) {
    if (engine::Object* note = notEnoughCoins.Get()) {
        if (engine::Object* p = note->Child(0)) {
            if (auto* image = p->GetComponent<engine::Image>()) {
                image->sprite = picture;
            }
        }
        panel::SetChildLabel(notEnoughCoins, 1, line);
        // Shown again from the start, so that a second refusal gets its full time on screen.
        note->SetActive(false);
        note->SetActive(true);
    }
}

// Explains why a greyed button does nothing. The reasons are tried in order: a level still to
// reach, then for row 1 a level that can go no higher, then the balance. The last is what remains,
// so a new reason for greying a button needs a branch before it.
void GameManager::OnClickLockedRow(std::int32_t row) {
    // The range test comes first because the row number indexes rowUnlocksAt further down.
    if (row < 1 || row > 3 || !upgradePanel.Get() || !upgradePanel->ActiveInHierarchy()) {
        return;
    }
    const engine::Button* buy = Row(row).upgrade.Get();
    if (!buy || buy->CanClick()) {
        return; // it can be pressed: its click does what it says
    }
    // A level lock is named before the price: more coins would not open such a row.
    if (const std::int64_t level = rowUnlocksAt[static_cast<std::size_t>(row)]; level > 0) {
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

// Child 1 of the button carries its label. A button set as not clickable leaves the tap to be
// explained by OnClickLockedRow.
void GameManager::SetRowPrice(int row, const std::string& label, bool clickable) {
    UpgradeRow r = Row(row);
    panel::SetChildLabel(r.upgrade, 1, label);
    panel::SetInteractable(r.upgrade, clickable);
}

std::string GameManager::Balance() const {
    return CleanBalance(GetEngine().Store().GetString(keys::profileScore, Preferences::defaultScore));
}

// Greys the button only when the balance is below the price; an equal balance still buys. Amounts
// are decimal strings and are compared through NumberFormatter, not as numbers.
void GameManager::ShowAffordablePrice(int row, const std::string& price) {
    const NumberFormatter& n = NumberFormatter::Instance();
    SetRowPrice(row, n.shortNotation(price, false), !n.isSmaller(Balance(), price));
}

// The one place in these panels where coins are taken. On false nothing has been charged and the
// note is on screen; on true the balance is already saved, so callers must write what was bought
// only after it returns true.
bool GameManager::Spend(const std::string& charge, const std::string& what, SpendKind kind) {
    const NumberFormatter& n = NumberFormatter::Instance();
    Preferences profile = Preferences::Instance();
    if (n.isSmaller(profile.Score(), charge)) {
        engine::Log::Info("Not enough coins for " + what + ": the balance " + profile.Score() +
                          " is below the price " + charge);
        ShowNote(notEnoughCoinsLine, "coin");
        return false;
    }
    // The test above guarantees a balance of at least the charge, so the difference does not go
    // below zero. An exact match leaves 0.
    profile.SetScore(n.findDiff(profile.Score(), charge));
    tally.Record(CoinSource::Purchases, charge);
    statistics.Spent(kind, charge);
    UpdateCoins();
    return true;
}

// The result is never negative as long as `def` is not, and the level bar and the price factors
// count on that. Callers choose `def`: 1 where the level multiplies a price, which 0 would make
// free, and 0 where progress is measured.
std::int32_t GameManager::ReadLevel(int item, std::int32_t def) const {
    const std::int32_t level = GetEngine().Store().GetInt(keys::Level(item), def);
    if (level < 0) {
        // Said once for the value: a panel reads a level many times, and each reader counts it as
        // a missing key (the level bar from 0, the prices and purchases from 1).
        GetEngine().Store().WarnOnce(keys::Level(item), "The saved level of item " + std::to_string(item) +
                                                            " is " + std::to_string(level) +
                                                            "; it counts as unsaved: priced and bought as "
                                                            "level 1");
        return def;
    }
    return level;
}

// The small factors of a price are multiplied as integers first (they fit: an item number and a
// level below 2^31 times a two-digit factor), then once into the big start value: the same
// product as multiplying them in one at a time, for a third of the work on every re-pricing.
std::string GameManager::EnclosureLevelPrice(std::int32_t n) const {
    // Enclosure 3 at level 10 costs the start value times 3 * 10 * 15 = 450. The first operand is
    // widened so that the whole product is worked out in 64 bits.
    const std::int64_t factor = std::int64_t{n} * ReadLevel(n, 1) * 15;
    return NumberFormatter::Instance().findmultiply(levelUpdateStartValue, std::to_string(factor));
}

// Level 10 gives a factor of 10 * 20 = 200. No item number enters, unlike an enclosure's price.
std::string GameManager::ParkingLevelPrice() const {
    const std::int64_t factor = std::int64_t{ReadLevel(items::parkingLot, 1)} * 20;
    return NumberFormatter::Instance().findmultiply(parkingUpdateStartValue, std::to_string(factor));
}

std::string GameManager::TicketLevelPrice() const {
    // Widened before multiplying: a level near the 32-bit maximum times 20 would overflow a 32-bit
    // product.
    const std::int64_t factor = std::int64_t{ReadLevel(items::ticketOffice, 1)} * 20;
    return NumberFormatter::Instance().findmultiply(ticketUpdateStartValue, std::to_string(factor));
}

// Item numbers count from 1, so item k is entry k - 1. Zero, negative and too large numbers give
// null, which callers read as no such area.
engine::Object* GameManager::AreaOf(std::int32_t k) const {
    if (k < 1 || static_cast<std::size_t>(k) > areas.size()) {
        return nullptr;
    }
    return areas[k - 1].Get();
}

// Told by what the area carries, not by its number: an area with an UpgradeSystem is an enclosure.
// Parking lot and ticket office have to be without one, or RowOneItem would take them for
// enclosures.
bool GameManager::IsEnclosureItem(std::int32_t k) const {
    engine::Object* area = AreaOf(k);
    return area && area->GetComponent<UpgradeSystem>() != nullptr;
}

// Exactly ten stage objects count as ten-stage. Any other number, or an area without stages, falls
// to the five-stage rules in CheckQueue and CheckCount.
bool GameManager::IsTenStage(std::int32_t n) const {
    engine::Object* area = AreaOf(n);
    const UpgradeSystem* stages = area ? area->GetComponent<UpgradeSystem>() : nullptr;
    return stages && stages->objects.size() == 10;
}

// Arrow 0 points at the first enclosure and 1 at the office; -1 hides them. Showing one also sends
// the camera to it.
void GameManager::ShowTutorialArrow(int y) {
    if (Tutorials* t = tutorials.Get()) {
        t->ActivateArrows(y);
    }
}

// Entry point for a tap on a park item. The special numbers are handled first, so the range check
// in the default case concerns enclosures alone.
void GameManager::OnClickitem(std::int32_t no) {
    const std::int32_t count = static_cast<std::int32_t>(itemNames.size());
    switch (no) {
    case items::parkingLot:
    case items::ticketOffice:
        // The parking and ticket panels index from the end of itemNames (size - 3 and size - 2).
        // With fewer than three names that unsigned subtraction would wrap to a huge index.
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
    default:
        // Enclosures are the entries before the parking lot's.
        if (no < 1 || no > count - 3 || static_cast<std::size_t>(no) > itemImages.size() ||
            static_cast<std::size_t>(no) > itemDetails.size()) {
            engine::Log::Warning("No upgrade panel entry for item " + std::to_string(no) +
                                 "; the tap is ignored");
            return;
        }
        // From here `no` - 1 is a valid index into the names, images and details, and
        // OpenEnclosurePanel uses it without checking again.
        OpenEnclosurePanel(no);
    }
}

// Kind 0 is an enclosure, 1 the parking lot, 2 the ticket office.
void GameManager::ShowKind(std::size_t kind) {
    // One kind at a time: a panel opened over another kind's (after a stage set hid that one
    // without closing it) shows only its own information group and is re-priced as itself.
    isAnimalsPanelOpen = kind == 0;
    isParkingPanelOpen = kind == 1;
    isTicketingPanelOpen = kind == 2;
    for (std::size_t g = 0; g < Elements.size() && g < 3; ++g) {
        panel::SetActive(Elements[g], g == kind);
    }
}

// `entry` counts from 0, while item numbers count from 1. currentItemSelected must be set before
// the call, because EnableUpgradeBar finds the area through it.
void GameManager::OpenUpgradePanel(std::size_t entry) {
    panel::SetText(itemName, entry < itemNames.size() ? itemNames[entry] : std::string());
    panel::SetSprite(itemImage, entry < itemImages.size() ? itemImages[entry] : Sprite(), true);
    panel::SetText(itemDetail, entry < itemDetails.size() ? itemDetails[entry] : std::string());
    isPanelOpen = true;
    panel::SetActive(upgradePanel, true);
    EnableUpgradeBar();
}

void GameManager::OpenEnclosurePanel(std::int32_t n) {
    // Hidden before the tutorial is closed below: at the end of tutorial 2, Tutorials::OnClose
    // flies the camera to arrow 0 again if it is still showing.
    ShowTutorialArrow(-1);
    if (Tutorials* t = tutorials.Get()) {
        t->FollowedLastLine(2); // "Now tap the enclosure under the arrow": done
    }
    // Comes after tutorial 2 has been closed, since Tutorials makes a new tutorial wait while
    // another one's lines are on screen.
    ShowTutorialOnce(TutorialFlag::FirstEnclosurePanel, 3);
    SavedProgress progress = SavedProgress::Current();

    panel::SetActive(camBtn, true);
    // Set before the row methods below, which take no argument and read the enclosure from here.
    currentItemSelected = n;
    ShowKind(0);
    // Gives an enclosure without a saved visit price its first one: start value times item number
    // times level, so three times the start value for enclosure 3 at level 1.
    if (!progress.HasVisitAmount(n)) {
        const NumberFormatter& f = NumberFormatter::Instance();
        progress.SetVisitAmount(n, f.findmultiply(f.findmultiply(animalStartValue, std::to_string(n)),
                                                  std::to_string(ReadLevel(n, 1))));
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

// Needs at least three entries in itemNames, which OnClickitem checks before calling.
void GameManager::OpenParkingPanel() {
    const std::size_t entry = itemNames.size() - 3;
    panel::SetActive(camBtn, false);
    // Two numbers are in play: the panel item selects the area, while items::parkingLot is the key
    // its level is saved under. RowOneItem turns the first into the second.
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

// Works like the parking panel with the last entry but one. The rows are filled in before
// OpenUpgradePanel makes the panel visible.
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
    // Prices the row even when it is done. That does no harm to the display: its button is hidden
    // and SetRowUnlock keeps the lock text empty.
    CheckLevelOfUEB2Ticket();
    SetRowTexts(3, "Add More Entrance", "Increase the Number of Counters by 1", 8);
    CheckTicketCount();
    UpdateTicketQueueText();
    CheckLevelOfUEB3Ticket();

    // The ticket office's level bar was drawn above.
    OpenUpgradePanel(entry);
}

// An enclosure's item number is also its level key, so the selected item can be passed as it is;
// the parking and ticket versions have to name their level item.
void GameManager::CalculateAmountOfUpdate() {
    ShowRowOnePrice(currentItemSelected);
}

void GameManager::CalculateAmountOfUpdateParking() {
    ShowRowOnePrice(items::parkingLot);
}

void GameManager::CalculateAmountOfUpdateTicket() {
    ShowRowOnePrice(items::ticketOffice);
}

// Works out the price the rule gives (for enclosure 3 at level 10, 30 times the start value) and
// hands it to VisitAmount together with the item.
void GameManager::UpdateAnimalPriceText() {
    const std::int32_t n = currentItemSelected;
    const NumberFormatter& f = NumberFormatter::Instance();
    const std::string rule =
        f.findmultiply(f.findmultiply(animalStartValue, std::to_string(n)), std::to_string(ReadLevel(n, 1)));
    SetInfoLabel(0, 2, SavedProgress::Current().VisitAmount(n, rule));
}

// The rule here is start value times level, with no item number; the amount is shortened for the
// label.
void GameManager::UpdateParkingTicketPriceText() {
    const NumberFormatter& f = NumberFormatter::Instance();
    const std::string rule =
        f.findmultiply(parkingStartValue, std::to_string(ReadLevel(items::parkingLot, 1)));
    SetInfoLabel(1, 1, f.shortNotation(SavedProgress::Current().ParkingAmount(rule), false));
}

void GameManager::UpdateTicketPriceText() {
    const NumberFormatter& f = NumberFormatter::Instance();
    const std::string rule =
        f.findmultiply(ticketStartValue, std::to_string(ReadLevel(items::ticketOffice, 1)));
    SetInfoLabel(2, 3, f.shortNotation(SavedProgress::Current().TicketAmount(rule), false));
}

// Turns the selected panel item into the item whose level row 1 sells. 0 means that row 1 sells
// nothing for it, and BuyOneItemLevel refuses that value.
int GameManager::RowOneItem(std::int32_t k) const {
    return IsEnclosureItem(k)        ? k
           : k == TicketPanelItem()  ? items::ticketOffice
           : k == ParkingPanelItem() ? items::parkingLot
                                     : 0;
}

// Buys one level and refreshes whatever depends on it. `item` must be RowOneItem of the current
// selection: equal to the selection it means an enclosure, and anything that is neither that nor
// the ticket office is treated as the parking lot. `stageReached` is written only for an
// enclosure, so the caller sets its starting value.
bool GameManager::BuyOneItemLevel(int item, bool flyToStage, bool* stageReached) {
    const std::int32_t k = currentItemSelected;
    const NumberFormatter& f = NumberFormatter::Instance();
    SavedProgress progress = SavedProgress::Current();
    if (item == 0) {
        return false;
    }
    const std::int32_t level = ReadLevel(item, 1);
    // Refused before any coins are taken, because adding 1 to the largest 32-bit level would
    // overflow.
    if (level == std::numeric_limits<std::int32_t>::max()) {
        engine::Log::Warning("Item " + std::to_string(item) + " is at the highest level a save can hold");
        return false;
    }
    const std::int32_t next = level + 1;

    if (item == k) { // an enclosure
        // The price is read from the level still saved, so it is the one for leaving the current
        // level. Saving the new level first would charge for the step after.
        if (!Spend(EnclosureLevelPrice(k), "the next level of enclosure " + std::to_string(k),
                   SpendKind::Levels)) {
            return false;
        }
        progress.SetItemLevel(k, next);
        progress.SetVisitAmount(
            k, f.findmultiply(f.findmultiply(animalStartValue, std::to_string(k)), std::to_string(next)));
        // Redrawn after the save, since the bar reads the level from the store.
        itemLevelBar(k);
        if (auto* stages = AreaOf(k)->GetComponent<UpgradeSystem>()) {
            stages->LevelUpdated(flyToStage);
            // Reports whether the new level is itself a stage threshold. The first entry of the
            // list is left out of the search.
            if (stageReached) {
                *stageReached =
                    std::find(UpgradeSystem::thresholds.begin() + 1, UpgradeSystem::thresholds.end(), next) !=
                    UpgradeSystem::thresholds.end();
            }
        }
        CalculateAmountOfUpdate();
        UpdateAnimalPriceText();
        // The level just bought may have opened the next queue place or animal, so rows 2 and 3
        // are checked again.
        CheckQueue();
        CheckCount();
    } else if (item == items::ticketOffice) {
        if (!Spend(TicketLevelPrice(), "the next level of the ticket office", SpendKind::Levels)) {
            return false;
        }
        progress.SetItemLevel(item, next);
        progress.SetTicketAmount(f.findmultiply(ticketStartValue, std::to_string(next)));
        itemLevelBar(items::ticketOffice);
        // The ticket rows unlock by this level too, and are checked again now that it is saved.
        CheckTicketCount();
        CheckTicketTime();
        UpdateTicketPriceText();
        CalculateAmountOfUpdateTicket();
    } else {
        if (!Spend(ParkingLevelPrice(), "the next level of the parking lot", SpendKind::Levels)) {
            return false;
        }
        progress.SetItemLevel(item, next);
        progress.SetParkingAmount(f.findmultiply(parkingStartValue, std::to_string(next)));
        itemLevelBar(items::parkingLot);
        if (engine::Object* area = AreaOf(k)) {
            if (auto* stages = area->GetComponent<EliteUpdateSystem>()) {
                // The level key is passed outright; the stage set then shows the model for the
                // level saved above.
                stages->LevelUpdated(keys::Level(items::parkingLot));
            }
        }
        // The capacity after the slash depends on the new level: going from 24 to 25 changes it
        // from 10 to 15.
        UpdateParkingVehicleCount();
        UpdateParkingTicketPriceText();
        CalculateAmountOfUpdateParking();
        CheckLevelParking();
    }
    return true;
}

// Returns a fraction, not a percentage: 5 of 25 gives 0.2, the scale SetFillAmount is given.
float GameManager::GetPercentage(float value, float maxValue) const {
    return value / maxValue;
}

void GameManager::itemLevelBar(std::int32_t no) {
    // The item's own level, as its prices count it (a never-bought item is at level 1).
    panel::SetText(itemLevelText, "Level " + std::to_string(ReadLevel(no, 1)));
    const std::int32_t level = ReadLevel(no, 0);
    for (const Segment& s : segments) {
        // The first range whose end lies above the level is the right one. Level 30 falls in 25 to
        // 50 and fills (30 - 25) / (50 - 25) = 0.2; level 25 itself starts that range at 0.
        if (level < s.to) {
            panel::SetText(lastLevelText, "Level " + std::to_string(s.from));
            panel::SetText(NextLevelText, "Level " + std::to_string(s.to));
            if (engine::Image* fill = UpgradeLevelFillImage.Get()) {
                fill->SetFillAmount(
                    GetPercentage(static_cast<float>(level - s.from), static_cast<float>(s.to - s.from)));
            }
            return;
        }
    }
    // From level 1000 on the bar stays as it was.
}

// Opens row 1 and its bar first and only then updates the area's stages. The order matters: an
// EliteUpdateSystem may close row 1 again, for example at level 200 with five or more models, and
// reopening afterwards would undo that.
void GameManager::EnableUpgradeBar() {
    if (engine::Image* fill = UpgradeLevelFillImage.Get()) {
        if (engine::Object* bar = fill->GetObject()->Parent()) {
            bar->SetActive(true);
        }
    }
    SetRowDone(1, false);

    engine::Object* area = AreaOf(currentItemSelected);
    if (!area) {
        return;
    }
    if (auto* stages = area->GetComponent<UpgradeSystem>()) {
        // False asks for no flight to the stage: opening a panel is not a purchase.
        stages->LevelUpdated(false);
    } else if (auto* elite = area->GetComponent<EliteUpdateSystem>()) {
        const std::int32_t k = currentItemSelected;
        elite->LevelUpdated(k == ParkingPanelItem()  ? keys::Level(items::parkingLot)
                            : k == TicketPanelItem() ? keys::Level(items::ticketOffice)
                                                     : std::to_string(k));
        if (k == 26 && !areas.empty()) {
            if (engine::Object* last = areas.back().Get()) {
                if (auto* lastStages = last->GetComponent<EliteUpdateSystem>()) {
                    lastStages->LevelUpdated(std::to_string(areas.size() - 1));
                }
            }
        }
    }
}

// Hides the whole bar, the parent of the fill image, and marks row 1 done. EnableUpgradeBar
// reverses both the next time a panel opens.
void GameManager::DisableUpgradeBar() {
    if (engine::Image* fill = UpgradeLevelFillImage.Get()) {
        if (engine::Object* bar = fill->GetObject()->Parent()) {
            bar->SetActive(false);
        }
    }
    SetRowDone(1, true);
}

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
    for (std::size_t i = 0; i < Elements.size() && i < 3; ++i) {
        panel::SetActive(Elements[i], false);
    }
    panel::SetText(itemName, "");
    panel::SetText(itemDetail, "");
    panel::SetSprite(itemImage, "");
    // Clears the texts and icons of each row, so that nothing of this item is left when the panel
    // opens for another.
    for (int row = 1; row <= 3; ++row) {
        UpgradeRow r = Row(row);
        panel::SetText(r.title, "");
        panel::SetText(r.details, "");
        panel::SetChildLabel(r.upgrade, 1, "");
        panel::SetSprite(r.icon, "");
    }
    panel::SetText(itemLevelText, "");
    // Also resets the stored unlock levels that OnClickLockedRow reads, not just the texts.
    SetRowUnlock(2, 0);
    SetRowUnlock(3, 0);
    isPanelOpen = false;
    panel::SetActive(upgradePanel, false);
    isAnimalsPanelOpen = false;
    isParkingPanelOpen = false;
    isTicketingPanelOpen = false;
    // Decided at the top, while isAnimalsPanelOpen still told which kind was open; worked out here
    // it would be false, as the flag has just been cleared.
    if (toTheOffice) {
        ShowTutorialArrow(1);
    }
}

} // namespace parkhaven
