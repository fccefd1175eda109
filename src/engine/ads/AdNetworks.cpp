/*
 * Simulates ad networks against a clock that moves only when Advance is called. Load stamps a
 * request with a due time and queues it; Advance later turns it into Loaded or NoFill, and Show
 * accepts it only in the Loaded state. One slot holds the full-screen ad and another the banner,
 * so the two can be up together. Opening and click events fire inside the call that causes them,
 * while load results and endings wait for the next Advance. The plans decide the outcomes and the
 * counters record them per network.
 */
#include "engine/ads/AdNetworks.h"

#include <algorithm>

namespace engine {

std::string_view ToString(AdNetworkId id) {
    switch (id) {
    case AdNetworkId::Admob:
        return "admob";
    case AdNetworkId::Fb:
        return "fb";
    case AdNetworkId::Video:
        return "video";
    }
    return "";
}

std::string_view ToString(AdFormat format) {
    switch (format) {
    case AdFormat::Banner:
        return "banner";
    case AdFormat::Interstitial:
        return "interstitial";
    case AdFormat::RewardedVideo:
        return "rewarded video";
    case AdFormat::Video:
        return "video";
    }
    return "";
}

std::string_view ToString(AdEnding ending) {
    switch (ending) {
    case AdEnding::Finished:
        return "finished";
    case AdEnding::Skipped:
        return "skipped";
    case AdEnding::Failed:
        return "failed";
    case AdEnding::ClosedEarly:
        return "closed";
    }
    return "";
}

std::optional<AdNetworkId> ParseAdNetwork(std::string_view name) {
    for (AdNetworkId id : adNetworkIds) {
        if (ToString(id) == name) {
            return id;
        }
    }
    return std::nullopt;
}

// Matches the exact, case-sensitive text from ToString, so ClosedEarly is read from "closed".
std::optional<AdEnding> ParseAdEnding(std::string_view name) {
    for (AdEnding e : {AdEnding::Finished, AdEnding::Skipped, AdEnding::Failed, AdEnding::ClosedEarly}) {
        if (ToString(e) == name) {
            return e;
        }
    }
    return std::nullopt;
}

AdNetworks::AdNetworks() {
    // Each network answers at its own pace, so that the fall-backs show in a plain run.
    plans[Index(AdNetworkId::Admob)].loadSeconds = 2.0;
    plans[Index(AdNetworkId::Fb)].loadSeconds = 3.0;
    plans[Index(AdNetworkId::Video)].loadSeconds = 4.0;
}

// The load time is held within 0 to 3600 seconds, so 5000 becomes 3600. It is read in Load, but
// fills is read when a load falls due and ending when an ad is shown, so changing those two also
// affects requests already made.
void AdNetworks::SetPlan(AdNetworkId network, const AdPlan& plan) {
    AdPlan checked = plan;
    checked.loadSeconds = std::clamp(plan.loadSeconds, 0.0, 3600.0);
    plans[Index(network)] = checked;
}

const AdPlan& AdNetworks::Plan(AdNetworkId network) const {
    return plans[Index(network)];
}

AdHandle AdNetworks::Load(AdNetworkId network, AdFormat format, std::string unit) {
    auto ad = std::make_shared<Ad>();
    ad->network = network;
    ad->format = format;
    ad->unit = std::move(unit);
    // Counted from the last Advance: a request made at 10 with a 2 second load is due at 12. Even
    // a zero load time waits for the next Advance, which leaves the caller time to set the events.
    ad->readyAt = now + plans[Index(network)].loadSeconds;
    ++counts[Index(network)].requests;
    loading.push_back(ad);
    return ad;
}

bool AdNetworks::Show(const AdHandle& ad) {
    if (!ad || ad->state != Ad::State::Loaded) {
        return false;
    }
    // A banner gets no end time; it keeps its slot until another banner replaces it or it is
    // released.
    if (ad->format == AdFormat::Banner) {
        banner = ad;
        ad->state = Ad::State::Showing;
        ++counts[Index(ad->network)].shows;
        if (ad->onOpened) {
            ad->onOpened(); // the banner's impression
        }
        return true;
    }
    if (shown) {
        return false;
    }
    // The ending is fixed here, so a later SetPlan does not alter an ad already on screen.
    const AdEnding ending = plans[Index(ad->network)].ending;
    ad->ending = ending;
    ad->state = Ad::State::Showing;
    double length = ad->format == AdFormat::Interstitial ? interstitialSeconds : videoSeconds;
    if (ending == AdEnding::Skipped || ending == AdEnding::ClosedEarly) {
        length = earlySeconds;
    } else if (ending == AdEnding::Failed) {
        // A failed ad still takes the slot and counts as a show, but onOpened is not called and
        // the next Advance ends it.
        length = 0.0;
    }
    ad->endsAt = now + length;
    shown = ad;
    ++counts[Index(ad->network)].shows;
    if (ending != AdEnding::Failed && ad->onOpened) {
        ad->onOpened();
    }
    return true;
}

// Taking a full-screen ad off this way bypasses End: onEnded is not called and no ending is
// counted.
void AdNetworks::Release(const AdHandle& ad) {
    if (!ad || ad->state == Ad::State::Released) {
        return;
    }
    if (ad == banner) {
        banner.reset();
    }
    if (ad == shown) {
        shown.reset();
    }
    std::erase(loading, ad);
    ad->state = Ad::State::Released;
}

void AdNetworks::PreparePlacements(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        auto known = std::find_if(placements.begin(), placements.end(),
                                  [&](const Placement& p) { return p.name == name; });
        // The list grows as the loop runs, so a name repeated within one call is also requested
        // only once.
        if (known == placements.end()) {
            placements.push_back({name, Load(AdNetworkId::Video, AdFormat::Video, name)});
        }
    }
}

