// The islands' handlers (islands/Islands): showing the open ones, offering the next at its price,
// buying it, and the ticket office's variants.
#include "game/GameManager.h"
#include "game/GameSystems.h"

#include "camera/LookAtObjects.h"
#include "engine/core/Log.h"
#include "engine/services/Analytics.h"
#include "engine/time/Clock.h"
#include "ui/PanelWidgets.h"
#include "upgrades/UpgradeSystem.h"

namespace parkhaven {

void GameManager::FlyCameraTo(engine::Object* target) {
    LookAtObjects::FlyTo(GetScene(), target);
}

void GameManager::ShowStage(engine::Object* stage) {
    UpgradeSystem::ShowStage(stage);
}

void GameManager::LookAtEnclosure(std::int32_t no) {
    if (no < 1 || static_cast<std::size_t>(no) > animals.size()) {
        engine::Log::Warning("Stage set " + std::to_string(no) + " has no enclosure group to look at");
    } else if (engine::Object* group = animals[static_cast<std::size_t>(no) - 1].Get()) {
        FlyCameraTo(group->Child(0));
    }
    isPanelOpen = false;
    panel::SetActive(upgradePanel, false);
}

std::int32_t GameManager::IslandCount() const {
    return Sys().islands.IslandCount();
}

std::int32_t GameManager::OpenIslands() const {
    return Sys().islands.OpenIslands();
}

std::string GameManager::NextAreaPrice() {
    return Sys().islands.NextAreaPrice();
}

void GameManager::UpdateArea() {
    // A flight to a new island closes the office panel with its flags, as its close button would.
    Sys().islands.Show([this](engine::Object* target) {
        FlyCameraTo(target);
        OnCloseOfficePanel();
    });
}

void GameManager::OnClickBuyIsland() {
    Islands& islands = Sys().islands;
    const std::string price = islands.PriceToBuy();
    if (price.empty()) {
        return;
    }
    islandBoughtInOffice = isOfficePanelOpen; // its closing, under way, is a break
    islands.Open(price);
    islands.SetNextPrice(price);
    UpdateArea();
    GetAnalytics().LogEvent("unlocked_unit",
                            {{"fb_description", "Area Unlocked : " + std::to_string(OpenIslands())}},
                            Time().Time());
}

void GameManager::UpdateEliteArea(std::int32_t no) {
    Sys().islands.ShowTicketOffice(no);
}

} // namespace parkhaven
