/*
 * Keeps the number of open islands and the price of the next one in the save, and brings the scene
 * in line with them. Both values are checked against the park table on reading, so a damaged save
 * is limited or repaired before it is used. A purchase runs through PriceToBuy, Open, Show and
 * SetNextPrice in that order: Open leaves a flag that Show uses up to send the camera to the new
 * island.
 */
#include "islands/Islands.h"

#include "economy/Prices.h"
#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Widgets.h"
#include "numbers/NumberFormatter.h"
#include "profile/Preferences.h"
#include "profile/SavedKeys.h"
#include "ui/PanelWidgets.h"

#include <algorithm>

namespace parkhaven {

Islands::Islands(IslandsFields& islands, const ParkTable& table, Wallet& coins, engine::KeyValueStore& saves)
    : fields(&islands), park(&table), wallet(&coins), store(&saves) {
}

std::int32_t Islands::IslandCount() const {
    // The shortest list decides, so an index below this count is valid in all four. With 6 islands
    // in the table, 9 areas, 6 animal groups and 5 buttons, the count is 5.
    return static_cast<std::int32_t>(std::min(
        {park->islands.size(), fields->areas.size(), fields->animals.size(), fields->buyIsland.size()}));
}

std::int32_t Islands::OpenIslands() const {
    const std::int32_t stored = Preferences(*store).UnlockLevel();
    const std::int32_t most = IslandCount();
    // std::clamp needs its lower bound not above the upper one, so a count of 0 has to leave
    // before it.
    if (most <= 0) {
        return 0;
    }
    // With 6 islands, a stored 9 gives 6 and a stored -2 gives 1. The save itself is not rewritten
    // here.
    const std::int32_t open = std::clamp(stored, 1, most);
    if (open != stored) {
        store->WarnOnce(keys::profileLevelUnlock,
                        "The save opens " + std::to_string(stored) + " islands" +
                            (open < stored
                                 ? " but the park has " + std::to_string(most) + "; the others stay closed"
                                 : "; it counts as 1"));
    }
    return open;
}

std::string Islands::NextAreaPrice() {
    SavedProgress progress(*store);
    const Prices prices(*park);
    const std::string first = prices.IslandPrice(1);
    // A save without a price starts with that of island 1, so the check below has a stored value
    // to read.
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
    // Saving the replacement lets later calls pass the check above instead of warning again.
    progress.SetLastAreaCost(rule);
    return rule;
}

void Islands::Show(const std::function<void(engine::Object* target)>& flyTo) {
    const std::int32_t n = OpenIslands();
    const NumberFormatter& f = NumberFormatter::Instance();
    // Every open island offers the next at the same price: read it and the balance once.
    const bool offers = n > 0 && fields->buyIsland.size() > 1;
    const std::string price = offers ? NextAreaPrice() : std::string();
    const std::string priceLabel = offers ? f.shortNotation(price, false) : std::string();
    const bool affordable = offers && wallet->Covers(price);
    // n is at most IslandCount(), which keeps index k valid in areas, animals and buyIsland.
    for (std::int32_t k = 0; k < n; ++k) {
        panel::SetActive(fields->areas[k], true);
        panel::SetActive(fields->animals[k], true);

        // Each pass dresses button k + 1 as the offer, and the next pass turns it into a bought
        // one. With n = 3, buttons 1 and 2 end as bought and only button 3 stays on offer, so the
        // passes must run upwards. The last island has no button after it.
        if (static_cast<std::size_t>(k) + 1 < fields->buyIsland.size()) {
            const engine::Ref<engine::Button>& offered = fields->buyIsland[k + 1];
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

        if (engine::Button* bought = fields->buyIsland[k].Get()) {
            if (auto* image = bought->GetObject()->GetComponent<engine::Image>()) {
                image->sprite = fields->done;
                image->SetNativeSize();
            }
            // The button stays interactable below, so its listeners go first: a press must not
            // start another purchase.
            bought->RemoveAllListeners();
            bought->interactable = true;
            if (engine::Object* priceObject = bought->GetObject()->Child(0)) {
                priceObject->SetActive(false);
            }
        }

        // Only the newest island's pass uses up the flag, and it does so even without a flyTo, so
        // a later Show does not fly again.
        if (fields->moveCameraToArea && k == n - 1) {
            engine::Object* group = fields->animals[k].Get();
            if (flyTo) {
                flyTo(group ? group->Child(0) : nullptr);
            }
            fields->moveCameraToArea = false;
        }
    }
    for (std::size_t i = 0; i < fields->shops.size() && i < park->shopsOpenAt.size(); ++i) {
        // A threshold of 0 or less leaves the shop as the scene has it. Shops are only ever
        // switched on here, never off.
        if (park->shopsOpenAt[i] > 0 && n >= park->shopsOpenAt[i]) {
            panel::SetActive(fields->shops[i], true);
        }
    }
}

std::string Islands::PriceToBuy() {
    const std::int32_t open = OpenIslands();
    // This also covers a park without islands, where both counts are 0.
    if (open >= IslandCount()) {
        engine::Log::Info("Every island is bought already");
        return {};
    }
    const std::string price = NextAreaPrice();
    if (!wallet->Covers(price)) {
        // Islands count from 0 here, so the open count is the index of the next one: with 2 open,
        // it is island 2.
        Wallet::LogNotCovered("island " + std::to_string(open), wallet->Balance(), price);
        return {};
    }
    return price;
}

// Checks neither the balance nor whether an island is left, so an empty result of PriceToBuy must
// not be passed in.
void Islands::Open(const std::string& price) {
    // Counts on from the limited value, not the stored one: a stored -2 counts as 1 and becomes 2.
    Preferences(*store).SetUnlockLevel(OpenIslands() + 1);
    fields->moveCameraToArea = true;
    wallet->Take(price, SpendKind::Islands);
}

void Islands::SetNextPrice(const std::string& paid) {
    // The next price follows from the one paid, not from the open count, so `paid` must be the
    // price given to Open.
    SavedProgress(*store).SetLastAreaCost(Prices(*park).IslandPriceAfter(paid, IslandCount()));
}

void Islands::ShowTicketOffice(std::int32_t no) {
    // A `no` outside 0..2 hides all three variants and entrances. The two lists are checked
    // separately because either may be shorter.
    for (std::int32_t i = 0; i < 3; ++i) {
        if (static_cast<std::size_t>(i) < fields->offices.size()) {
            panel::SetActive(fields->offices[i], i == no);
        }
        if (static_cast<std::size_t>(i) < fields->entrances.size()) {
            panel::SetActive(fields->entrances[i], i == no);
        }
    }
}

} // namespace parkhaven
