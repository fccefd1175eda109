// The item upgrade panel's presenter: what the panel shows of an item (its name, picture and
// details, its level bar, its information group), its three rows (texts, prices, done, the level
// that unlocks them) and the note of a refused purchase. It decides nothing: the controller's
// handlers tell it what to show.
#pragma once

#include "upgrades/UpgradePanelFields.h" // the widgets, and the headers and engine classes they name

#include <cstddef>

namespace parkhaven {

class UpgradePanelView {
public:
    explicit UpgradePanelView(UpgradePanelFields& panel) : fields(&panel) {}

    // The five widgets of row 1, 2 or 3 (any other number: row 3).
    using Row = UpgradeRowRefs;
    Row RowOf(int row) const;

    // Entry `entry`'s name, picture and details.
    void ShowEntry(std::size_t entry) const;
    // Shows information group `kind` (0 enclosure, 1 parking lot, 2 ticket office) alone.
    void ShowKind(std::size_t kind) const;
    // The text of information group `group`, child `child`.
    void SetInfoLabel(std::size_t group, std::size_t child, std::string text) const;
    void SetRowTexts(int row, std::string title, std::string details, std::size_t icon) const;
    // Shows the row's done object instead of its buy button, or the other way round.
    void SetRowDone(int row, bool isDone) const;
    // The row's price label (the text on child 1 of its buy button) and whether it can be clicked.
    void SetRowPrice(int row, const std::string& label, bool clickable) const;
    // The row's price label from `price`, clickable when `balance` covers it.
    void ShowAffordablePrice(int row, const std::string& price, const std::string& balance) const;
    // Row 2 or 3: the level that unlocks it, on its lock line; 0 for none (on sale, or done).
    void SetRowUnlock(int row, std::int64_t level) const;
    // The level on row `row`'s lock line, 0 for none.
    std::int64_t RowUnlocksAt(int row) const;
    // The item's level bar: its own level (`ownLevel`, as its prices count it) over the bar, and
    // the bar filled from the milestone below `level` to the one above it (from level 1000 on it
    // stays as it was).
    void ShowLevel(std::int32_t ownLevel, std::int32_t level) const;
    // Shows the level bar with row 1 on sale, or hides it with row 1 done.
    void ShowLevelBar(bool shown) const;
    // The note of a refused purchase with this line and picture, shown again from its start.
    void ShowNote(const std::string& line, const std::string& picture) const;
    // Empties the panel's texts, pictures and lock lines and hides its groups (the panel itself
    // stays as it is).
    void Clear() const;

private:
    UpgradePanelFields* fields;
};

} // namespace parkhaven
