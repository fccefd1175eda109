// The stand-in ads on screen: the full-screen overlay with its countdown and close button, and the
// banner's strip that the park's canvas leaves free.
#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasLayout.h"
#include "profile/Preferences.h"
#include "profile/SavedKeys.h"
#include "services/AdsSDK.h"
#include "support/PlayFixture.h"

#include <gtest/gtest.h>

namespace parkhaven {
namespace {

using testing::PlayFixture;

TEST(AdOverlayTest, AShownVideoCoversTheScreenUntilItEndsOrIsClosed) {
    PlayFixture play;
    play.Start();
    play.Run(5.0);
    engine::Object* overlay = play.Path("AdCanvas/FullScreenAd");
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->ActiveSelf());
    AdsSDK::instance->ShowRewardedVideoAd();
    play.Run(0.1);
    EXPECT_TRUE(overlay->ActiveSelf());
    EXPECT_EQ(play.Label("AdCanvas/FullScreenAd/Countdown"), "Ends in 5 s");
    EXPECT_EQ(play.Label("AdCanvas/FullScreenAd/Title"), "Stand-in rewarded video\nfrom the video network");
    // It covers the banner's strip too.
    ASSERT_TRUE(play.Path("AdCanvas/Banner")->ActiveSelf());
    EXPECT_EQ(engine::CanvasLayout::RaycastTarget(play.Scene(), {540.0f, 10.0f}, {1080.0f, 1920.0f}),
              overlay);
    play.Run(2.0);
    EXPECT_EQ(play.Label("AdCanvas/FullScreenAd/Countdown"), "Ends in 3 s");
    play.Path("AdCanvas/FullScreenAd/CloseButton")->GetComponent<engine::Button>()->Click();
    play.Run(0.1);
    EXPECT_FALSE(overlay->ActiveSelf());
    EXPECT_EQ(play.engine->GetAds().CountsOf(engine::AdNetworkId::Video).closed, 1);
}

// The banner's strip is left free from the first frame while the player has ads on, before the
// banner has loaded: when it comes (a moment after the start), nothing on the park's canvas
// moves or rescales, the heads-up display and the welcome-back panel included. With ads
// switched off the park has the whole screen.
TEST(AdOverlayTest, TheParkLeavesTheBannersStripFreeFromTheFirstFrame) {
    const glm::vec2 screen{540.0f, 960.0f};
    const char* const watched[] = {"Canvas/CoinsPanel", "Canvas/LevelPanel", "Canvas/HomeButton",
                                   "Canvas/SettingsButton", "Canvas/WelcomeBackPanel"};
    for (const bool adsOn : {true, false}) {
        SCOPED_TRACE(adsOn ? "ads on" : "ads off");
        PlayFixture play;
        play.own.SetInt(keys::profileShowAds, adsOn ? 0 : 1);
        play.Start(); // its first frame has run
        play.GetInput().SetScreenSize(screen);
        play.gm->welcomeBackPanel->SetActive(true);
        play.Step();
        auto* canvas = play.Path("Canvas")->GetComponent<engine::Canvas>();
        EXPECT_EQ(play.Path("AdCanvas/Banner")->ActiveSelf(), adsOn) << "its strip is there at once";
        EXPECT_EQ(play.Label("AdCanvas/Banner/Text"), "") << "blank: no banner has loaded yet";
        EXPECT_EQ(engine::CanvasLayout::Root(*canvas, screen).rect.y, adsOn ? 150.0f : 0.0f);
        std::vector<engine::Rect> before;
        for (const char* path : watched) {
            before.push_back(engine::CanvasLayout::Place(*play.Path(path), screen)->ScreenBounds());
        }
        play.Run(5.0);
        ASSERT_EQ(play.Label("AdCanvas/Banner/Text").empty(), !adsOn) << "the banner loads and shows";
        for (std::size_t i = 0; i < std::size(watched); ++i) {
            const engine::Rect now =
                engine::CanvasLayout::Place(*play.Path(watched[i]), screen)->ScreenBounds();
            EXPECT_NEAR(now.x, before[i].x, 0.01f) << watched[i];
            EXPECT_NEAR(now.y, before[i].y, 0.01f) << watched[i];
            EXPECT_NEAR(now.width, before[i].width, 0.01f) << watched[i];
            EXPECT_NEAR(now.height, before[i].height, 0.01f) << watched[i];
        }
        if (adsOn) {
            // Above the banner: the home button clears its strip.
            const engine::Rect strip =
                engine::CanvasLayout::Place(*play.Path("AdCanvas/Banner"), screen)->ScreenBounds();
            EXPECT_GE(before[2].y, strip.y + strip.height - 0.01f);
            // The player switches the ads off: the park takes the whole screen.
            Preferences profile = Preferences::Instance();
            profile.SetShowAds(1);
            AdsSDK::instance->RemoveBanners();
            play.Run(0.1);
            EXPECT_FALSE(play.Path("AdCanvas/Banner")->ActiveSelf());
            EXPECT_EQ(canvas->bottomInset, 0.0f);
        }
    }
}

TEST(AdOverlayTest, TheBannerSitsInsideTheSafeAreaAndTheParkKeepsAboveIt) {
    PlayFixture play;
    play.Start();
    const glm::vec2 screen{540.0f, 960.0f}; // canvas units are two pixels here
    play.GetInput().SetScreenSize(screen);
    const engine::ScreenInsets cases[] = {{0, 0, 0, 0}, {88, 0, 68, 0}, {0, 30, 40, 20}};
    play.Run(5.0); // the banner loads and shows
    ASSERT_TRUE(play.Path("AdCanvas/Banner")->ActiveSelf());
    for (const engine::ScreenInsets& insets : cases) {
        SCOPED_TRACE(::testing::Message()
                     << insets.top << "," << insets.right << "," << insets.bottom << "," << insets.left);
        play.GetInput().SetSafeInsets(insets);
        play.Run(0.1);
        const auto strip = engine::CanvasLayout::Place(*play.Path("AdCanvas/Banner"), screen);
        ASSERT_TRUE(strip);
        const engine::Rect b = strip->ScreenBounds();
        EXPECT_NEAR(b.y, insets.bottom, 0.01f) << "at the foot of the safe area, not under a home bar";
        EXPECT_NEAR(b.x, insets.left, 0.01f);
        EXPECT_NEAR(b.x + b.width, screen.x - insets.right, 0.01f);
        EXPECT_NEAR(b.height, 75.0f, 0.01f);
        // The home button, pinned to the park's foot, stays clear above the banner.
        const auto home = engine::CanvasLayout::Place(*play.Path("Canvas/HomeButton"), screen);
        ASSERT_TRUE(home);
        EXPECT_GE(home->ScreenBounds().y, b.y + b.height - 0.01f);
    }
}

} // namespace
} // namespace parkhaven
