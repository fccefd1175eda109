/*
 * Prices, sells and times the office's marketing campaigns. Start charges the wallet and then
 * records the campaign's index, start time and length in the shared fields; SecondsLeft and
 * ShowBars work everything out from those three values and the clock passed in, so nothing counts
 * down between calls. Time running out does not clear the running index: the caller has to call
 * End, and tells Start and ShowPrices through `oneRuns` whether a campaign is on.
 */
#include "office/Campaigns.h"

#include "economy/Prices.h"
#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/ui/Widgets.h"
#include "numbers/NumberFormatter.h"
#include "profile/SavedKeys.h"
#include "ui/PanelWidgets.h"
#include "ui/ProgressBar.h"

#include <algorithm>

namespace parkhaven {

Campaigns::Campaigns(CampaignsFields& campaigns, const ParkTable& table, Wallet& coins,
                     const Purchases& levels, engine::KeyValueStore& saves)
    : fields(&campaigns), park(&table), wallet(&coins), purchases(&levels), store(&saves) {
}

std::string Campaigns::TicketPrice() const {
    return SavedProgress(*store).TicketAmount(
        Prices(*park).TicketAmount(purchases->Level(items::ticketOffice, 1)));
}

std::string Campaigns::Price(std::size_t no, const std::string& ticketPrice) const {
    return Prices::CampaignPrice(fields->timeofBar[no], ticketPrice);
}

// The shorter list decides, so an index below this count is valid in both the lengths and the
// bars.
std::size_t Campaigns::Count() const {
    return std::min(fields->timeofBar.size(), fields->marketingbars.size());
}

void Campaigns::ShowPrices(bool oneRuns) const {
    const NumberFormatter& f = NumberFormatter::Instance();
    const std::string p = TicketPrice();
    const std::string balance = wallet->Balance();
    const std::size_t count = std::min(fields->marketingActiveBtns.size(), fields->timeofBar.size());
    for (std::size_t i = 0; i < count; ++i) {
        const std::string price = Price(i, p);
        panel::SetChildLabel(fields->marketingActiveBtns[i], 0, f.shortNotation(price, false));
        if (engine::Object* o = fields->marketingActiveBtns[i].Get()) {
            if (auto* button = o->GetComponent<engine::Button>()) {
                // A balance equal to the price is enough. isSmaller compares lengths first, so a
                // leading zero in either text would upset the result.
                button->interactable = !f.isSmaller(balance, price) && !oneRuns;
            }
        }
    }
}

Purchase Campaigns::Start(std::int32_t no, double now, bool oneRuns) {
    if (no < 0 || static_cast<std::size_t>(no) >= Count()) {
        engine::Log::Warning("There is no marketing campaign " + std::to_string(no));
        return Purchase::NotOnSale;
    }
    if (oneRuns) {
        engine::Log::Info("A marketing campaign is running already");
        return Purchase::NotOnSale;
    }
    // Payment is the last check: a refused one returns before any field changes.
    if (!wallet->Spend(Price(static_cast<std::size_t>(no), TicketPrice()),
                       "marketing campaign " + std::to_string(no), SpendKind::Campaigns)) {
        return Purchase::NotEnoughCoins;
    }
    fields->runningCampaign = no;
    fields->campaignStartedAt = now;
    // A negative length becomes 0, which leaves no time to run.
    fields->campaignSeconds = std::max(fields->timeofBar[static_cast<std::size_t>(no)], 0);
    return Purchase::Bought;
}

void Campaigns::End() {
    // The start time and length stay behind; the -1 alone makes SecondsLeft return 0.
    fields->runningCampaign = -1;
}

double Campaigns::SecondsLeft(double now) const {
    if (fields->runningCampaign < 0) {
        return 0.0;
    }
    return std::max(0.0, fields->campaignStartedAt + fields->campaignSeconds - now);
}

void Campaigns::ShowBars(double now) const {
    for (std::size_t i = 0; i < fields->marketingbars.size(); ++i) {
        engine::Object* bar = fields->marketingbars[i].Get();
        if (!bar) {
            continue;
        }
        const bool shown = static_cast<std::int32_t>(i) == fields->runningCampaign;
        bar->SetActive(shown);
        engine::Object* child = bar->Child(0);
        auto* progress = child ? child->GetComponent<ProgressBar>() : nullptr;
        if (!shown || !progress) {
            continue;
        }
        const double length = fields->campaignSeconds;
        // With a length of 60 and 45 seconds left, 1 - 45 / 60 fills a quarter of the bar. A zero
        // length counts as full, which avoids dividing by zero.
        const double gone = length > 0.0 ? 1.0 - SecondsLeft(now) / length : 1.0;
        progress->ShowProgress(static_cast<float>(gone));
    }
}

} // namespace parkhaven
