// The ad networks of this build: three stand-ins that behave like the real SDKs behind one
// interface. Each request (a banner view, an interstitial, a rewarded video, a plain video) loads
// after its network's load time and then fills or not; a shown full-screen ad stays on screen for
// its length and ends as its network's plan says: finished, skipped, failed or closed early. A
// phone build would put the real SDKs behind the same interface.
//
// Everything happens on the main thread: `Advance` (called by the engine after the timers of each
// frame) delivers loads and endings through the events of each ad.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AdNetworkId { Admob, Fb, Video };
inline constexpr std::array<AdNetworkId, 3> adNetworkIds{AdNetworkId::Admob, AdNetworkId::Fb,
                                                         AdNetworkId::Video};
enum class AdFormat { Banner, Interstitial, RewardedVideo, Video };
enum class AdEnding { Finished, Skipped, Failed, ClosedEarly };

std::string_view ToString(AdNetworkId id); // "admob", "fb", "video"
std::string_view ToString(AdFormat format);
std::string_view ToString(AdEnding ending); // "finished", "skipped", "failed", "closed"
std::optional<AdNetworkId> ParseAdNetwork(std::string_view name);
std::optional<AdEnding> ParseAdEnding(std::string_view name);

// What a network does with the requests it gets from now on.
struct AdPlan {
    bool fills = true;        // false: every load ends in "no fill"
    double loadSeconds = 2.0; // from the request to loaded or no fill
    AdEnding ending = AdEnding::Finished;
};

class AdNetworks;

// One request of one network.
class Ad {
public:
    enum class State { Loading, Loaded, NoFill, Showing, Shown, Released };

    AdNetworkId Network() const { return network; }
    AdFormat Format() const { return format; }
    const std::string& Unit() const { return unit; }
    State GetState() const { return state; }
    bool IsLoaded() const { return state == State::Loaded; }
    // Loaded, on screen or shown, and not released.
    bool IsValid() const {
        return state == State::Loaded || state == State::Showing || state == State::Shown;
    }

    // Events, set by the owner right after the request; any may be left empty.
    std::function<void()> onLoaded;
    std::function<void(const std::string&)> onFailedToLoad;
    std::function<void()> onOpened;        // a full-screen ad came on screen
    std::function<void(AdEnding)> onEnded; // it went off the screen again, and how
    std::function<void()> onClicked;       // the player tapped it (on screen, or the banner)

private:
    friend class AdNetworks;
    AdNetworkId network = AdNetworkId::Admob;
    AdFormat format = AdFormat::Banner;
    std::string unit;
    State state = State::Loading;
    double readyAt = 0.0;
    double endsAt = 0.0;
    AdEnding ending = AdEnding::Finished;
};
using AdHandle = std::shared_ptr<Ad>;

class AdNetworks {
public:
    // How long a full-screen ad stays on screen when it runs to its end, and when it is skipped or
    // closed early.
    static constexpr double videoSeconds = 5.0;
    static constexpr double interstitialSeconds = 3.0;
    static constexpr double earlySeconds = 2.0;
    static constexpr const char* noFillMessage = "No fill";

    AdNetworks();

    void SetPlan(AdNetworkId network, const AdPlan& plan);
    const AdPlan& Plan(AdNetworkId network) const;

    // A new request; it loads after the network's load time.
    AdHandle Load(AdNetworkId network, AdFormat format, std::string unit);
    // Shows a loaded ad: a banner takes the banner strip (replacing the one shown), a full-screen
    // ad the screen (refused while another is on it). False when it cannot be shown.
    bool Show(const AdHandle& ad);
    // Drops the ad; a shown banner leaves the strip. Releasing twice (or null) does nothing.
    void Release(const AdHandle& ad);

    // The video network keeps its placements loaded by itself: each is requested here and again
    // after each show.
    void PreparePlacements(const std::vector<std::string>& names);
    bool IsReady(std::string_view placement) const;
    // Shows a ready placement; `result` (may be empty) hears how it ended.
    bool ShowPlacement(std::string_view placement, std::function<void(AdEnding)> result);

    // The player closes the ad on screen (the overlay's close button): it ends as closed early.
    void CloseShown();
    // The player taps the full-screen ad on screen, or the banner shown: the ad hears the click (a
    // real network would open the advertiser's page; these have none) and stays on. False when
    // there is no such ad.
    bool ClickShown();
    bool ClickBanner();
    // Drops the events of every ad this module still tracks (their owner is going away).
    void ClearEvents();
    // Delivers the loads and endings due at game time `now` (seconds).
    void Advance(double now);

    const Ad* Shown() const { return shown.get(); }
    double ShownSecondsLeft() const;
    const Ad* Banner() const { return banner.get(); }

    struct Counts {
        int requests = 0, fills = 0, noFills = 0, shows = 0, finished = 0, skipped = 0, failed = 0,
            closed = 0, clicks = 0;
    };
    const Counts& CountsOf(AdNetworkId network) const { return counts[Index(network)]; }

private:
    static std::size_t Index(AdNetworkId network) { return static_cast<std::size_t>(network); }
    void End(const AdHandle& ad, AdEnding ending);
    bool Click(const AdHandle& ad);

    std::array<AdPlan, 3> plans;
    std::array<Counts, 3> counts;
    std::vector<AdHandle> loading;
    AdHandle shown;
    AdHandle banner;
    struct Placement {
        std::string name;
        AdHandle ad;
    };
    std::vector<Placement> placements;
    double now = 0.0;
};

} // namespace engine
