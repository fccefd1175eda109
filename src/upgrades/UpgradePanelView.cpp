/*
 * Writes an item's data into the upgrade panel's widgets, which it reaches through one pointer to
 * the fields the scene fills. Rows are addressed by number and resolved through RowOf, so the row
 * setters share one path to their widgets. What is shown lives in the widgets themselves, but the
 * level on a lock line is also stored in rowUnlocksAt, where RowUnlocksAt reads it back. A row's
 * done state has to be set before its unlock level, because SetRowUnlock looks at whether the done
 * object is active.
 */
#include "upgrades/UpgradePanelView.h"

#include "engine/scene/Object.h"
#include "engine/ui/Widgets.h"
#include "numbers/NumberFormatter.h"
#include "ui/PanelWidgets.h"

#include <algorithm>
#include <limits>

namespace parkhaven {

namespace {

// Milestones of the level bar: a level in [from, to) fills the bar from "Level from" to "Level to".
struct Segment {
    std::int32_t from, to;
};
// Sorted and without gaps, so the first segment whose `to` lies above the level is the right one.
// The boundaries equal UpgradeSystem::thresholds; changing only one of the two would let the bar
// fill up at a level where no stage appears.
constexpr std::array<Segment, 9> segments{
    {{0, 25}, {25, 50}, {50, 100}, {100, 200}, {200, 300}, {300, 400}, {400, 500}, {500, 750}, {750, 1000}}};

} // namespace

// The result holds references into the fields, not copies, so it must not outlive them.
UpgradePanelView::Row UpgradePanelView::RowOf(int row) const {
    UpgradePanelFields& f = *fields;
    switch (row) {
    case 1:
        return {f.UEB1icon, f.UEB1title, f.UEB1details, f.UEB1upgrade, f.UEB1upgradeDone};
    case 2:
        return {f.UEB2icon, f.UEB2title, f.UEB2details, f.UEB2upgrade, f.UEB2upgradeDone};
    default:
        return {f.UEB3icon, f.UEB3title, f.UEB3details, f.UEB3upgrade, f.UEB3upgradeDone};
    }
}

void UpgradePanelView::ShowEntry(std::size_t entry) const {
    const UpgradePanelFields& f = *fields;
    // Each list is checked on its own: an entry beyond its end blanks that widget instead of
    // keeping the previous item's content.
    panel::SetText(f.itemName, entry < f.itemNames.size() ? f.itemNames[entry] : std::string());
    panel::SetSprite(f.itemImage, entry < f.itemImages.size() ? f.itemImages[entry] : std::string(), true);
    panel::SetText(f.itemDetail, entry < f.itemDetails.size() ? f.itemDetails[entry] : std::string());
}

void UpgradePanelView::ShowKind(std::size_t kind) const {
    for (std::size_t g = 0; g < fields->Elements.size() && g < 3; ++g) {
        // A `kind` of 3 or more matches no group and so hides all three.
        panel::SetActive(fields->Elements[g], g == kind);
    }
}

void UpgradePanelView::SetInfoLabel(std::size_t group, std::size_t child, std::string text) const {
    if (group >= fields->Elements.size()) {
        return;
    }
    engine::Object* g = fields->Elements[group].Get();
    engine::Object* c = g ? g->Child(child) : nullptr;
    if (engine::Text* label = c ? panel::ChildLabel(engine::RefBase(c), 0) : nullptr) {
        label->text = std::move(text);
    }
}

void UpgradePanelView::SetRowTexts(int row, std::string title, std::string details, std::size_t icon) const {
    const Row r = RowOf(row);
    panel::SetText(r.title, std::move(title));
    panel::SetText(r.details, std::move(details));
    panel::SetSprite(r.icon, icon < fields->ElementIcons.size() ? fields->ElementIcons[icon] : std::string());
}

void UpgradePanelView::SetRowDone(int row, bool isDone) const {
    const Row r = RowOf(row);
    panel::SetActive(r.done, isDone);
    panel::SetActive(r.upgrade, !isDone);
    // Completing a row clears its lock line. Putting it back on sale does not restore the level,
    // so that has to be set again afterwards.
    if (isDone) {
        SetRowUnlock(row, 0);
    }
}

void UpgradePanelView::SetRowPrice(int row, const std::string& label, bool clickable) const {
    const Row r = RowOf(row);
    panel::SetChildLabel(r.upgrade, 1, label);
    panel::SetInteractable(r.upgrade, clickable);
}

void UpgradePanelView::ShowAffordablePrice(int row, const std::string& price,
                                           const std::string& balance) const {
    const NumberFormatter& n = NumberFormatter::Instance();
    // The balance is compared with the full price, not with the shortened text on the button.
    SetRowPrice(row, n.shortNotation(price, false), !n.isSmaller(balance, price));
}

void UpgradePanelView::SetRowUnlock(int row, std::int64_t level) const {
    // Row 1 has no lock line; the check also keeps `row` a valid index into rowUnlocksAt.
    if (row < 2 || row > 3) {
        return;
    }
    // A done row has nothing left to unlock (the parking lot's rows are priced also when done).
    if (engine::Object* doneObject = RowOf(row).done.GetObject(); doneObject && doneObject->ActiveSelf()) {
        level = 0;
    }
    // A negative level becomes 0, which empties the line; a huge one stops at 2147483647.
    level = std::clamp<std::int64_t>(level, 0, std::numeric_limits<std::int32_t>::max());
    fields->rowUnlocksAt[static_cast<std::size_t>(row)] = level;
    panel::SetText(row == 2 ? fields->UEB2lock : fields->UEB3lock,
                   level > 0 ? "Unlocks at level " + std::to_string(level) : "");
}

std::int64_t UpgradePanelView::RowUnlocksAt(int row) const {
    return row >= 1 && row <= 3 ? fields->rowUnlocksAt[static_cast<std::size_t>(row)] : 0;
}

void UpgradePanelView::ShowLevel(std::int32_t ownLevel, std::int32_t level) const {
    const UpgradePanelFields& f = *fields;
    panel::SetText(f.itemLevelText, "Level " + std::to_string(ownLevel));
    for (const Segment& s : segments) {
        // Level 60 is not below 25 or 50, so it lands in 50 to 100 and fills (60 - 50) / 50 = 0.2.
        // Level 50 lands there too, with the bar empty.
        if (level < s.to) {
            panel::SetText(f.lastLevelText, "Level " + std::to_string(s.from));
            panel::SetText(f.NextLevelText, "Level " + std::to_string(s.to));
            if (engine::Image* fill = f.UpgradeLevelFillImage.Get()) {
                fill->SetFillAmount(static_cast<float>(level - s.from) / static_cast<float>(s.to - s.from));
            }
            return;
        }
    }
}

void UpgradePanelView::ShowLevelBar(bool shown) const {
    if (engine::Image* fill = fields->UpgradeLevelFillImage.Get()) {
        // The bar is the fill image's parent object, so hiding it takes the fill along.
        if (engine::Object* bar = fill->GetObject()->Parent()) {
            bar->SetActive(shown);
        }
    }
    // Done even without a fill image, so row 1 follows `shown` either way.
    SetRowDone(1, !shown);
}

void UpgradePanelView::ShowNote(const std::string& line, const std::string& picture) const {
    if (engine::Object* note = fields->notEnoughCoins.Get()) {
        if (engine::Object* p = note->Child(0)) {
            if (auto* image = p->GetComponent<engine::Image>()) {
                image->sprite = picture;
            }
        }
        panel::SetChildLabel(fields->notEnoughCoins, 1, line);
        // Shown again from the start, so that a second refusal gets its full time on screen.
        note->SetActive(false);
        note->SetActive(true);
    }
}

void UpgradePanelView::Clear() const {
    const UpgradePanelFields& f = *fields;
    for (std::size_t i = 0; i < f.Elements.size() && i < 3; ++i) {
        panel::SetActive(f.Elements[i], false);
    }
    panel::SetText(f.itemName, "");
    panel::SetText(f.itemDetail, "");
    panel::SetSprite(f.itemImage, "");
    for (int row = 1; row <= 3; ++row) {
        const Row r = RowOf(row);
        panel::SetText(r.title, "");
        panel::SetText(r.details, "");
        panel::SetChildLabel(r.upgrade, 1, "");
        panel::SetSprite(r.icon, "");
    }
    panel::SetText(f.itemLevelText, "");
    // Resets the stored level together with the line, so RowUnlocksAt reports 0 after clearing.
    SetRowUnlock(2, 0);
    SetRowUnlock(3, 0);
}

} // namespace parkhaven
