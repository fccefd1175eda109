// The office panel: its build, marketing and stats tabs, and the marketing campaigns, priced from
// the ticket price. A campaign runs from its purchase for its whole time whatever is on screen:
// the controller keeps its time, and the campaign's bar in the marketing tab shows how far it is
// whenever the tab is on screen.
#include "game/GameManager.h"
#include "camera/LookAtObjects.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "numbers/NumberFormatter.h"
#include "profile/Preferences.h"
#include "profile/SavedKeys.h"
#include "services/AdsSDK.h"
#include "simulation/CharacterSpawner.h"
#include "ui/ProgressBar.h"
#include "ui/Tutorials.h"
#include "upgrades/PanelWidgets.h"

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
    const NumberFormatter& f = NumberFormatter::Instance();
    const std::string rule =
        f.findmultiply(ticketStartValue, std::to_string(ReadLevel(items::ticketOffice, 1)));
    return SavedProgress::Current().TicketAmount(rule);
}

std::string GameManager::CampaignPrice(std::size_t no, const std::string& ticketPrice) const {
    const std::int32_t steps = std::max(timeofBar[no], 0) / 5;
    return NumberFormatter::Instance().findmultiply(ticketPrice, std::to_string(steps));
}

void GameManager::CalculateMarketingAmounts() {
    const NumberFormatter& f = NumberFormatter::Instance();
    const std::string p = CurrentTicketPrice();
    const std::string balance = Balance();
    const std::size_t count = std::min(marketingActiveBtns.size(), timeofBar.size());
    for (std::size_t i = 0; i < count; ++i) {
        const std::string price = CampaignPrice(i, p);
        panel::SetChildLabel(marketingActiveBtns[i], 0, f.shortNotation(price, false));
        if (engine::Object* o = marketingActiveBtns[i].Get()) {
            if (auto* button = o->GetComponent<engine::Button>()) {
                button->interactable = !f.isSmaller(balance, price) && !isMarketingActive;
            }
        }
    }
}

void GameManager::OnClickActivateMarketing(std::int32_t no) {
    if (no < 0 || static_cast<std::size_t>(no) >= std::min(timeofBar.size(), marketingbars.size())) {
        engine::Log::Warning("There is no marketing campaign " + std::to_string(no));
        return;
    }
    if (isMarketingActive) {
        engine::Log::Info("A marketing campaign is running already");
        return;
    }
    if (!Spend(CampaignPrice(static_cast<std::size_t>(no), CurrentTicketPrice()),
               "marketing campaign " + std::to_string(no), SpendKind::Campaigns)) {
        return;
    }
    runningCampaign = no;
    campaignStartedAt = GetEngine().Time().Time();
    campaignSeconds = std::max(timeofBar[no], 0);
    isMarketingActive = true;
    Invoke(campaignTimer, campaignSeconds, [this] { EndMarketingCampaign(); });
    if (auto* spawner = GetObject()->GetComponent<CharacterSpawner>()) {
        spawner->Reschedule();
    }
    ShowCampaignBars();
    OnCloseOfficePanel();
}

void GameManager::EndMarketingCampaign() {
    runningCampaign = -1;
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
    if (runningCampaign < 0) {
        return 0.0;
    }
    return std::max(0.0, campaignStartedAt + campaignSeconds - GetEngine().Time().Time());
}

void GameManager::ShowCampaignBars() {
    for (std::size_t i = 0; i < marketingbars.size(); ++i) {
        engine::Object* bar = marketingbars[i].Get();
        if (!bar) {
            continue;
        }
        const bool running = static_cast<std::int32_t>(i) == runningCampaign;
        bar->SetActive(running);
        engine::Object* child = bar->Child(0);
        auto* progress = child ? child->GetComponent<ProgressBar>() : nullptr;
        if (!running || !progress) {
            continue;
        }
        const double gone = campaignSeconds > 0.0 ? 1.0 - CampaignSecondsLeft() / campaignSeconds : 1.0;
        progress->ShowProgress(static_cast<float>(gone));
    }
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
