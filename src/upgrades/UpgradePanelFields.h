// The upgrade panel's widgets that the scene fills (upgrades/UpgradePanelView shows on them).
#pragma once

#include "engine/scene/Ref.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Button;
class Image;
class Object;
class Text;
} // namespace engine

namespace parkhaven {

// The panel's widgets, filled by the scene: the panel, the item's name, picture, details and own
// level, the level bar's fill and its two ends, an information group per kind (enclosure,
// parking lot, ticket office: its children's child 0 carry the texts), the three rows' icon,
// title, details, buy button (its child 1 the price) and done object, rows 2 and 3's lock lines,
// the rows' icons, and the note of a refused purchase (child 0 its picture, child 1 its line).
struct UpgradePanelFields {
    engine::Ref<engine::Object> upgradePanel;
    engine::Ref<engine::Text> itemName;
    std::vector<std::string> itemNames;
    engine::Ref<engine::Image> UpgradeLevelFillImage;
    engine::Ref<engine::Text> lastLevelText, NextLevelText;
    engine::Ref<engine::Text> itemLevelText; // over the level bar (shown also when the bar is not)
    engine::Ref<engine::Image> itemImage;
    std::vector<std::string> itemImages;
    engine::Ref<engine::Text> itemDetail;
    std::vector<std::string> itemDetails;
    std::vector<engine::Ref<engine::Object>> Elements;
    engine::Ref<engine::Image> UEB1icon, UEB2icon, UEB3icon;
    engine::Ref<engine::Text> UEB1title, UEB2title, UEB3title;
    engine::Ref<engine::Text> UEB1details, UEB2details, UEB3details;
    engine::Ref<engine::Button> UEB1upgrade, UEB2upgrade, UEB3upgrade;
    engine::Ref<engine::Button> UEB1upgradeDone, UEB2upgradeDone, UEB3upgradeDone;
    // Rows 2 and 3: what unlocks a row the item's level does not allow yet ("Unlocks at level 40"),
    // empty while the row can be bought or is done.
    engine::Ref<engine::Text> UEB2lock, UEB3lock;
    std::vector<std::string> ElementIcons;
    engine::Ref<engine::Object> notEnoughCoins;
    std::array<std::int64_t, 4> rowUnlocksAt{}; // by row number: the level on its lock line, 0 none
};

// The five widgets of row 1, 2 or 3.
struct UpgradeRowRefs {
    engine::Ref<engine::Image>& icon;
    engine::Ref<engine::Text>& title;
    engine::Ref<engine::Text>& details;
    engine::Ref<engine::Button>& upgrade;
    engine::Ref<engine::Button>& done;
};

} // namespace parkhaven
