// The stand-in ad networks: load times, fill or no fill, and how a shown ad ends.
#include "engine/ads/AdNetworks.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Runs AdNetworks on a clock that the tests move by hand. A test sets a network's plan or takes
// the default one, loads ads, calls Advance, and reads the outcome from the ad's callbacks, its
// state and the per-network counters. Advance takes the absolute time, not a step, so later calls
// must pass larger or equal values. Banners and full-screen ads occupy separate places on screen,
// and placements sit on top as named slots that load their own ads.
TEST(AdNetworksTest, ARequestLoadsAfterItsNetworksLoadTimeAndFillsAsPlanned) {
    for (const bool fills : {true, false}) {
        AdNetworks ads;
        ads.SetPlan(AdNetworkId::Fb, {fills, 3.0, AdEnding::Finished});
        AdHandle ad = ads.Load(AdNetworkId::Fb, AdFormat::Interstitial, "unit");
        int loaded = 0;
        std::string failure;
        ad->onLoaded = [&] { ++loaded; };
        ad->onFailedToLoad = [&](const std::string& message) { failure = message; };
        ads.Advance(2.9);
        EXPECT_EQ(ad->GetState(), Ad::State::Loading);
        // The request was made at time 0, so it is due at exactly 3.0. The extra call at 4.0 would
        // raise loaded to 2 if the event fired again.
        ads.Advance(3.0);
        ads.Advance(4.0);
        EXPECT_EQ(loaded, fills ? 1 : 0);
        EXPECT_EQ(failure, fills ? "" : AdNetworks::noFillMessage);
        EXPECT_EQ(ad->IsLoaded(), fills);
        EXPECT_EQ(ads.CountsOf(AdNetworkId::Fb).fills, fills ? 1 : 0);
        EXPECT_EQ(ads.CountsOf(AdNetworkId::Fb).noFills, fills ? 0 : 1);
        EXPECT_EQ(ads.CountsOf(AdNetworkId::Admob).requests, 0);
    }
}

TEST(AdNetworksTest, AShownVideoEndsAsItsNetworkSaysAndOnlyOneIsOnScreen) {
    struct Case {
        AdEnding ending;
        double endsAfter;
    };
    for (const Case& c :
         {Case{AdEnding::Finished, AdNetworks::videoSeconds},
          Case{AdEnding::Skipped, AdNetworks::earlySeconds},
          Case{AdEnding::ClosedEarly, AdNetworks::earlySeconds}, Case{AdEnding::Failed, 0.0}}) {
        AdNetworks ads;
        ads.SetPlan(AdNetworkId::Admob, {true, 1.0, c.ending});
        AdHandle video = ads.Load(AdNetworkId::Admob, AdFormat::RewardedVideo, "v");
        AdHandle other = ads.Load(AdNetworkId::Admob, AdFormat::Interstitial, "i");
        ads.Advance(1.0);
        std::vector<AdEnding> endings;
        int opened = 0;
        video->onOpened = [&] { ++opened; };
        video->onEnded = [&](AdEnding e) { endings.push_back(e); };
        ASSERT_TRUE(ads.Show(video));
        EXPECT_FALSE(ads.Show(other)) << "one full-screen ad at a time";
        EXPECT_FALSE(ads.Show(video)) << "shown already";
        // Show returns true for a failing ad too. The caller learns of the failure only through
        // onEnded, and onOpened stays silent.
        EXPECT_EQ(opened, c.ending == AdEnding::Failed ? 0 : 1);
        // The failing row has no time before its end to test: 1.0 + 0.0 - 0.01 would set the clock
        // back to 0.99.
        if (c.endsAfter > 0.0) {
            ads.Advance(1.0 + c.endsAfter - 0.01);
            EXPECT_TRUE(endings.empty());
            EXPECT_EQ(ads.Shown(), video.get());
        }
        // For the failing row this advances to 1.0 again, the time already reached. Show(other)
        // was refused before it, so a failed ad holds the screen until this call.
        ads.Advance(1.0 + c.endsAfter);
        // Comparing the whole list also catches an ending that is delivered twice.
        EXPECT_EQ(endings, std::vector<AdEnding>{c.ending});
        EXPECT_EQ(ads.Shown(), nullptr);
        EXPECT_TRUE(ads.Show(other)) << "the screen is free again";
    }
}

