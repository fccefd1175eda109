// The office panel: tabs, the first-opening hint, campaign prices and purchases.
#include "engine/core/Log.h"
#include "numbers/NumberFormatter.h"
#include "profile/SavedKeys.h"
#include "support/PanelFixture.h"
#include "support/PlayFixture.h"
#include "ui/Tutorials.h"

#include <functional>
#include <gtest/gtest.h>

namespace parkhaven {
namespace {

using testing::PanelFixture;

// Drives the office panel through GameManager's click handlers and reads the results back from the
// panel objects, the static open and running flags, the balance and the store. Saved values go
// into the store before Start, then item 103 opens the office and the tab call picks what is
// visible. Campaign prices and button states are read only after the marketing tab, index 1, has
// been chosen. Three tests run on the panel fixture; the tutorial and tab colour tests use the
// play fixture.
engine::Button* Campaign(const GameManager& gm, int i) {
    return gm.marketingActiveBtns[i]->GetComponent<engine::Button>();
}
// The price label is found by position as the button's first child, so putting another child
// before it breaks these tests.
std::string CampaignPrice(const GameManager& gm, int i) {
    return gm.marketingActiveBtns[i]->Child(0)->GetComponent<engine::Text>()->text;
}

TEST(OfficeTest, OpeningShowsTheBuildTabAndTheHintOnce) {
    PanelFixture park;
    park.Start();
    park.HideTutorial(); // the opening's, which another tutorial would wait for
    GameManager& gm = *park.gm;
    gm.OnClickitem(103);
    EXPECT_EQ(gm.currentItemSelected, 103);
    EXPECT_TRUE(GameManager::isPanelOpen);
    EXPECT_TRUE(gm.isOfficePanelOpen);
    EXPECT_TRUE(gm.officePanel->ActiveSelf());
    EXPECT_TRUE(gm.buildPanel->ActiveSelf());
    EXPECT_FALSE(gm.marketingPanel->ActiveSelf());
    EXPECT_EQ(gm.buildBtn->sprite, "build-on");
    EXPECT_EQ(park.TutorialShown(), 6);
    // The flag is stored as soon as the hint shows, not when it is dismissed. It is what the
    // reopening below relies on, where -1 means that no tutorial is showing.
    EXPECT_EQ(park.store.GetInt("t5"), 1);

    gm.OnSelectTabFromOfficePanel(1);
    EXPECT_FALSE(gm.buildPanel->ActiveSelf());
    EXPECT_TRUE(gm.marketingPanel->ActiveSelf());
    EXPECT_EQ(gm.marketingBtn->sprite, "marketing-on");
    EXPECT_EQ(gm.buildBtn->sprite, "build-off");
    gm.OnSelectTabFromOfficePanel(7); // no such tab
    // An unknown index leaves the previous choice in place instead of hiding every tab.
    EXPECT_TRUE(gm.marketingPanel->ActiveSelf());

    gm.OnCloseOfficePanel();
    EXPECT_FALSE(GameManager::isPanelOpen || gm.isOfficePanelOpen || gm.officePanel->ActiveSelf());
    park.HideTutorial();
    gm.OnClickitem(103);
    EXPECT_EQ(park.TutorialShown(), -1);
}

// The office's tutorial explains the office: however the office closes (its close button, the back
// key, a campaign or an island bought), the dialog goes with it, and so does the arrow that led
// there. It is not shown again.
TEST(OfficeTest, TheOfficesTutorialAndArrowGoWithTheOffice) {
    // Each way of closing takes the manager as an argument because the loop builds a new park per
    // case, so nothing can be captured in advance.
    const struct Case {
        const char* how;
        std::function<void(GameManager&)> close;
    } cases[] = {
        {"its close button", [](GameManager& gm) { gm.OnCloseOfficePanel(); }},
        {"the back key", [](GameManager& gm) { gm.OnBackKey(); }},
        {"a campaign bought", [](GameManager& gm) { gm.OnClickActivateMarketing(0); }},
        {"an island bought", [](GameManager& gm) { gm.OnClickBuyIsland(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        testing::PlayFixture park;
        // With the opening tutorial already marked as seen, the office's hint does not have to
        // wait behind it.
        park.own.SetInt(SavedProgress::FlagKey(TutorialFlag::Opening), 1);
        // Enough coins for both purchase cases: a refused purchase would leave the office open and
        // fail the assertion after the close.
        park.own.SetString(keys::profileScore, "100000");
        park.Start();
        GameManager& gm = *park.gm;
        Tutorials& tutorials = *gm.tutorials;
        gm.OnClickitem(items::office);
        // Both the dialog and the arrow must be up first, otherwise the checks after closing would
        // pass without anything having been removed.
        ASSERT_EQ(tutorials.Index, 6);
        ASSERT_EQ(tutorials.ArrowShown(), 1);
        c.close(gm);
        ASSERT_FALSE(gm.isOfficePanelOpen);
        // A few frames pass before the check, so the dialog and arrow need not vanish inside the
        // closing call itself.
        park.Run(0.1);
        EXPECT_FALSE(tutorials.IsShowing());
        EXPECT_EQ(tutorials.ArrowShown(), -1);
        EXPECT_EQ(park.own.GetInt(SavedProgress::FlagKey(TutorialFlag::OfficePanel)), 1);
        gm.OnClickitem(items::office);
        EXPECT_FALSE(tutorials.IsShowing()) << "shown once";
    }
}

TEST(OfficeTest, CampaignsArePricedFromTheTicketPrice) {
    struct Case {
        std::vector<int> times;
        const char* ticketAmount; // nullptr: the rule at level 1
        std::vector<const char*> shown;
    };
    // The expected price is the duration divided by 5 in whole numbers, times the ticket price,
    // which is 20 at level 1. So 60 s gives 12 * 20 = 240, 7 s gives 1 * 20 = 20, and 4 s rounds
    // down to 0; a negative duration also costs 0. At a ticket price of 1000, 60 s costs 12000,
    // shown as 12.00 T(s).
    const Case cases[] = {
        {{60, 120, 300}, nullptr, {"240 ", "480 ", "1200 "}},
        {{7, 4, -10}, nullptr, {"20 ", "0 ", "0 "}},
        {{60, 120, 300}, "1000", {"12.00 T(s)", "24.00 T(s)", "60.00 T(s)"}},
    };
    for (const Case& c : cases) {
        PanelFixture park;
        if (c.ticketAmount) {
            park.store.SetString("102TA", c.ticketAmount);
        }
        park.Start();
        // The durations are replaced before the office opens, so the labels read below belong to
        // this case.
        park.gm->timeofBar = c.times;
        park.gm->OnClickitem(103);
        park.gm->OnSelectTabFromOfficePanel(1);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(CampaignPrice(*park.gm, i), c.shown[i]) << c.times[i];
        }
    }
}

TEST(OfficeTest, ACampaignIsBoughtWhenCoveredAndNoneWhileOneRuns) {
    // One coin short of the 240 price and exactly the price: the exact amount is enough.
    for (const auto& [balance, buys] : {std::pair{"239", false}, std::pair{"240", true}}) {
        SCOPED_TRACE(balance);
        PanelFixture park;
        park.SetBalance(balance);
        park.Start();
        GameManager& gm = *park.gm;
        gm.OnClickitem(103);
        gm.OnSelectTabFromOfficePanel(1);
        EXPECT_EQ(Campaign(gm, 0)->interactable, buys);
        gm.OnClickActivateMarketing(0);
        gm.OnClickActivateMarketing(0); // the same frame: 0 coins left, refused
        // With 239 coins both calls are refused and the balance stays whole; with 240 the first
        // call takes everything.
        EXPECT_EQ(park.Balance(), buys ? "0" : balance);
        EXPECT_EQ(gm.marketingbars[0]->ActiveSelf(), buys);
        EXPECT_EQ(gm.officePanel->ActiveSelf(), !buys) << "a purchase closes the office";
    }

    // A 60 s campaign runs for its whole minute; meanwhile no other is sold.
    PanelFixture park;
    park.SetBalance("100000");
    park.Start();
    GameManager& gm = *park.gm;
    gm.OnClickitem(103);
    gm.OnSelectTabFromOfficePanel(1);
    gm.OnClickActivateMarketing(0);
    park.Step();
    EXPECT_TRUE(GameManager::isMarketingActive);
    // 100000 less the 240 of the 60 s campaign.
    EXPECT_EQ(park.Balance(), "99760");
    gm.OnClickitem(103);
    gm.OnSelectTabFromOfficePanel(1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Campaign(gm, i)->interactable) << i;
    }
    gm.OnClickActivateMarketing(1);
    EXPECT_EQ(park.Balance(), "99760") << "refused while one runs";
    // Campaigns are indexed 0 to 2, so 3 is the first index out of range; it is logged as a
    // warning.
    gm.OnClickActivateMarketing(3);
    EXPECT_TRUE(engine::Log::Instance().Contains(engine::LogLevel::Warning, "no marketing campaign 3"));

    // Fifty steps make one second. These 2950 frames stop just short of the campaign's end, and
    // the next 100 carry it past 60 s.
    for (int frame = 0; frame < 50 * 59; ++frame) {
        park.Step();
    }
    EXPECT_TRUE(GameManager::isMarketingActive) << "59 s in";
    for (int frame = 0; frame < 50 * 2; ++frame) {
        park.Step();
    }
    EXPECT_FALSE(GameManager::isMarketingActive);
    // The office has stayed open since the refused purchases, so the buttons must recover without
    // the tab being chosen again.
    EXPECT_TRUE(Campaign(gm, 1)->interactable) << "the open tab offers them again at once";
    // Each campaign at its own price: the 300 s one costs 1200.
    const std::string before = park.Balance();
    gm.OnClickActivateMarketing(2);
    EXPECT_EQ(park.Balance(), NumberFormatter::Instance().findDiff(before, "1200"));
}

// On the real park the chosen tab stands out as a whole, not by its small marker alone.
TEST(OfficeTest, TheChosenTabTakesItsOwnColour) {
    testing::PlayFixture play;
    play.Start();
    GameManager& gm = *play.gm;
    gm.OnClickitem(items::office);
    // The marker is a child of the tab, so the colour compared is that of the parent's image, not
    // the marker's own.
    const auto colour = [](const GameManager::ImageRef& marker) {
        return marker->GetObject()->Parent()->GetComponent<engine::Image>()->color;
    };
    for (int tab = 0; tab < 3; ++tab) {
        SCOPED_TRACE(tab);
        gm.OnSelectTabFromOfficePanel(tab);
        // The order must match the tab indexes: build 0, marketing 1, statistics 2.
        const GameManager::ImageRef* markers[] = {&gm.buildBtn, &gm.marketingBtn, &gm.statsBtn};
        for (int other = 0; other < 3; ++other) {
            if (other != tab) {
                EXPECT_NE(colour(*markers[tab]), colour(*markers[other]));
                // Going through the tabs in turn also proves that the one chosen before falls back
                // to the shared colour.
                EXPECT_EQ(colour(*markers[other]), gm.officeTabOtherColour);
            }
        }
    }
}

} // namespace
} // namespace parkhaven
