// The office panel: its build and marketing tabs, and the marketing campaigns, priced from the
// ticket price and run on their progress bars.
#include "game/GameManager.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "numbers/NumberFormatter.h"
#include "profile/Preferences.h"
#include "profile/SavedKeys.h"
#include "ui/ProgressBar.h"
#include "upgrades/PanelWidgets.h"

#include <algorithm>

namespace parkhaven {

void GameManager::OpenOfficePanel() {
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
    panel::SetActive(buildPanel, no == 0);
    panel::SetActive(marketingPanel, no == 1);
    panel::SetActive(statsPanel, no == 2);
    if (no == 1) {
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
    engine::Object* bar = marketingbars[no].Get();
    if (engine::Object* child = bar ? bar->Child(0) : nullptr) {
        if (auto* progress = child->GetComponent<ProgressBar>()) {
            progress->SetEnabled(true);
            progress->timeToFill = static_cast<float>(timeofBar[no]);
        }
    }
    if (bar) {
        bar->SetActive(true);
    }
    OnCloseOfficePanel();
}

void GameManager::OnCloseOfficePanel() {
    isPanelOpen = false;
    isOfficePanelOpen = false;
    panel::SetActive(officePanel, false);
}

} // namespace parkhaven
