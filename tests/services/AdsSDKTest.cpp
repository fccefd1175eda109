// Ad mediation on the real "GamePlay" scene with the stand-in networks scripted case by case: the
// rewarded video's fall-back order, how each network's ending pays, the reward dispatch, the
// interstitial and after-play counters, the ads switch and the banner's fall-back.
#include "services/AdsSDK.h"
#include "camera/LookAtObjects.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "profile/Preferences.h"
#include "profile/SavedKeys.h"
#include "simulation/ShipHandler.h"
#include "support/PlayFixture.h"

#include <gtest/gtest.h>

namespace parkhaven {
namespace {

using engine::AdEnding;
using engine::AdFormat;
using engine::AdNetworkId;
using testing::PlayFixture;

struct Plans {
    bool video = true, admob = true, fb = true;
    AdEnding ending = AdEnding::Finished;
};

// Starts the park with the networks planned, and lets every start-up request load.
AdsSDK& StartWith(PlayFixture& play, const Plans& p) {
    play.Start();
    engine::AdNetworks& ads = play.engine->GetAds();
    ads.SetPlan(AdNetworkId::Video, {p.video, 4.0, p.ending});
    ads.SetPlan(AdNetworkId::Admob, {p.admob, 2.0, p.ending});
    ads.SetPlan(AdNetworkId::Fb, {p.fb, 3.0, p.ending});
    play.Run(5.0);
    return *AdsSDK::instance;
}

TEST(AdsSDKTest, RewardedVideosFallBackFromTheVideoNetworkToAdmobToFb) {
    struct Case {
        Plans plans;
        const char* shown;
        int admobRequests; // after the show: start-up's three, and one more when Admob showed
    };
    const Case cases[] = {
        {{true, true, true}, "video", 3},
        {{false, true, true}, "admob", 4},
        {{false, false, true}, "fb", 3},
        {{false, false, false}, "none", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        PlayFixture play;
        AdsSDK& sdk = StartWith(play, c.plans);
        EXPECT_EQ(sdk.isRewardVideoAvailable(), std::string(c.shown) != "none");
        sdk.ShowRewardedVideoAd();
        EXPECT_EQ(sdk.LastRewardedSource(), c.shown);
        const engine::AdNetworks& ads = play.engine->GetAds();
        EXPECT_EQ(ads.Shown() != nullptr, std::string(c.shown) != "none");
        EXPECT_EQ(sdk.noVideoPanel->ActiveSelf(), std::string(c.shown) == "none");
        EXPECT_EQ(ads.CountsOf(AdNetworkId::Admob).requests, c.admobRequests);
        if (std::string(c.shown) == "fb") {
            EXPECT_FALSE(sdk.isLoaded) << "cleared when the fb video shows";
            // Its interstitial, its rewarded video, the banner's fall-back, and the next video asked
            // for at once.
            EXPECT_EQ(ads.CountsOf(AdNetworkId::Fb).requests, 4);
        }
    }
}

// Without its reference the notice is found by name, whatever the canvas's order.
TEST(AdsSDKTest, WithNoVideoReadyTheNoticeShowsEvenWithoutItsReference) {
    PlayFixture play;
    AdsSDK& sdk = StartWith(play, {false, false, false});
    engine::Object* notice = sdk.noVideoPanel.Get();
    sdk.noVideoPanel = {};
    sdk.ShowRewardedVideoAd();
    EXPECT_TRUE(notice->ActiveSelf());
}

TEST(AdsSDKTest, EachNetworksEndingPaysTheInvestorOnceOrNotAtAll) {
    struct Case {
        Plans plans;
        bool paid;
    };
    const Case cases[] = {
        {{true, true, true, AdEnding::Finished}, true},
        {{true, true, true, AdEnding::Skipped}, false},
        {{true, true, true, AdEnding::Failed}, false},
        {{false, true, true, AdEnding::Finished}, true},
        {{false, true, true, AdEnding::ClosedEarly}, false},
        {{false, false, true, AdEnding::ClosedEarly}, true}, // fb pays on closing
        {{false, false, true, AdEnding::Skipped}, true},
        {{false, false, true, AdEnding::Failed}, false}, // its screen went without a close
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(&c - cases));
        PlayFixture play;
        AdsSDK& sdk = StartWith(play, c.plans);
        play.gm->OnClickitem(104);
        sdk.ShowRewardedVideoAd();
        play.Run(6.0);
        EXPECT_EQ(play.engine->GetAds().Shown(), nullptr);
        EXPECT_EQ(Preferences(play.own).Score(), c.paid ? "15125" : "5000");
        EXPECT_EQ(play.gm->rewardedPanel->ActiveSelf(), !c.paid);
        EXPECT_EQ(play.gm->bonusesPaid, c.paid ? 1 : 0);
        if (c.paid) {
            sdk.RewardPlayer(); // the id is 0 now
            EXPECT_EQ(play.gm->bonusesPaid, 1);
        }
    }
}

TEST(AdsSDKTest, RewardPlayerDispatchesOnTheRewardedVideoId) {
    struct Case {
        std::int32_t id;
        const char* score;
        bool ship;
    };
    for (const Case& c : {Case{0, "5000", false}, Case{1, "5600", false}, Case{2, "15125", false},
                          Case{3, "5000", true}, Case{7, "5000", false}}) {
        SCOPED_TRACE(c.id);
        PlayFixture play;
        Preferences(play.own).SetLevel(1);
        AdsSDK& sdk = StartWith(play, {});
        // Every offer open at once, each waiting for its video.
        play.gm->OnClickitem(104); // 10125
        play.gm->OnClickitem(105);
        play.gm->LevelUpdatePanel->SetActive(true);
        GameManager::rewardedVideoID = c.id;
        sdk.RewardPlayer();
        EXPECT_EQ(Preferences(play.own).Score(), c.score);
        EXPECT_EQ(play.gm->ship->ActiveSelf(), c.ship);
    }
}

TEST(AdsSDKTest, InterstitialsEveryThirdCallAndVideosAfterPlayAlternate) {
    PlayFixture play;
    AdsSDK& sdk = StartWith(play, {});
    const engine::AdNetworks& ads = play.engine->GetAds();
    std::vector<bool> shown;
    for (int call = 1; call <= 7; ++call) {
        sdk.ShowAdBeforeGamePlay();
        shown.push_back(ads.Shown() != nullptr);
        play.Run(5.0); // the interstitial ends, the next one loads
    }
    EXPECT_EQ(shown, (std::vector<bool>{true, false, false, true, false, false, true}));
    EXPECT_EQ(sdk.adsCount, 7);

    std::vector<std::string> placements;
    for (int call = 1; call <= 3; ++call) {
        sdk.ShowAdAfterGamePlay();
        placements.push_back(ads.Shown() ? ads.Shown()->Unit() : "");
        play.Run(6.0);
    }
    EXPECT_EQ(placements, (std::vector<std::string>{"video", "video1", "video"}));
    EXPECT_EQ(sdk.VidoraAdsCalls, 3);
}

TEST(AdsSDKTest, WithAdsOffOnlyRewardedVideosLoadAndShow) {
    // Ads off from the start: no banner, no interstitial, counters still; rewarded videos stay.
    PlayFixture off;
    Preferences(off.own).SetShowAds(1);
    AdsSDK& quiet = StartWith(off, {});
    const engine::AdNetworks& none = off.engine->GetAds();
    EXPECT_EQ(none.CountsOf(AdNetworkId::Admob).requests, 1) << "its rewarded video only";
    EXPECT_EQ(none.CountsOf(AdNetworkId::Fb).requests, 1);
    quiet.ShowAdBeforeGamePlay();
    quiet.ShowAdAfterGamePlay();
    quiet.ShowBanner();
    quiet.HideBanner();
    EXPECT_EQ(none.Shown(), nullptr);
    EXPECT_EQ(none.Banner(), nullptr);
    EXPECT_EQ(quiet.adsCount, 0);
    EXPECT_EQ(quiet.VidoraAdsCalls, 0);
    quiet.ShowRewardedVideoAd();
    EXPECT_EQ(quiet.LastRewardedSource(), "video");
}

// The game's two breaks: a level's reward collected (an interstitial before play goes on) and the
// office closed after an island was bought (a video after play). The break's ad takes the
// banner's place, and a banner comes back when it ends; with ads off nothing shows.
TEST(AdsSDKTest, TheGamesBreaksShowTheirAdInPlaceOfTheBanner) {
    struct Case {
        const char* name;
        bool adsOn;
        bool buyIsland;    // else collect a level's reward
        const char* shown; // the break ad's unit, or nullptr for none
    };
    const Case cases[] = {
        {"level reward", true, false, AdsSDK::testInterstitialId},
        {"island bought", true, true, "video"},
        {"level reward, ads off", false, false, nullptr},
        {"island bought, ads off", false, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayFixture play;
        Preferences profile(play.own);
        profile.SetShowAds(c.adsOn ? 0 : 1);
        profile.SetScore("1000000");
        AdsSDK& sdk = StartWith(play, {});
        GameManager& gm = *play.gm;
        const engine::AdNetworks& ads = play.engine->GetAds();
        ASSERT_EQ(ads.Banner() != nullptr, c.adsOn);
        gm.OnClickitem(items::office);
        gm.OnCloseOfficePanel();
        EXPECT_EQ(ads.Shown(), nullptr) << "closing the office with nothing bought is no break";
        if (c.buyIsland) {
            gm.OnClickitem(items::office);
            gm.OnClickBuyIsland(); // the camera flies to it, and the office closes
            EXPECT_FALSE(gm.officePanel->ActiveSelf());
            // The player sees the new island first: the break comes when the camera is there.
            const auto* flight = play.Scene().FindObjectOfType<LookAtObjects>();
            ASSERT_NE(flight, nullptr);
            play.Run(0.5);
            EXPECT_NE(flight->CurrentPhase(), LookAtObjects::Phase::Idle);
            EXPECT_EQ(ads.Shown(), nullptr) << "no ad over the flight";
            EXPECT_TRUE(
                play.RunUntil([&] { return flight->CurrentPhase() == LookAtObjects::Phase::Idle; }, 10.0));
            play.Run(PlayFixture::frame);
        } else {
            gm.OnClickUpdateLevel();
            gm.OnClickNoOfLevelUpdate();
        }
        EXPECT_EQ(ads.Shown() ? ads.Shown()->Unit() : "", c.shown ? c.shown : "");
        EXPECT_EQ(ads.Banner(), nullptr) << "no banner beside the break's ad, nor with ads off";
        EXPECT_EQ(sdk.adsCount + sdk.VidoraAdsCalls, c.adsOn ? 1 : 0);
        play.Run(8.0); // the ad ends, and a new banner loads
        EXPECT_EQ(ads.Shown(), nullptr);
        EXPECT_EQ(ads.Banner() != nullptr, c.adsOn);
    }
}

// Taps on the overlay's ad and on the banner strip reach the shown ad's click event, which each
// network logs in its own words; the networks without a click event only count it.
TEST(AdsSDKTest, ClicksOnTheAdAndTheBannerAreLoggedByTheirNetworks) {
    struct Case {
        Plans plans;
        const char* adClick;     // logged for a tap on the rewarded video; empty: nothing
        const char* bannerClick; // for a tap on the banner
    };
    const Case cases[] = {
        {{true, true, true}, "", ""},
        {{false, true, true}, "HandleRewardBasedVideoLeftApplication event received", ""},
        {{false, false, true}, "RewardedVideo ad clicked.", "Banner clicked."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.adClick);
        PlayFixture play;
        AdsSDK& sdk = StartWith(play, c.plans);
        sdk.ShowRewardedVideoAd();
        play.Run(0.1); // the overlay comes on
        ASSERT_NE(play.engine->GetAds().Shown(), nullptr);
        engine::Log::Instance().Clear();
        ASSERT_TRUE(play.Path("AdCanvas/FullScreenAd")->GetComponent<engine::Button>()->Click());
        ASSERT_NE(play.engine->GetAds().Banner(), nullptr);
        ASSERT_TRUE(play.Path("AdCanvas/Banner")->GetComponent<engine::Button>()->Click());
        std::vector<std::string> logged;
        for (const engine::LogEntry& e : engine::Log::Instance().Entries()) {
            logged.push_back(e.message);
        }
        std::vector<std::string> expected;
        for (const char* line : {c.adClick, c.bannerClick}) {
            if (*line) {
                expected.emplace_back(line);
            }
        }
        EXPECT_EQ(logged, expected);
        EXPECT_NE(play.engine->GetAds().Shown(), nullptr) << "the ad stays on";
    }

    // The fb interstitial has a click of its own.
    PlayFixture play;
    AdsSDK& sdk = StartWith(play, {true, false, true});
    sdk.ShowAdBeforeGamePlay();
    ASSERT_NE(play.engine->GetAds().Shown(), nullptr);
    engine::Log::Instance().Clear();
    play.engine->GetAds().ClickShown();
    EXPECT_TRUE(engine::Log::Instance().Contains(engine::LogLevel::Info, "Interstitial ad clicked."));
}

TEST(AdsSDKTest, AFailedAdmobBannerFallsBackToFbAndLaterAdmobBannersOnlyReleaseIt) {
    PlayFixture play;
    AdsSDK& sdk = StartWith(play, {true, false, true});
    const engine::AdNetworks& ads = play.engine->GetAds();
    ASSERT_NE(ads.Banner(), nullptr);
    EXPECT_EQ(ads.Banner()->Network(), AdNetworkId::Fb);
    ASSERT_TRUE(sdk.adView);

    play.engine->GetAds().SetPlan(AdNetworkId::Admob, {true, 1.0, AdEnding::Finished});
    sdk.ShowBanner();
    play.Run(2.0);
    EXPECT_EQ(ads.Banner(), nullptr) << "the fb view is released and the Admob banner not shown";
    EXPECT_TRUE(sdk.adView) << "the field keeps its view";
}

TEST(AdsSDKTest, BeforeAnyFallBackALoadedAdmobBannerShows) {
    PlayFixture plain;
    StartWith(plain, {});
    ASSERT_NE(plain.engine->GetAds().Banner(), nullptr);
    EXPECT_EQ(plain.engine->GetAds().Banner()->Network(), AdNetworkId::Admob);
    AdsSDK::instance->HideBanner();
    EXPECT_EQ(plain.engine->GetAds().Banner(), nullptr);
}

} // namespace
} // namespace parkhaven
