// Ad mediation over the three ad networks: keeps banners, interstitials and rewarded videos
// loaded, shows them on request with a fall-back from one network to the next, and turns a
// watched rewarded video into the bonus `GameManager.rewardedVideoID` (ParkController's) names.
#pragma once

#include "engine/ads/AdNetworks.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <string>

namespace parkhaven {

class AdsSDK final : public engine::BehaviourOf<AdsSDK> {
public:
    enum class AdPosition { Bottom, Top };

    bool isTesting = false;  // at start every id goes back to its placeholder or test id
    engine::AdHandle adView; // the last fb banner view; it stays set once one was made
    AdPosition currentAdViewPosition = AdPosition::Bottom;
    engine::AdHandle interstitialAd;   // fb
    engine::AdHandle bannerView;       // Admob
    engine::AdHandle interstitial;     // Admob
    engine::AdHandle rewardBasedVideo; // Admob's one rewarded-video object
    engine::AdHandle rewardedVideoAd;  // fb
    bool isLoaded = false;             // an fb full-screen ad (either format) is loaded and not shown since
    bool didClose = false;             // the last fb full-screen ad was closed by the player
    std::string fbAndroidBannerID = placeholderId, fbAndroidInterstitalID = placeholderId,
                fbAndroidRewardedID = placeholderId;
    std::string AdmobAndroidAppID = testAppId, AdmobAndroidBannerID = testBannerId,
                AdmobAndroidInterstitialID = testInterstitialId, AdmobAndroidRewardedVideoID = testRewardedId;
    std::string fbIOSBannerID = placeholderId, fbIOSInterstitalID = placeholderId,
                fbIOSRewardedID = placeholderId;
    std::string AdmobIOSAppID = testAppId, AdmobIOSBannerID = testBannerId,
                AdmobIOSInterstitialID = testInterstitialId, AdmobIOSRewardedVideoID = testRewardedId;
    std::string placementId = "rewardedVideo";
    std::int32_t VidoraAdsCalls = 0; // ShowAdAfterGamePlay calls with ads on since launch
    std::int32_t adsCount = 0;       // ShowAdBeforeGamePlay calls with ads on since launch
    // The panel that tells the player no video is ready; empty: "Canvas/NoVideoPanel".
    engine::Ref<engine::Object> noVideoPanel;

    static AdsSDK* instance;

    // The stand-in networks' test ids (the form of real ids, with no account behind them).
    static constexpr const char* placeholderId = "YOUR_PLACEMENT_ID";
    static constexpr const char* testAppId = "ca-app-pub-0000000000000000~0000000000";
    static constexpr const char* testBannerId = "ca-app-pub-0000000000000000/0000000001";
    static constexpr const char* testInterstitialId = "ca-app-pub-0000000000000000/0000000002";
    static constexpr const char* testRewardedId = "ca-app-pub-0000000000000000/0000000003";

    void Start() override;
    void OnDestroy() override;
    void VisitRefs(engine::RefVisitor& v) override { v(noVideoPanel); }

    void ShowBanner();
    void HideBanner();
    void ShowRewardedVideoAd();
    bool isRewardVideoAvailable() const;
    void ShowAdBeforeGamePlay();
    void ShowAdAfterGamePlay();
    void RewardPlayer();
    // The settings' switch turned banners off: the banner on screen goes at once.
    void RemoveBanners();
    // A natural break in play, as the game calls it: `beforePlay` an interstitial before play goes
    // on (ShowAdBeforeGamePlay), else a video after a stretch of play (ShowAdAfterGamePlay). When
    // one comes on screen the banner goes (HideBanner), and a new one is asked for when it ends.
    void TakeBreak(bool beforePlay);
    void Update() override;

    // What the last rewarded request showed: "video", "admob", "fb", "none" (the no-video panel),
    // or empty before any.
    const std::string& LastRewardedSource() const { return lastRewardedSource; }
    bool AdmobInitialized() const { return admobInitialized; }

private:
    void RequestAdmobBanner();
    void RequestAdmobInterstitial();
    void RequestAdmobRewardBasedVideo();
    void LoadFBBanner();
    void LoadFBInterstitial();
    void LoadFBRewardedVideo();
    void HandleShowResult(engine::AdEnding result);
    bool AdsOn() const;
    engine::AdNetworks& Ads() const;

    bool admobInitialized = false;
    bool bannerAfterBreak = false; // the break's ad is on screen: the banner comes back after it
    std::string lastRewardedSource;
};

} // namespace parkhaven
