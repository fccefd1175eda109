// The campaigns with no controller: priced from the ticket price, bought one at a time through
// the wallet, timed by the clock they are given, and their bars following.
#include "office/Campaigns.h"

#include "engine/core/Log.h"
#include "engine/ui/Widgets.h"
#include "profile/Preferences.h"
#include "profile/SavedKeys.h"
#include "support/SystemFixture.h"

#include <gtest/gtest.h>

namespace parkhaven {
namespace {

// Builds three buy buttons with price labels and three hidden bars, hands them to a Campaigns
// object and checks what it shows, charges and times. A saved ticket level or amount sets the
// price, Start charges it through the wallet, and Running, Seconds and SecondsLeft then describe
// the campaign until End. The time is passed in as a plain number, so no test has to wait.
// Campaigns looks at the fields when it is called, so a test can still change a length after
// construction.
class CampaignsTest : public testing::SystemFixture {
protected:
    CampaignsTest() : SystemFixture("Campaigns") {
        for (int i = 0; i < 3; ++i) {
            engine::Button* buy = b.Button("Campaign " + std::to_string(i), canvas, box, "");
            // PriceShown finds this label as the button's Child(0), so it has to stay the first
            // child.
            b.Label("Price", buy->GetObject(), box, "");
            fields.marketingActiveBtns.emplace_back(buy->GetObject());
            engine::Object* bar = b.Widget("Bar " + std::to_string(i), canvas, box);
            bar->SetActive(false);
            fields.marketingbars.emplace_back(bar);
        }
        // Seconds, by the same index as the buttons and bars. The expected prices come to twelve
        // tickets a minute: at a ticket of 20, lengths of 1, 2 and 5 minutes cost 240, 480 and
        // 1200.
        fields.timeofBar = {60, 120, 300};
    }

    std::string PriceShown(int i) const {
        return fields.marketingActiveBtns[i]->Child(0)->GetComponent<engine::Text>()->text;
    }
    bool Clickable(int i) const {
        return fields.marketingActiveBtns[i]->GetComponent<engine::Button>()->interactable;
    }
    std::vector<bool> Bars() const {
        std::vector<bool> shown;
        for (const auto& bar : fields.marketingbars) {
            shown.push_back(bar->ActiveSelf());
        }
        return shown;
    }

    // Members are built in the order they are declared, and campaigns takes both purchases and
    // fields, so it has to come last.
    Purchases purchases{StandardPark(), wallet, store};
    CampaignsFields fields;
    Campaigns campaigns{fields, StandardPark(), wallet, purchases, store};
};

TEST_F(CampaignsTest, EachIsPricedFromTheTicketPriceByItsLength) {
    struct Case {
        std::int32_t ticketLevel; // 0: none saved
        const char* ticketAmount; // nullptr: none saved, the table's rule
        const char* ticket;
        std::vector<const char*> shown;
    };
    // The cases share one store and their order matters: the first needs a store with no ticket
    // level yet, and in the third the saved amount of 1000 wins over level 5, which alone gives
    // 100.
    for (const Case& c : {Case{0, nullptr, "20", {"240 ", "480 ", "1200 "}},
                          Case{5, nullptr, "100", {"1200 ", "2400 ", "6000 "}},
                          Case{5, "1000", "1000", {"12.00 T(s)", "24.00 T(s)", "60.00 T(s)"}}}) {
        SCOPED_TRACE(c.ticket);
        if (c.ticketLevel > 0) {
            SavedProgress(store).SetItemLevel(items::ticketOffice, c.ticketLevel);
        }
        if (c.ticketAmount) {
            SavedProgress(store).SetTicketAmount(c.ticketAmount);
        }
        EXPECT_EQ(campaigns.TicketPrice(), c.ticket);
        // The balance is exactly the second campaign's price, so a balance equal to the price must
        // be enough.
        Preferences(store).SetScore(campaigns.Price(1, c.ticket));
        campaigns.ShowPrices(false);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(PriceShown(i), c.shown[i]);
            EXPECT_EQ(Clickable(i), i <= 1) << "the balance covers the first two";
        }
        // The balance has not changed, so the flag alone turns the first button off.
        campaigns.ShowPrices(true);
        EXPECT_FALSE(Clickable(0)) << "none while one runs";
    }
}

TEST_F(CampaignsTest, OneRunsForItsWholeTimeAndARefusalChangesNothing) {
    Preferences(store).SetScore("1000");
    EXPECT_EQ(campaigns.Start(3, 10.0, false), Purchase::NotOnSale);
    EXPECT_TRUE(
        engine::Log::Instance().Contains(engine::LogLevel::Warning, "There is no marketing campaign 3"));
    EXPECT_EQ(campaigns.Start(-1, 10.0, false), Purchase::NotOnSale);
    EXPECT_EQ(campaigns.Start(2, 10.0, false), Purchase::NotEnoughCoins) << "1200 for 300 s";
    // The balance of 1000 covers this campaign's 240, so only the running flag can cause the
    // refusal.
    EXPECT_EQ(campaigns.Start(0, 10.0, true), Purchase::NotOnSale);
    EXPECT_TRUE(
        engine::Log::Instance().Contains(engine::LogLevel::Info, "A marketing campaign is running already"));
    EXPECT_EQ(Balance(), "1000");
    EXPECT_EQ(campaigns.Running(), -1);
    EXPECT_EQ(campaigns.SecondsLeft(10.0), 0.0);

    ASSERT_EQ(campaigns.Start(1, 10.0, false), Purchase::Bought);
    EXPECT_EQ(Balance(), "520");
    EXPECT_EQ(statistics.Session().spent[static_cast<std::size_t>(SpendKind::Campaigns)], "480");
    EXPECT_EQ(campaigns.Running(), 1);
    EXPECT_EQ(campaigns.Seconds(), 120.0);
    EXPECT_EQ(campaigns.SecondsLeft(10.0), 120.0);
    // Started at 10 for 120 s, it ends at 130: 30 s are left at 100, and the -370 at 500 is held
    // at 0.
    EXPECT_EQ(campaigns.SecondsLeft(100.0), 30.0);
    EXPECT_EQ(campaigns.SecondsLeft(500.0), 0.0) << "never below none";
    campaigns.ShowBars(40.0);
    EXPECT_EQ(Bars(), (std::vector<bool>{false, true, false}));
    campaigns.End();
    EXPECT_EQ(campaigns.Running(), -1);
    EXPECT_EQ(campaigns.SecondsLeft(40.0), 0.0);
    campaigns.ShowBars(40.0);
    EXPECT_EQ(Bars(), (std::vector<bool>{false, false, false}));

    fields.timeofBar[0] = -30; // a damaged length runs for no time, at no price
    ASSERT_EQ(campaigns.Start(0, 50.0, false), Purchase::Bought);
    EXPECT_EQ(Balance(), "520");
    EXPECT_EQ(campaigns.Seconds(), 0.0);
    EXPECT_EQ(campaigns.SecondsLeft(50.0), 0.0);
}

} // namespace
} // namespace parkhaven
