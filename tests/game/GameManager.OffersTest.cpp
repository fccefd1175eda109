// The helicopter's investor offer and the ship offer on the real "GamePlay" scene.
#include "profile/Preferences.h"
#include "profile/SavedKeys.h"
#include "simulation/ShipHandler.h"
#include "support/PlayFixture.h"
#include "support/net/TestHttpServer.h"
#include "ui/Tutorials.h"

#include <functional>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace parkhaven {
namespace {

using testing::PlayFixture;
using testing::TestHttpServer;

// The names under which the two offers' checks are scheduled. Tests that don't need the wait call
// the methods of the same names directly.
constexpr const char* heliTimer = "SendRewardedVideoHeli";
constexpr const char* shipTimer = "ShowRewardedVideoShip";

// Only "/online" carries the marker; "/elsewhere" answers 200 without it, as a network's login
// page might. The server must outlive the parks that probe it, so each test creates it before its
// parks.
TestHttpServer ProbeServer() {
    return TestHttpServer({{"/online", 200, "<html itemscope itemtype=\"http://schema.org/WebPage\">"},
                           {"/elsewhere", 200, "<html><body>somewhere else</body></html>"}});
}

// A returning player's park, its probe at `path` of `server` (null: offline).
void StartPark(PlayFixture& play, const TestHttpServer& server, const char* path) {
    play.own.SetInt("t0", 1);
    // The probe is set up before Start(), so it is in place for the first check. Offline keeps a
    // good address, which leaves the flag as the only cause of failure.
    play.offline = path == nullptr;
    play.services.probeAddress = server.Address(path ? path : "/online");
    play.Start();
}

// The offer is (last offer + 18500 - balance) / 4 x 3 in whole numbers, with 18500 standing for
// the park's prices. The first one, at 5000 coins, is 13500 / 4 = 3375, times 3 = 10125.
TEST(InvestorOfferTest, TheOfferIsThreeQuartersOfTheDistanceToTheParksPricesAndGrowsFromTheLastOne) {
    PlayFixture play;
    play.Start();
    play.gm->OnClickitem(104);
    EXPECT_EQ(play.gm->InvestorRewardedCoins(), "10125");
    EXPECT_EQ(play.gm->rewardedCoinsText->text, "10.12 T(s)");
    EXPECT_EQ(GameManager::rewardedVideoID, 2);
    EXPECT_TRUE(GameManager::isPanelOpen);
    EXPECT_EQ(play.gm->currentItemSelected, 104);
    EXPECT_TRUE(play.gm->rewardedPanel->ActiveSelf());

    // Opened again without taking it: from 10125, not from 0.
    play.gm->OnCloseRewardedPanel();
    play.gm->OnClickitem(104);
    // 23625 / 4 is cut to 5906 before it is multiplied, which gives 17718.
    EXPECT_EQ(play.gm->InvestorRewardedCoins(), "17718"); // (10125 + 18500 - 5000) / 4 x 3
    EXPECT_EQ(GameManager::rewardedVideoID, 2);

    // Closed without the video: a video that ends now pays nothing, though the id still says 2.
    play.gm->OnCloseRewardedPanel();
    ASSERT_EQ(GameManager::rewardedVideoID, 2);
    play.gm->OnRewardedForInvestor();
    EXPECT_EQ(Preferences(play.own).Score(), "5000");

    // A balance equal to the sum gives nothing.
    PlayFixture even;
    Preferences(even.own).SetScore("18500");
    even.Start();
    even.gm->OnClickitem(104);
    EXPECT_EQ(even.gm->InvestorRewardedCoins(), "0");

    // The quarter is taken before the three: (18500 - 5001) / 4 = 3374, times 3.
    PlayFixture odd;
    // Multiplying first would give 40497 / 4 = 10124, so this balance tells the two orders apart.
    Preferences(odd.own).SetScore("5001");
    odd.Start();
    odd.gm->OnClickitem(104);
    EXPECT_EQ(odd.gm->InvestorRewardedCoins(), "10122");
}

TEST(InvestorOfferTest, TheVideoPaysTheOfferOnceAndTheHelicopterLeaves) {
    TestHttpServer server = ProbeServer();
    PlayFixture play;
    StartPark(play, server, "/online");
    // Calls the check directly instead of waiting for its timer. The probe finds the marker, so
    // the helicopter sets out, and its button appears only once it has landed.
    play.gm->SendRewardedVideoHeli();
    ASSERT_TRUE(play.RunUntil([&] { return play.gm->heliBtn->ActiveSelf(); }, 30.0))
        << "lands and shows its marker";
    EXPECT_EQ(GameManager::HeliPhaseName(play.gm->heliPhase), std::string("landed"));
    EXPECT_TRUE(play.gm->tutorials->IsShowing());
    EXPECT_EQ(play.gm->tutorials->Index, 4);
    // The tutorial is saved as seen when it is shown, not when the player closes it.
    EXPECT_EQ(play.own.GetInt("t2"), 1);

    // With 5000 coins and no earlier offer the sum is 10125 again, so the payment must end at
    // 15125.
    Preferences(play.own).SetScore("5000"); // what the park earned meanwhile is not the offer's
    play.gm->OnClickitem(104);
    play.gm->OnRewardedForInvestor();
    EXPECT_EQ(Preferences(play.own).Score(), "15125");
    EXPECT_EQ(play.gm->statistics.Session().earned[static_cast<int>(IncomeSource::Investors)], "10125");
    EXPECT_FALSE(play.gm->rewardedPanel->ActiveSelf());
    EXPECT_FALSE(GameManager::isPanelOpen);
    EXPECT_EQ(GameManager::rewardedVideoID, 0);
    EXPECT_EQ(play.gm->InvestorRewardedCoins(), "10125") << "kept for the next offer";
    // The payment has cleared the id. Setting it back to 2 by hand makes sure the second call is
    // refused because the offer is used up, not because of the id.
    GameManager::rewardedVideoID = 2;
    play.gm->OnRewardedForInvestor(); // a second video for the same offer
    EXPECT_EQ(Preferences(play.own).Score(), "15125");

    ASSERT_TRUE(play.RunUntil([&] { return !play.gm->heli->ActiveSelf(); }, 30.0)) << "flies off";
    EXPECT_FALSE(play.gm->heliBtn->ActiveSelf());
    // Nobody has closed the dialog that opened at the landing, so it is the departure that takes
    // it away.
    EXPECT_FALSE(play.gm->tutorials->IsShowing()) << "and its tutorial's dialog goes with it";
}

TEST(InvestorOfferTest, TheBackKeyClosesTheOfferAsItsCloseButtonDoes) {
    TestHttpServer server = ProbeServer();
    PlayFixture play;
    StartPark(play, server, "/online");
    play.gm->SendRewardedVideoHeli();
    ASSERT_TRUE(play.RunUntil([&] { return play.gm->heliBtn->ActiveSelf(); }, 30.0));
    // The landing opened a tutorial dialog. It is closed first, which leaves the offer's panel as
    // the thing for the back key to close.
    play.gm->tutorials->OnClose();
    play.gm->OnClickitem(104);
    EXPECT_TRUE(play.gm->OnBackKey());
    EXPECT_FALSE(play.gm->rewardedPanel->ActiveSelf());
    EXPECT_FALSE(GameManager::isPanelOpen);
    // Closing the offer without the video also ends it: the helicopter leaves instead of waiting
    // for another tap.
    EXPECT_EQ(GameManager::HeliPhaseName(play.gm->heliPhase), std::string("leaving"));
}

// Offline, the check is scheduled again and the helicopter's phase stays "waiting". A page without
// the marker ends the checks, with the phase "away". With the marker the offer comes and its timer
// is no longer needed.
TEST(OfferChecksTest, OfflineRetriesAPageWithoutTheMarkerStopsAndTheMarkerBringsTheOffer) {
    TestHttpServer server = ProbeServer();
    struct Case {
        const char* path;
        bool retries;
        bool comes;
    };
    for (const Case& c :
         {Case{nullptr, true, false}, Case{"/elsewhere", false, false}, Case{"/online", false, true}}) {
        SCOPED_TRACE(c.path ? c.path : "offline");
        PlayFixture play;
        StartPark(play, server, c.path);
        EXPECT_TRUE(play.gm->IsInvoking(heliTimer)) << "the first checks are scheduled by the traffic";
        EXPECT_TRUE(play.gm->IsInvoking(shipTimer));
        // Long enough for the first check of both offers to have run.
        play.Run(100.1);
        EXPECT_EQ(play.gm->IsInvoking(heliTimer), c.retries);
        EXPECT_EQ(play.gm->IsInvoking(shipTimer), c.retries);
        // The helicopter itself is checked, not its button, which stays hidden until the landing.
        EXPECT_EQ(play.gm->heli->ActiveSelf(), c.comes);
        EXPECT_EQ(play.gm->shipBtn->ActiveSelf(), c.comes);
        // With the offer on its way the phase depends on how far the flight has got, so it is
        // compared only in the other two cases.
        if (!c.comes) {
            EXPECT_EQ(GameManager::HeliPhaseName(play.gm->heliPhase),
                      std::string(c.retries ? "waiting" : "away"));
        }
    }
}

TEST(ShipOfferTest, EachOpeningDrawsTenToSeventyVisitorsAndTheVideoSendsTheShipOnce) {
    TestHttpServer server = ProbeServer();
    PlayFixture play;
    StartPark(play, server, "/online");
    play.gm->ShowRewardedVideoShip();
    EXPECT_TRUE(play.gm->shipBtn->ActiveSelf());
    EXPECT_EQ(play.gm->tutorials->Index, 5);
    EXPECT_EQ(play.own.GetInt("t3"), 1);

    // Both ends of 10 to 70 are allowed, 61 values in all. Sixty even draws would give about 38
    // different ones, so asking for more than 20 leaves a wide margin for chance.
    std::set<std::int32_t> drawn;
    for (int i = 0; i < 60; ++i) {
        play.gm->OnClickitem(105);
        // The number is static and drawn anew at each opening, so it is read right after the tap.
        const std::int32_t n = ShipHandler::noOfVisitors;
        EXPECT_GE(n, 10);
        EXPECT_LE(n, 70);
        EXPECT_EQ(play.gm->shipRewardedPeoplesText->text, std::to_string(n));
        drawn.insert(n);
        play.gm->OnCloseShipRewardedPanel();
        EXPECT_TRUE(play.gm->shipBtn->ActiveSelf()) << "closed without the video: the offer stays";
    }
    EXPECT_GT(drawn.size(), 20u) << "a new number each time";

    play.gm->OnClickitem(105);
    EXPECT_EQ(GameManager::rewardedVideoID, 3);
    play.gm->OnRewardedForShip();
    EXPECT_TRUE(play.gm->ship->ActiveSelf());
    // Compared before any Run(), while the ship is still at its starting point; the small
    // tolerance is for float rounding.
    EXPECT_LT(glm::distance(play.gm->ship->transform.position, glm::vec3(281.1f, -34.0f, 233.8f)), 1e-3f);
    EXPECT_FALSE(play.gm->shipBtn->ActiveSelf());
    EXPECT_FALSE(play.gm->shipRewardedPanel->ActiveSelf());
    EXPECT_EQ(GameManager::rewardedVideoID, 3) << "kept";
    auto* handler = play.gm->ship->GetComponent<ShipHandler>();
    // Copied before the second call, so the wait below is for the group of the first video
    // whatever that call does to the static number.
    const std::int32_t group = ShipHandler::noOfVisitors;
    play.gm->OnRewardedForShip(); // a later video with the id still 3
    // The id is still 3 at the second call, so the refusal must come from the offer having been
    // taken.
    EXPECT_EQ(play.gm->bonusesPaid, 1);

    EXPECT_TRUE(play.RunUntil([&] { return handler->x == group; }, 400.0)) << "every visitor gets off";
    ASSERT_TRUE(play.RunUntil([&] { return !play.gm->ship->ActiveSelf(); }, 400.0))
        << "and the ship sails away";
}

// An offer's tutorial asks for its button: its dialog goes with the offer, the ship's once the
// ship is taken (closing its offer without the video leaves it), the helicopter's once the
// helicopter leaves (its offer closed without the video). When it waits behind another tutorial,
// that one stays, and the offer's is let go unseen.
TEST(OfferTutorialsTest, AnOffersTutorialGoesWithTheOffer) {
    TestHttpServer server = ProbeServer();
    const struct Case {
        const char* offer;
        std::int32_t tutorial;
        // The steps run in this order on a fresh park: the offer comes, its panel is closed
        // without the video where that keeps the offer, then the offer ends. For the helicopter
        // such a closing is itself the end, so its middle step is empty and the closing is in the
        // last one.
        std::function<void(PlayFixture&)> arrive, leaveWithoutTheVideo, go;
    } cases[] = {
        {"the ship", 5, [](PlayFixture& play) { play.gm->ShowRewardedVideoShip(); },
         [](PlayFixture& play) {
             play.gm->OnClickitem(105);
             play.gm->OnCloseShipRewardedPanel();
             // Holds in both rounds: the dialog showing is either the ship's own or the
             // enclosure's in front of it.
             EXPECT_TRUE(play.gm->tutorials->IsShowing()) << "not taken yet";
         },
         [](PlayFixture& play) {
             play.gm->OnClickitem(105);
             play.gm->OnRewardedForShip();
             EXPECT_FALSE(play.gm->shipBtn->ActiveSelf());
         }},
        {"the helicopter", 4,
         [](PlayFixture& play) {
             play.gm->SendRewardedVideoHeli();
             // ASSERT macros need a function that returns void, as these lambdas do. A failure
             // leaves the lambda, not the test.
             ASSERT_TRUE(play.RunUntil([&] { return play.gm->heliBtn->ActiveSelf(); }, 30.0));
         },
         [](PlayFixture&) {},
         [](PlayFixture& play) {
             play.gm->OnClickitem(104);
             play.gm->OnCloseRewardedPanel();
             ASSERT_TRUE(play.RunUntil([&] { return !play.gm->heliBtn->ActiveSelf(); }, 5.0));
         }},
    };
    for (const Case& c : cases) {
        for (const bool behindAnother : {false, true}) {
            SCOPED_TRACE(std::string(c.offer) + (behindAnother ? ", behind the enclosure's tutorial" : ""));
            PlayFixture play;
            StartPark(play, server, "/online");
            GameManager& gm = *play.gm;
            Tutorials& tutorials = *gm.tutorials;
            if (behindAnother) {
                // Opened before the offer arrives, so the offer's tutorial has to wait behind this
                // one and the index stays 3.
                gm.OnClickitem(1); // the enclosure's tutorial, three lines
                ASSERT_EQ(tutorials.Index, 3);
            }
            c.arrive(play);
            ASSERT_TRUE(tutorials.IsShowing());
            ASSERT_EQ(tutorials.Index, behindAnother ? 3 : c.tutorial);
            c.leaveWithoutTheVideo(play);
            c.go(play);
            // Gives the game a moment to update the dialog after the offer has gone.
            play.Run(0.1);
            EXPECT_EQ(tutorials.IsShowing(), behindAnother);
            if (behindAnother) {
                EXPECT_EQ(tutorials.Index, 3) << "the other tutorial stays";
                // One close for each of the three lines. After the last, a tutorial still waiting
                // would get its turn.
                for (int line = 0; line < 3; ++line) {
                    gm.OnClickCloseTutorials();
                }
            }
            // Time for a waiting tutorial to open, so that the hidden dialog below proves the
            // offer's was dropped and not just late.
            play.Run(0.1);
            EXPECT_FALSE(tutorials.GetObject()->ActiveSelf()) << "and the offer's does not come";
        }
    }
}

} // namespace
} // namespace parkhaven
