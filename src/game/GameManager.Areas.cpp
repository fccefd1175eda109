// The islands: showing the open ones, offering the next at its price, buying it, and the ticket
// office's variants.
#include "game/GameManager.h"
#include "camera/LookAtObjects.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Shape.h"
#include "engine/scene/Scene.h"
#include "engine/services/Analytics.h"
#include "engine/store/KeyValueStore.h"
#include "numbers/NumberFormatter.h"
#include "profile/Preferences.h"
#include "profile/SavedKeys.h"
#include "ui/DisableOther.h"
#include "ui/PanelWidgets.h"

#include <algorithm>

namespace parkhaven {

void GameManager::FlyCameraTo(engine::Object* target) {
    // The main camera's fly-to (another camera, such as the follow camera, may be found first).
    auto* focus = GetScene().FindObjectOfType<LookAtObjects>();
    if (focus && target) {
        focus->obj = target;
        focus->SetEnabled(true);
    }
}

void GameManager::ShowStage(engine::Object* stage) {
    if (!stage) {
        return;
    }
    stage->SetActive(true);
    // Also when the stage showed already: the model it replaces stays hidden.
    if (auto* other = stage->GetComponent<DisableOther>()) {
        other->HideObject();
    }
}

std::int32_t GameManager::IslandCount() const {
    return static_cast<std::int32_t>(
        std::min({park.islands.size(), areas.size(), animals.size(), buyIsland.size()}));
}

std::int32_t GameManager::OpenIslands() const {
    const std::int32_t stored = Preferences::Instance().UnlockLevel();
    const std::int32_t most = IslandCount();
    if (most <= 0) {
        return 0;
    }
    const std::int32_t open = std::clamp(stored, 1, most);
    if (open != stored) {
        GetEngine().Store().WarnOnce(
            keys::profileLevelUnlock,
            "The save opens " + std::to_string(stored) + " islands" +
                (open < stored ? " but the park has " + std::to_string(most) + "; the others stay closed"
                               : "; it counts as 1"));
    }
    return open;
}

std::string GameManager::NextAreaPrice() {
    SavedProgress progress = SavedProgress::Current();
    const Prices prices = Pricing();
    const std::string first = prices.IslandPrice(1);
    if (!progress.HasLastAreaCost()) {
        progress.SetLastAreaCost(first);
    }
    const std::string price = progress.LastAreaCost(first);
    // Only a price the game asks for one of its islands (the table's prices, in the order they
    // are bought).
    if (prices.IslandPriceIndex(price, IslandCount()) > 0) {
        return price;
    }
    // Anything else (not a number, 0, a price of no island) is the price that the open islands
    // call for, saved again.
    const std::string rule = prices.IslandPrice(std::max(OpenIslands(), 1));
    engine::Log::Warning("The saved price of the next island \"" + keys::LastAreaCost() + "\" (" +
                         engine::Describe(price) + ") is not one the game asks: it is " + rule + " again");
    progress.SetLastAreaCost(rule);
    return rule;
}

void GameManager::UpdateArea() {
    const std::int32_t n = OpenIslands();
    const NumberFormatter& f = NumberFormatter::Instance();
    // Every open island offers the next at the same price: read it and the balance once.
    const bool offers = n > 0 && buyIsland.size() > 1;
    const std::string price = offers ? NextAreaPrice() : std::string();
    const std::string priceLabel = offers ? f.shortNotation(price, false) : std::string();
    const bool affordable = offers && !f.isSmaller(Balance(), price);
    for (std::int32_t k = 0; k < n; ++k) {
        panel::SetActive(areas[k], true);
        panel::SetActive(animals[k], true);

        if (static_cast<std::size_t>(k) + 1 < buyIsland.size()) {
            const ButtonRef& offered = buyIsland[k + 1];
            if (engine::Object* b = offered.GetObject()) {
                if (engine::Object* parent = b->Parent()) {
                    if (engine::Object* back = parent->Child(0)) {
                        if (auto* image = back->GetComponent<engine::Image>()) {
                            image->color = {1.0f, 1.0f, 1.0f, 1.0f};
                        }
                    }
                }
                if (engine::Object* priceObject = b->Child(0)) {
                    priceObject->SetActive(true);
                }
                panel::SetChildLabel(offered, 0, priceLabel);
                panel::SetInteractable(offered, affordable);
            }
        }

        if (engine::Button* bought = buyIsland[k].Get()) {
            if (auto* image = bought->GetObject()->GetComponent<engine::Image>()) {
                image->sprite = done;
                image->SetNativeSize();
            }
            bought->RemoveAllListeners();
            bought->interactable = true;
            if (engine::Object* priceObject = bought->GetObject()->Child(0)) {
                priceObject->SetActive(false);
            }
        }

        if (moveCameraToArea && k == n - 1) {
            if (engine::Object* group = animals[k].Get()) {
                FlyCameraTo(group->Child(0));
            }
            // The office panel closes with its flags, as its close button would.
            OnCloseOfficePanel();
            moveCameraToArea = false;
        }
    }
    for (std::size_t i = 0; i < shops.size() && i < park.shopsOpenAt.size(); ++i) {
        if (park.shopsOpenAt[i] > 0 && n >= park.shopsOpenAt[i]) {
            panel::SetActive(shops[i], true);
        }
    }
}

void GameManager::OnClickBuyIsland() {
    const std::int32_t open = OpenIslands();
    if (open >= IslandCount()) {
        engine::Log::Info("Every island is bought already");
        return;
    }
    const NumberFormatter& f = NumberFormatter::Instance();
    const std::string price = NextAreaPrice();
    if (f.isSmaller(Preferences::Instance().Score(), price)) {
        engine::Log::Info("Not enough coins for island " + std::to_string(open) + ": the balance " +
                          Preferences::Instance().Score() + " is below the price " + price);
        return;
    }
    Preferences profile = Preferences::Instance();
    profile.SetUnlockLevel(open + 1);
    moveCameraToArea = true;
    islandBoughtInOffice = isOfficePanelOpen; // its closing, under way, is a break
    profile = Preferences::Instance();
    profile.SetScore(f.findDiff(profile.Score(), price));
    tally.Record(CoinSource::Purchases, price);
    statistics.Spent(SpendKind::Islands, price);
    UpdateCoins();
    // The next island's price follows the one just paid in the table's order (past the last
    // island bought, the price the open islands call for).
    const Prices prices = Pricing();
    const std::int32_t paid = prices.IslandPriceIndex(price, IslandCount());
    std::string next = prices.IslandPrice(paid + 1);
    if (paid == 0 || next.empty()) {
        next = prices.IslandPrice(OpenIslands());
    }
    SavedProgress::Current().SetLastAreaCost(next);
    UpdateArea();
    GetEngine().GetAnalytics().LogEvent(
        "unlocked_unit", {{"fb_description", "Area Unlocked : " + std::to_string(OpenIslands())}},
        GetEngine().Time().Time());
}

void GameManager::UpdateEliteArea(std::int32_t no) {
    for (std::int32_t i = 0; i < 3; ++i) {
        if (static_cast<std::size_t>(i) < offices.size()) {
            panel::SetActive(offices[i], i == no);
        }
        if (static_cast<std::size_t>(i) < entrances.size()) {
            panel::SetActive(entrances[i], i == no);
        }
    }
}

} // namespace parkhaven
