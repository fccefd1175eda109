// The office panel: its build, marketing and stats tabs, and the handlers of the marketing
// campaigns (office/Campaigns). A campaign runs from its purchase for its whole time whatever is
// on screen: its timer is the controller's, and the campaign's bar in the marketing tab shows how
// far it is whenever the tab is on screen.
#include "game/GameManager.h"
#include "game/GameSystems.h"

#include "camera/LookAtObjects.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"
#include "numbers/NumberFormatter.h"
#include "profile/Preferences.h"
#include "profile/SavedKeys.h"
#include "services/AdsSDK.h"
#include "simulation/CharacterSpawner.h"
#include "ui/PanelWidgets.h"
#include "ui/ProgressBar.h"
#include "ui/Tutorials.h"

#include <algorithm>

namespace parkhaven {

void GameManager::OpenOfficePanel() {
    islandBoughtInOffice = false;
    panel::SetActive(officePanel, true);
    ShowTutorialOnce(TutorialFlag::OfficePanel, 6); // with the office's arrow
    OnSelectTabFromOfficePanel(0);
}

void GameManager::OnSelectTabFromOfficePanel(std::int32_t no) {
    isOfficePanelOpen = true;
    if (no < 0 || no > 2) {
        engine::Log::Warning("There is no office tab " + std::to_string(no));
        return;
    }
    panel::SetSprite(buildBtn, no == 0 ? buildBtnClickedSprite : buildBtnUnclickedSprite);
    panel::SetSprite(marketingBtn, no == 1 ? marketingBtnClickedSprite : marketingBtnUnclickedSprite);
    panel::SetSprite(statsBtn, no == 2 ? statsBtnClickedSprite : statsBtnUnclickedSprite);
    // The whole tab takes the chosen colour, not only its marker.
    const ImageRef* tabs[] = {&buildBtn, &marketingBtn, &statsBtn};
    for (std::int32_t i = 0; i < 3; ++i) {
        const engine::Image* marker = tabs[i]->Get();
        engine::Object* tab = marker ? marker->GetObject()->Parent() : nullptr;
        if (auto* back = tab ? tab->GetComponent<engine::Image>() : nullptr) {
            back->color = i == no ? officeTabChosenColour : officeTabOtherColour;
        }
    }
    panel::SetActive(buildPanel, no == 0);
    panel::SetActive(marketingPanel, no == 1);
    panel::SetActive(statsPanel, no == 2);
    if (no == 1) {
        ShowCampaignBars();
        CalculateMarketingAmounts();
    } else if (no == 0) {
        UpdateArea();
    } else {
        UpdateStatsTab();
    }
}

std::string GameManager::CurrentTicketPrice() const {
    return Sys().campaigns.TicketPrice();
}

std::string GameManager::CampaignPrice(std::size_t no, const std::string& ticketPrice) const {
    return Sys().campaigns.Price(no, ticketPrice);
}

void GameManager::CalculateMarketingAmounts() {
    Sys().campaigns.ShowPrices(isMarketingActive);
}

void GameManager::OnClickActivateMarketing(std::int32_t no) {
    if (!Bought(Sys().campaigns.Start(no, Time().Time(), isMarketingActive))) {
        return;
    }
    isMarketingActive = true;
    Invoke(campaignTimer, campaignSeconds, [this] { EndMarketingCampaign(); });
    if (auto* spawner = GetObject()->GetComponent<CharacterSpawner>()) {
        spawner->Reschedule();
    }
    ShowCampaignBars();
    OnCloseOfficePanel();
}

void GameManager::EndMarketingCampaign() {
    Sys().campaigns.End();
    isMarketingActive = false;
    if (auto* spawner = GetObject()->GetComponent<CharacterSpawner>()) {
        spawner->Reschedule();
    }
    ShowCampaignBars();
    if (isOfficePanelOpen) {
        CalculateMarketingAmounts();
    }
}

double GameManager::CampaignSecondsLeft() const {
    return Sys().campaigns.SecondsLeft(Time().Time());
}

void GameManager::ShowCampaignBars() {
    Sys().campaigns.ShowBars(Time().Time());
}

void GameManager::OnCloseOfficePanel() {
    isPanelOpen = false;
    isOfficePanelOpen = false;
    panel::SetActive(officePanel, false);
    // The office's tutorial explains the office: it goes with it. The office has been opened, so the
    // arrow that led here has done its work.
    if (Tutorials* t = tutorials.Get()) {
        t->LetGo(6);
        if (t->ArrowShown() == 1) {
            t->ActivateArrows(-1);
        }
    }
    // Leaving the office with a new island, a stretch of play done, is a break for a video: once
    // the camera has shown the player the island (TakeIslandBreak).
    if (islandBoughtInOffice) {
        islandBoughtInOffice = false;
        islandBreakDue = true;
    }
}

void GameManager::TakeIslandBreak() {
    if (!islandBreakDue) {
        return;
    }
    const auto* flight = GetScene().FindObjectOfType<LookAtObjects>();
    if (flight && (flight->Enabled() || flight->CurrentPhase() != LookAtObjects::Phase::Idle)) {
        return;
    }
    islandBreakDue = false;
    if (AdsSDK* ads = AdsSDK::instance) {
        ads->TakeBreak(false);
    }
}

} // namespace parkhaven
