// The office panel: tabs, the first-opening hint, campaign prices and purchases.
#include "engine/core/Log.h"
#include "numbers/NumberFormatter.h"
#include "support/PanelFixture.h"

#include <gtest/gtest.h>

namespace parkhaven {
namespace {

using testing::PanelFixture;

engine::Button* Campaign(const GameManager& gm, int i) {
    return gm.marketingActiveBtns[i]->GetComponent<engine::Button>();
}
std::string CampaignPrice(const GameManager& gm, int i) {
    return gm.marketingActiveBtns[i]->Child(0)->GetComponent<engine::Text>()->text;
}

TEST(OfficeTest, OpeningShowsTheBuildTabAndTheHintOnce) {
    PanelFixture park;
    park.Start();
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
    EXPECT_EQ(park.store.GetInt("t5"), 1);

    gm.OnSelectTabFromOfficePanel(1);
    EXPECT_FALSE(gm.buildPanel->ActiveSelf());
    EXPECT_TRUE(gm.marketingPanel->ActiveSelf());
    EXPECT_EQ(gm.marketingBtn->sprite, "marketing-on");
    EXPECT_EQ(gm.buildBtn->sprite, "build-off");
    gm.OnSelectTabFromOfficePanel(7); // no such tab
    EXPECT_TRUE(gm.marketingPanel->ActiveSelf());

    gm.OnCloseOfficePanel();
    EXPECT_FALSE(GameManager::isPanelOpen || gm.isOfficePanelOpen || gm.officePanel->ActiveSelf());
    park.HideTutorial();
    gm.OnClickitem(103);
    EXPECT_EQ(park.TutorialShown(), -1);
}

TEST(OfficeTest, CampaignsArePricedFromTheTicketPrice) {
    struct Case {
        std::vector<int> times;
        const char* ticketAmount; // nullptr: the rule at level 1
        std::vector<const char*> shown;
    };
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
        park.gm->timeofBar = c.times;
        park.gm->OnClickitem(103);
        park.gm->OnSelectTabFromOfficePanel(1);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(CampaignPrice(*park.gm, i), c.shown[i]) << c.times[i];
        }
    }
}

TEST(OfficeTest, ACampaignIsBoughtWhenCoveredAndNoneWhileOneRuns) {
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
        EXPECT_EQ(park.Balance(), buys ? "0" : balance);
        EXPECT_EQ(gm.marketingbars[0]->ActiveSelf(), buys);
        EXPECT_EQ(gm.officePanel->ActiveSelf(), !buys) << "a purchase closes the office";
    }

    // A 60 s campaign runs until its bar's tenth step, 54 s in; meanwhile no other is sold.
    PanelFixture park;
    park.SetBalance("100000");
    park.Start();
    GameManager& gm = *park.gm;
    gm.OnClickitem(103);
    gm.OnSelectTabFromOfficePanel(1);
    gm.OnClickActivateMarketing(0);
    park.Step();
    EXPECT_TRUE(GameManager::isMarketingActive);
    EXPECT_EQ(park.Balance(), "99760");
    gm.OnClickitem(103);
    gm.OnSelectTabFromOfficePanel(1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Campaign(gm, i)->interactable) << i;
    }
    gm.OnClickActivateMarketing(1);
    EXPECT_EQ(park.Balance(), "99760") << "refused while one runs";
    gm.OnClickActivateMarketing(3);
    EXPECT_TRUE(engine::Log::Instance().Contains(engine::LogLevel::Warning, "no marketing campaign 3"));

    for (int frame = 0; frame < 50 * 55; ++frame) {
        park.Step();
    }
    EXPECT_FALSE(GameManager::isMarketingActive);
    gm.CalculateMarketingAmounts();
    EXPECT_TRUE(Campaign(gm, 1)->interactable);
    // Each campaign at its own price: the 300 s one costs 1200.
    const std::string before = park.Balance();
    gm.OnClickActivateMarketing(2);
    EXPECT_EQ(park.Balance(), NumberFormatter::Instance().findDiff(before, "1200"));
}

} // namespace
} // namespace parkhaven
