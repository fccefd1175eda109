// Row 1's bulk switch: x1, x10, x100 or Max levels a buy. A bulk buy is exactly that many single
// purchases in one frame, each priced, charged, stored and staged as the buy button's single
// purchase is; a stage reached on the way flies the camera once, after the last level.
#include "game/GameManager.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "game/GameSystems.h"
#include "numbers/NumberFormatter.h"
#include "profile/SavedKeys.h"
#include "ui/PanelWidgets.h"
#include "upgrades/EliteUpdateSystem.h"
#include "upgrades/UpgradeSystem.h"

#include <algorithm>
#include <array>
#include <limits>

namespace parkhaven {

namespace {

constexpr std::int32_t modeCount = 4;

} // namespace

GameManager::BulkBuy GameManager::BulkBuyMode() const {
    const std::int32_t mode = Store().GetInt(keys::BulkBuy(), 0);
    if (mode < 0 || mode >= modeCount) {
        return BulkBuy::One;
    }
    return static_cast<BulkBuy>(mode);
}

void GameManager::OnSelectBulkBuy(std::int32_t mode) {
    if (mode < 0 || mode >= modeCount) {
        engine::Log::Warning("There is no bulk setting " + std::to_string(mode) +
                             "; row 1 keeps its setting");
        return;
    }
    Store().SetInt(keys::BulkBuy(), mode);
    if (const int item = RowOneItem(currentItemSelected);
        item != 0 && upgradePanel.Get() && upgradePanel->ActiveSelf()) {
        ShowRowOnePrice(item);
    } else {
        ShowBulkBuyChoice();
    }
}

void GameManager::ShowBulkBuyChoice() {
    const auto chosen = static_cast<std::size_t>(BulkBuyMode());
    for (std::size_t i = 0; i < bulkBuyButtons.size(); ++i) {
        if (engine::Button* button = bulkBuyButtons[i].Get()) {
            if (auto* back = button->GetObject()->GetComponent<engine::Image>()) {
                back->color = i == chosen ? bulkBuyChosenColour : bulkBuyOtherColour;
            }
        }
    }
}

PurchaseQuote GameManager::QuoteRowOne(int item) const {
    std::int64_t lastLevel = -1; // the level at which the item shows its last stage; -1 none
    if (item == items::parkingLot) {
        engine::Object* area = AreaOf(ParkingPanelItem());
        if (auto* stages = area ? area->GetComponent<EliteUpdateSystem>() : nullptr;
            stages && area->ChildCount() > 4) {
            lastLevel = 200;
        }
    } else if (item != items::ticketOffice) {
        engine::Object* area = AreaOf(item);
        if (auto* stages = area ? area->GetComponent<UpgradeSystem>() : nullptr;
            stages && !stages->objects.empty()) {
            const std::size_t last = std::min(stages->objects.size(), UpgradeSystem::thresholds.size()) - 1;
            lastLevel = UpgradeSystem::thresholds[last];
        }
    }
    return Sys().purchases.QuoteLevels(item, BulkBuyMode(), lastLevel, maxLevelsPerBuy);
}

void GameManager::ShowRowOnePrice(int item) {
    ShowBulkBuyChoice();
    if (BulkBuyMode() == BulkBuy::One) {
        // The single purchase's own pricing, as the row always had it.
        panel::SetChildLabel(UEB1upgrade, 2, "");
        const std::string price = LevelPrice(item);
        if (ReadLevel(item, 1) == std::numeric_limits<std::int32_t>::max()) {
            // No level above the largest a save holds: the button closes, as at any limit.
            SetRowPrice(1, NumberFormatter::Instance().shortNotation(price, false), false);
        } else {
            ShowAffordablePrice(1, price);
        }
        return;
    }
    const Purchases::Quote quote = QuoteRowOne(item);
    panel::SetChildLabel(UEB1upgrade, 2, "x" + std::to_string(std::max<std::int64_t>(quote.count, 1)));
    SetRowPrice(1, NumberFormatter::Instance().shortNotation(quote.total, false), quote.affordable);
}

void GameManager::OnClickUpdateItemLevel() {
    const int item = RowOneItem(currentItemSelected);
    if (item == 0) {
        return;
    }
    if (BulkBuyMode() == BulkBuy::One) {
        BuyOneItemLevel(item, true, nullptr);
        return;
    }
    const Purchases::Quote quote = QuoteRowOne(item);
    if (!quote.affordable) {
        engine::Log::Info("Not enough coins for " + std::to_string(std::max<std::int64_t>(quote.count, 1)) +
                          " levels of item " + std::to_string(item) + ": the balance " + Balance() +
                          " is below the price " + quote.total);
        return;
    }
    bool anyStage = false;
    for (std::int64_t i = 0; i < quote.count; ++i) {
        bool stage = false;
        if (!BuyOneItemLevel(item, false, &stage)) {
            break;
        }
        anyStage = anyStage || stage;
    }
    if (anyStage) {
        if (auto* stages = AreaOf(item)->GetComponent<UpgradeSystem>()) {
            stages->LookAtObj();
        }
    }
}

} // namespace parkhaven