TEST(AdNetworksTest, TheCloseButtonEndsTheVideoEarlyAndReleasingTwiceIsHarmless) {
    AdNetworks ads;
    AdHandle banner = ads.Load(AdNetworkId::Admob, AdFormat::Banner, "b");
    AdHandle video = ads.Load(AdNetworkId::Admob, AdFormat::RewardedVideo, "v");
    ads.Advance(5.0);
    ASSERT_TRUE(ads.Show(banner));
    EXPECT_EQ(ads.Banner(), banner.get());
    ads.Release(banner);
    ads.Release(banner);
    ads.Release(nullptr);
    EXPECT_EQ(ads.Banner(), nullptr);
    EXPECT_FALSE(banner->IsValid());

    // Starts at an ending the close must not give, so a callback that never ran would show.
    AdEnding ending = AdEnding::Finished;
    video->onEnded = [&](AdEnding e) { ending = e; };
    ASSERT_TRUE(ads.Show(video));
    ads.CloseShown();
    // The clock stays at 5.0, so the ending cannot come from the video's running time.
    ads.Advance(5.0);
    EXPECT_EQ(ending, AdEnding::ClosedEarly);
    EXPECT_EQ(ads.CountsOf(AdNetworkId::Admob).closed, 1);
}

TEST(AdNetworksTest, ATapOnTheAdOnScreenOrTheBannerIsAClickThatLeavesItOn) {
    AdNetworks ads;
    AdHandle banner = ads.Load(AdNetworkId::Fb, AdFormat::Banner, "b");
    AdHandle video = ads.Load(AdNetworkId::Admob, AdFormat::RewardedVideo, "v");
    ads.Advance(5.0);
    EXPECT_FALSE(ads.ClickShown()) << "nothing on screen";
    EXPECT_FALSE(ads.ClickBanner()) << "loaded, not shown";
    int bannerClicks = 0, videoClicks = 0;
    banner->onClicked = [&] { ++bannerClicks; };
    video->onClicked = [&] {
        ++videoClicks;
        // The handler is replaced while it runs. The second tap then finds no handler but still
        // counts: videoClicks stays 1 while the network's clicks reach 2.
        video->onClicked = {}; // an event may drop its own events
    };
    ASSERT_TRUE(ads.Show(banner));
    ASSERT_TRUE(ads.Show(video));
    EXPECT_TRUE(ads.ClickBanner());
    EXPECT_TRUE(ads.ClickShown());
    EXPECT_TRUE(ads.ClickShown());
    EXPECT_EQ(bannerClicks, 1);
    EXPECT_EQ(videoClicks, 1);
    EXPECT_EQ(ads.CountsOf(AdNetworkId::Fb).clicks, 1);
    EXPECT_EQ(ads.CountsOf(AdNetworkId::Admob).clicks, 2);
    EXPECT_EQ(ads.Shown(), video.get()) << "a click does not end the ad";
    EXPECT_EQ(ads.Banner(), banner.get());

    ads.Advance(5.0 + AdNetworks::videoSeconds);
    ads.Release(banner);
    EXPECT_FALSE(ads.ClickShown()) << "it ended";
    EXPECT_FALSE(ads.ClickBanner()) << "released";
    EXPECT_EQ(ads.CountsOf(AdNetworkId::Admob).clicks, 2);
}

TEST(AdNetworksTest, PlacementsReloadAfterEachShow) {
    AdNetworks ads;
    ads.PreparePlacements({"rewardedVideo", "video"});
    EXPECT_FALSE(ads.IsReady("rewardedVideo"));
    ads.Advance(10.0);
    EXPECT_TRUE(ads.IsReady("rewardedVideo"));
    EXPECT_FALSE(ads.IsReady("video1")) << "never prepared";
    // Starts as Failed, so Finished can only have come from the callback.
    AdEnding result = AdEnding::Failed;
    ASSERT_TRUE(ads.ShowPlacement("rewardedVideo", [&](AdEnding e) { result = e; }));
    EXPECT_FALSE(ads.IsReady("rewardedVideo")) << "the next one is loading";
    // The show began at 10.0, so by 20.0 the video must have ended and its replacement must have
    // loaded.
    ads.Advance(20.0);
    EXPECT_EQ(result, AdEnding::Finished);
    EXPECT_TRUE(ads.IsReady("rewardedVideo"));
}

} // namespace
} // namespace engine
