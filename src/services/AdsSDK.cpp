/*
 * Requests ads when the scene starts and after ads are shown, and reacts to what the networks
 * report through the callbacks set on each handle. Banners try Admob first and turn to fb when
 * that fails; full-screen ads fall back at the moment of showing. A full-screen ad's member handle
 * is soon overwritten by the next request, so callbacks that need their own ad hold it weakly. The
 * rewarded endings meet in RewardPlayer, which pays the bonus ParkController::rewardedVideoID
 * names at that moment. TakeBreak and Update work as a pair through bannerAfterBreak.
 */
#include "services/AdsSDK.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/scene/Scene.h"
#include "park/ParkController.h"
#include "profile/Preferences.h"

namespace parkhaven {

using engine::AdEnding;
using engine::AdFormat;
using engine::AdNetworkId;
using engine::Log;

AdsSDK* AdsSDK::instance = nullptr;

namespace {
// A null handle counts as invalid, which is what a weak pointer gives once its ad is gone.
const char* Validity(const engine::AdHandle& ad) {
    return ad && ad->IsValid() ? "valid" : "invalid";
}
} // namespace

engine::AdNetworks& AdsSDK::Ads() const {
    return GetEngine().GetAds();
}

bool AdsSDK::AdsOn() const {
    // A stored value of 0 means ads are on; anything else turns off banners, interstitials and
    // break videos, but not rewarded ones.
    return Preferences::Instance().ShowAds() == 0;
}

void AdsSDK::Start() {
    // One mediation for the whole run: a second copy goes.
    if (instance && instance != this) {
        GetScene().Destroy(GetObject());
        return;
    }
    instance = this;
    // The ids are swapped before the requests below read them, so isTesting has to be set before
    // Start runs.
    if (isTesting) {
        for (std::string* id : {&fbAndroidBannerID, &fbAndroidInterstitalID, &fbAndroidRewardedID,
                                &fbIOSBannerID, &fbIOSInterstitalID, &fbIOSRewardedID}) {
            *id = placeholderId;
        }
        AdmobAndroidAppID = AdmobIOSAppID = testAppId;
        AdmobAndroidBannerID = AdmobIOSBannerID = testBannerId;
        AdmobAndroidInterstitialID = AdmobIOSInterstitialID = testInterstitialId;
        AdmobAndroidRewardedVideoID = AdmobIOSRewardedVideoID = testRewardedId;
    }
    GetEngine().GetDevice().SetSleepTimeout(engine::Device::NeverSleep);
    admobInitialized = !AdmobAndroidAppID.empty();
    // Rewarded videos are asked for outside this check, since the player can choose to watch one
    // with ads turned off.
    if (AdsOn()) {
        RequestAdmobInterstitial();
        RequestAdmobBanner();
        LoadFBInterstitial();
    }
    RequestAdmobRewardBasedVideo();
    LoadFBRewardedVideo();
    // The video network sets itself up and keeps its placements loaded.
    Ads().PreparePlacements({placementId, "video", "video1"});
}

void AdsSDK::OnDestroy() {
    // A second copy destroyed by Start gets here too and must leave the surviving instance's
    // callbacks alone.
    if (instance != this) {
        return;
    }
    instance = nullptr;
    // The networks outlive the scene: nothing of theirs may call back into this object.
    Ads().ClearEvents();
    // Several of these callbacks capture this object, so one fired after its destruction would use
    // freed memory.
    for (const engine::AdHandle& ad :
         {adView, interstitialAd, bannerView, interstitial, rewardBasedVideo, rewardedVideoAd}) {
        if (ad) {
            ad->onLoaded = {};
            ad->onFailedToLoad = {};
            ad->onOpened = {};
            ad->onEnded = {};
            ad->onClicked = {};
        }
    }
}

void AdsSDK::ShowBanner() {
    if (AdsOn()) {
        RequestAdmobBanner();
    }
}

void AdsSDK::HideBanner() {
    // With ads already turned off this does nothing; RemoveBanners has no such check, so the
    // settings can call it after the switch.
    if (!AdsOn()) {
        return;
    }
    Ads().Release(bannerView);
    if (adView) {
        Ads().Release(adView);
    }
}

void AdsSDK::RemoveBanners() {
    Ads().Release(bannerView);
    Ads().Release(adView);
}

void AdsSDK::RequestAdmobBanner() {
    Log::Info("Loading Admob Banner");
    // A previous view is not destroyed here; the new one takes the strip when it shows.
    bannerView = Ads().Load(AdNetworkId::Admob, AdFormat::Banner, AdmobAndroidBannerID);
    // The callback is stored in the ad itself, so capturing the handle would make the ad keep
    // itself alive; the weak pointer avoids that cycle.
    std::weak_ptr<engine::Ad> view = bannerView;
    bannerView->onLoaded = [this, view] {
        if (adView) {
            Ads().Release(adView);
        } else {
            Ads().Show(view.lock());
        }
        Log::Info("HandleAdLoaded event received");
    };
    bannerView->onFailedToLoad = [this](const std::string& message) {
        // This is the step from Admob to fb; a failed fb banner has no further fall-back.
        LoadFBBanner();
        Log::Info("HandleFailedToReceiveAd event received with message: " + message);
    };
}

void AdsSDK::LoadFBBanner() {
    Log::Info("Loading FB Banner");
    // The previous fb view goes before its handle is overwritten, as nothing could release it
    // through this member afterwards.
    if (adView) {
        Ads().Release(adView);
    }
    adView = Ads().Load(AdNetworkId::Fb, AdFormat::Banner, fbAndroidBannerID);
    std::weak_ptr<engine::Ad> view = adView;
    adView->onLoaded = [this, view] {
        // The Admob view leaves before the fb one is shown, so the strip holds one banner.
        Ads().Release(bannerView);
        const engine::AdHandle shown = view.lock();
        Ads().Show(shown); // at currentAdViewPosition: the bottom strip
        Log::Info(std::string("Banner loaded and is ") + Validity(shown) + ".");
    };
    adView->onFailedToLoad = [this](const std::string& error) {
        Ads().Release(adView);
        Log::Info("Banner failed to load with error: " + error);
    };
    adView->onOpened = [] { Log::Info("Banner logged impression."); };
    adView->onClicked = [] { Log::Info("Banner clicked."); };
}

void AdsSDK::ShowAdBeforeGamePlay() {
    if (!AdsOn()) {
        return;
    }
    // Nothing shows over an ad already on screen, and the loaded interstitials are kept for later.
    if (adsCount % 3 == 0 && !Ads().Shown()) {
        if (interstitial && interstitial->IsLoaded()) {
            Ads().Show(interstitial);
            RequestAdmobInterstitial();
        } else if (isLoaded) {
            Ads().Show(interstitialAd);
            isLoaded = false;
            LoadFBInterstitial();
        }
    }
    // Counts every call made with ads on, shown or not: the first, fourth and seventh calls see 0,
    // 3 and 6 and may show an ad, and a missed turn is not made up on the next call.
    ++adsCount;
}

void AdsSDK::RequestAdmobInterstitial() {
    Log::Info("Loading Admob Interstitial");
    interstitial = Ads().Load(AdNetworkId::Admob, AdFormat::Interstitial, AdmobAndroidInterstitialID);
    interstitial->onLoaded = [] { Log::Info("HandleAdLoaded event received"); };
    interstitial->onFailedToLoad = [](const std::string& message) {
        Log::Info("HandleFailedToReceiveAd event received with message: " + message);
    };
}

void AdsSDK::LoadFBInterstitial() {
    Log::Info("Loading FB Interstitial");
    interstitialAd = Ads().Load(AdNetworkId::Fb, AdFormat::Interstitial, fbAndroidInterstitalID);
    // By the time this ad closes, interstitialAd can already hold the next one, so its callbacks
    // keep a weak pointer to their own ad.
    std::weak_ptr<engine::Ad> self = interstitialAd;
    interstitialAd->onLoaded = [this, self] {
        isLoaded = true;
        didClose = false;
        Log::Info(std::string("FB Interstitial Ad loaded and is ") + Validity(self.lock()) + ".");
    };
    interstitialAd->onFailedToLoad = [](const std::string& error) {
        Log::Info("FB Interstitial ad failed to load with error: " + error);
    };
    interstitialAd->onOpened = [] { Log::Info("FB Interstitial ad logged impression."); };
    interstitialAd->onClicked = [] { Log::Info("Interstitial ad clicked."); };
    interstitialAd->onEnded = [this, self](AdEnding ending) {
        // This ending returns before the release below. didClose tells whether the player had
        // closed the ad first, in which case nothing is logged.
        if (ending == AdEnding::Failed) {
            // Its screen went without being closed.
            if (!didClose) {
                Log::Info("Interstitial activity destroyed without being closed first.");
                Log::Info("Game should resume.");
            }
            return;
        }
        Log::Info("Interstitial ad did close.");
        didClose = true;
        // The ad that closed goes; the request made when it was shown stays.
        Ads().Release(self.lock());
    };
}

void AdsSDK::ShowAdAfterGamePlay() {
    if (!AdsOn()) {
        return;
    }
    // The two placements take turns at being tried first: an even count starts with video, an odd
    // one with video1, and the other is tried when the first is not ready.
    const char* first = VidoraAdsCalls % 2 == 0 ? "video" : "video1";
    const char* second = VidoraAdsCalls % 2 == 0 ? "video1" : "video";
    if (Ads().IsReady(first)) {
        // The empty callback means a break video pays no reward.
        Ads().ShowPlacement(first, {});
    } else if (Ads().IsReady(second)) {
        Ads().ShowPlacement(second, {});
    }
    ++VidoraAdsCalls;
}

void AdsSDK::TakeBreak(bool beforePlay) {
    // Remembered so that an ad that was on screen before the call is not taken for this break's
    // own.
    const engine::Ad* onScreen = Ads().Shown();
    if (beforePlay) {
        ShowAdBeforeGamePlay();
    } else {
        ShowAdAfterGamePlay();
    }
    if (Ads().Shown() && Ads().Shown() != onScreen) {
        HideBanner();
        bannerAfterBreak = true;
    }
}

void AdsSDK::Update() {
    // Waits until no ad is on screen, then clears the flag so the banner is requested once.
    // ShowBanner checks the setting again, so turning ads off during the break brings no banner
    // back.
    if (bannerAfterBreak && !Ads().Shown()) {
        bannerAfterBreak = false;
        ShowBanner();
    }
}

void AdsSDK::ShowRewardedVideoAd() {
    // A second press before the ad on screen covers the button (the same frame) must not show a
    // second one, nor throw away the other networks' ready videos by asking for new ones.
    if (Ads().Shown()) {
        Log::Info("An ad is on screen already: the video button does nothing");
        return;
    }
    // The sources are tried in a fixed order, the video network, Admob, then fb, and
    // lastRewardedSource notes the one used.
    if (Ads().IsReady(placementId)) {
        Ads().ShowPlacement(placementId, [this](AdEnding result) { HandleShowResult(result); });
        lastRewardedSource = "video";
    } else if (rewardBasedVideo && rewardBasedVideo->IsLoaded()) {
        Ads().Show(rewardBasedVideo);
        lastRewardedSource = "admob";
        RequestAdmobRewardBasedVideo();
    } else if (isLoaded) {
        Ads().Show(rewardedVideoAd);
        lastRewardedSource = "fb";
        isLoaded = false;
        LoadFBRewardedVideo();
    } else {
        lastRewardedSource = "none";
        engine::Object* canvas = GetScene().Find("Canvas");
        engine::Object* panel = noVideoPanel.Get();
        if (!panel && canvas) {
            panel = canvas->Find("NoVideoPanel"); // by name: the canvas's order is not fixed
        }
        if (panel) {
            panel->SetActive(true);
        } else {
            Log::Warning("No rewarded video is ready, and the scene has no panel to say so");
        }
    }
}

bool AdsSDK::isRewardVideoAvailable() const {
    // An ad on screen is not considered here, though it makes ShowRewardedVideoAd refuse, so true
    // does not promise that a press shows a video.
    return (rewardBasedVideo && rewardBasedVideo->IsLoaded()) || isLoaded || Ads().IsReady(placementId);
}

void AdsSDK::HandleShowResult(AdEnding result) {
    switch (result) {
    case AdEnding::Failed:
        Log::Error("Video failed to show");
        break;
    case AdEnding::Skipped:
    case AdEnding::ClosedEarly:
        Log::Warning("Video was skipped - Do NOT reward the player");
        break;
    case AdEnding::Finished:
        RewardPlayer();
        break;
    }
}

void AdsSDK::RequestAdmobRewardBasedVideo() {
    Log::Info("Loading Admob Rewarded Video");
    rewardBasedVideo = Ads().Load(AdNetworkId::Admob, AdFormat::RewardedVideo, AdmobAndroidRewardedVideoID);
    rewardBasedVideo->onLoaded = [] { Log::Info("HandleRewardBasedVideoLoaded event received"); };
    rewardBasedVideo->onFailedToLoad = [](const std::string& message) {
        Log::Info("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
    };
    rewardBasedVideo->onOpened = [] {
        Log::Info("HandleRewardBasedVideoOpened event received");
        Log::Info("HandleRewardBasedVideoStarted event received");
    };
    // A tap on the video takes the player to the advertiser, out of the game.
    rewardBasedVideo->onClicked = [] { Log::Info("HandleRewardBasedVideoLeftApplication event received"); };
    rewardBasedVideo->onEnded = [this](AdEnding ending) {
        if (ending == AdEnding::Finished) {
            RewardPlayer();
            Log::Info("HandleRewardBasedVideoRewarded event received for 1 Reward");
        }
        RequestAdmobRewardBasedVideo();
        Log::Info("HandleRewardBasedVideoClosed event received");
    };
}

void AdsSDK::LoadFBRewardedVideo() {
    Log::Info("Loading FB Rewarded Video");
    rewardedVideoAd = Ads().Load(AdNetworkId::Fb, AdFormat::RewardedVideo, fbAndroidRewardedID);
    std::weak_ptr<engine::Ad> self = rewardedVideoAd;
    rewardedVideoAd->onLoaded = [this, self] {
        Log::Info("RewardedVideo ad loaded.");
        isLoaded = true;
        didClose = false;
        Log::Info(std::string("RewardedVideo Ad loaded and is ") + Validity(self.lock()) + ".");
    };
    rewardedVideoAd->onFailedToLoad = [](const std::string& error) {
        Log::Info("RewardedVideo ad failed to load with error: " + error);
    };
    rewardedVideoAd->onOpened = [] { Log::Info("RewardedVideo ad logged impression."); };
    rewardedVideoAd->onClicked = [] { Log::Info("RewardedVideo ad clicked."); };
    rewardedVideoAd->onEnded = [this, self](AdEnding ending) {
        // A failed ending leaves here, before the reward and the release.
        if (ending == AdEnding::Failed) {
            if (!didClose) {
                Log::Info("Rewarded video activity destroyed without being closed first.");
                Log::Info("Game should resume. User should not get a reward.");
            }
            return;
        }
        // The network's server vouches only for a video watched to its end.
        Log::Info(ending == AdEnding::Finished
                      ? "Rewarded video ad validated by server"
                      : "Rewarded video ad not validated, or no response from server");
        // Paid on closing, also when closed early.
        Log::Info("Rewarded video ad did close.");
        didClose = true;
        RewardPlayer();
        Ads().Release(self.lock());
    };
}

void AdsSDK::RewardPlayer() {
    ParkController* gm = ParkController::Running();
    // With no park running there is nobody to pay, so the reward is dropped.
    if (!gm) {
        return;
    }
    // The id is read now, not when the video started, so it must stay unchanged while the video
    // plays: with 2 set, the investor's bonus is paid. An id not listed pays nothing.
    switch (ParkController::rewardedVideoID) {
    case 1:
        gm->OnRewardedForDouble();
        break;
    case 2:
        gm->OnRewardedForInvestor();
        break;
    case 3:
        gm->OnRewardedForShip();
        break;
    case ParkController::awayRewardId:
        gm->RewardAwayEarningsDoubled();
        break;
    default:
        break;
    }
}

} // namespace parkhaven