bool AdNetworks::IsReady(std::string_view placement) const {
    return std::any_of(placements.begin(), placements.end(),
                       [&](const Placement& p) { return p.name == placement && p.ad && p.ad->IsLoaded(); });
}

bool AdNetworks::ShowPlacement(std::string_view placement, std::function<void(AdEnding)> result) {
    for (Placement& p : placements) {
        if (p.name == placement && p.ad && p.ad->IsLoaded()) {
            AdHandle ad = p.ad;
            ad->onEnded = std::move(result);
            if (!Show(ad)) {
                // A refused ad stays loaded in its placement, so the unused callback must not
                // linger on it.
                ad->onEnded = {};
                return false;
            }
            // The network loads the next video of this placement at once.
            p.ad = Load(AdNetworkId::Video, AdFormat::Video, p.name);
            return true;
        }
    }
    return false;
}

void AdNetworks::CloseShown() {
    if (shown && shown->ending != AdEnding::Failed) {
        // Only marks the ad as due; the next Advance counts the ending and calls onEnded. A failed
        // ad keeps its own ending.
        shown->ending = AdEnding::ClosedEarly;
        shown->endsAt = now;
    }
}

bool AdNetworks::ClickShown() {
    return Click(shown);
}

bool AdNetworks::ClickBanner() {
    return Click(banner);
}

bool AdNetworks::Click(const AdHandle& ad) {
    if (!ad || ad->state != Ad::State::Showing) {
        return false;
    }
    ++counts[Index(ad->network)].clicks;
    if (ad->onClicked) {
        // A copy: the event may drop the ad, or its own events.
        const std::function<void()> event = ad->onClicked;
        event();
    }
    return true;
}

// Only the callbacks go: loads, endings and counters carry on as before.
void AdNetworks::ClearEvents() {
    auto clear = [](const AdHandle& ad) {
        if (ad) {
            ad->onLoaded = {};
            ad->onFailedToLoad = {};
            ad->onOpened = {};
            ad->onEnded = {};
            ad->onClicked = {};
        }
    };
    for (const AdHandle& ad : loading) {
        clear(ad);
    }
    for (const Placement& p : placements) {
        clear(p.ad);
    }
    clear(shown);
    clear(banner);
}

double AdNetworks::ShownSecondsLeft() const {
    // Load events run after the clock has moved but before the ending is handled, so the
    // difference can be negative there.
    return shown ? std::max(0.0, shown->endsAt - now) : 0.0;
}

void AdNetworks::End(const AdHandle& ad, AdEnding ending) {
    Counts& c = counts[Index(ad->network)];
    switch (ending) {
    case AdEnding::Finished:
        ++c.finished;
        break;
    case AdEnding::Skipped:
        ++c.skipped;
        break;
    case AdEnding::Failed:
        ++c.failed;
        break;
    case AdEnding::ClosedEarly:
        ++c.closed;
        break;
    }
    // Set before the callback, so the handler already sees the ad as over.
    ad->state = Ad::State::Shown;
    if (ad->onEnded) {
        ad->onEnded(ending);
    }
}

void AdNetworks::Advance(double time) {
    now = time;
    // Loads that are due, in the order they were asked for; events may ask for new ones.
    std::vector<AdHandle> due;
    for (const AdHandle& ad : loading) {
        if (ad->readyAt <= now) {
            due.push_back(ad);
        }
    }
    // Removed before any event runs, because a handler that calls Load appends to this list. Such
    // a request waits for a later Advance, even with no load time.
    std::erase_if(loading, [&](const AdHandle& ad) { return ad->readyAt <= now; });
    for (const AdHandle& ad : due) {
        // An earlier handler in this loop may have released this ad.
        if (ad->state != Ad::State::Loading) {
            continue;
        }
        if (plans[Index(ad->network)].fills) {
            ad->state = Ad::State::Loaded;
            ++counts[Index(ad->network)].fills;
            if (ad->onLoaded) {
                ad->onLoaded();
            }
        } else {
            ad->state = Ad::State::NoFill;
            ++counts[Index(ad->network)].noFills;
            if (ad->onFailedToLoad) {
                ad->onFailedToLoad(noFillMessage);
            }
        }
    }
    // Checked after the loads, so an ad shown from onLoaded whose plan is to fail ends within this
    // same call.
    if (shown && shown->endsAt <= now) {
        // Emptying the slot first lets an onEnded handler show the next full-screen ad, and the
        // local handle keeps this one alive meanwhile.
        AdHandle ending = std::move(shown);
        shown.reset();
        End(ending, ending->ending);
    }
}

} // namespace engine
