// Islands: the open ones, the next on offer, buying it, and the ticket office's variants.
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/Analytics.h"
#include "numbers/NumberFormatter.h"
#include "profile/SavedKeys.h"
#include "support/PanelFixture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <unistd.h>

namespace parkhaven {
namespace {

using testing::PanelFixture;

// Starts a whole park on a prepared save, works the island and ticket office handlers, and checks
// the save and the scene against each other. What a test puts in the store or the options goes in
// before Start(), which settles the open areas and the next price from it. The save counts open
// islands from one while the arrays count from zero, so at unlock level n the island on offer is
// buyIsland[n]. Prices follow 50 x 15^n: 750, 11250, 168750. A price label is read from the first
// child of its buy button.
engine::Text* PriceOf(const GameManager& gm, int k) {
    return gm.buyIsland[k]->GetObject()->Child(0)->GetComponent<engine::Text>();
}

TEST(AreasTest, AFreshParkOffersTheSecondIslandAndBuyingItFliesThere) {
    PanelFixture park;
    // The process id keeps test processes running at the same time out of each other's folder;
    // clearing it first drops what an earlier process with the same id may have left.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("parkhaven-areas-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    park.options.dataFolder = folder;
    park.Start();
    GameManager& gm = *park.gm;
    EXPECT_TRUE(gm.areas[0]->ActiveSelf());
    EXPECT_FALSE(gm.areas[1]->ActiveSelf());
    // The fresh save held no price: Start() wrote the first one, 50 x 15.
    EXPECT_EQ(park.store.GetString("lastareacost"), "750");
    // Below a thousand the unit is empty but its space stays; from a thousand on the number is
    // shortened, as 11250 is to "11.25 T(s)" below.
    EXPECT_EQ(PriceOf(gm, 1)->text, "750 ");
    EXPECT_TRUE(PriceOf(gm, 1)->GetObject()->ActiveSelf());
    EXPECT_TRUE(gm.buyIsland[1]->interactable);
    EXPECT_EQ(gm.buyIsland[0]->GetObject()->GetComponent<engine::Image>()->sprite, "done");
    EXPECT_EQ(gm.buyIsland[0]->ListenerCount(), 0u) << "a bought island's button does nothing";

    gm.OnClickitem(103);
    // Taken after the panel call, so that the one event more is the purchase's own.
    const int events = park.engine->GetAnalytics().EventCount();
    ASSERT_TRUE(gm.buyIsland[1]->Click());
    // 5000 - 750 = 4250. The same click raises the level to 2 and the stored price fifteenfold, to
    // 11250.
    EXPECT_EQ(park.Balance(), "4250");
    EXPECT_EQ(Preferences(park.store).UnlockLevel(), 2);
    EXPECT_EQ(park.store.GetString("lastareacost"), "11250");
    EXPECT_TRUE(gm.areas[1]->ActiveSelf());
    EXPECT_TRUE(gm.animals[1]->ActiveSelf());
    EXPECT_EQ(PriceOf(gm, 2)->text, "11.25 T(s)");
    EXPECT_FALSE(gm.buyIsland[2]->interactable) << "4250 does not cover 11250";
    EXPECT_TRUE(park.Focus()->Enabled());
    EXPECT_EQ(park.Focus()->obj.GetObject(), gm.animals[1]->Child(0));
    EXPECT_FALSE(gm.officePanel->ActiveSelf());
    EXPECT_FALSE(GameManager::isPanelOpen);
    EXPECT_FALSE(gm.isOfficePanelOpen);
    EXPECT_FALSE(gm.moveCameraToArea);
    EXPECT_EQ(park.engine->GetAnalytics().EventCount(), events + 1);
    std::ifstream log(park.engine->GetAnalytics().FilePath());
    std::string line, last;
    // The log holds one JSON object a line, so the last line is the newest event. The engine is
    // still running, so the event must have reached the file by now.
    while (std::getline(log, line)) {
        last = line;
    }
    const nlohmann::json event = nlohmann::json::parse(last);
    EXPECT_EQ(event.at("event"), "unlocked_unit");
    EXPECT_EQ(event.at("parameters"), nlohmann::json({{"fb_description", "Area Unlocked : 2"}}));
    std::filesystem::remove_all(folder);
}

TEST(AreasTest, TheOfferedIslandFollowsTheBalanceAndTheHandlerChecksItToo) {
    // One coin short of the price, and exactly the price, which is enough.
    for (const auto& [balance, buys] : {std::pair{"11249", false}, std::pair{"11250", true}}) {
        SCOPED_TRACE(balance);
        PanelFixture park;
        park.SetBalance(balance);
        Preferences(park.store).SetUnlockLevel(2);
        park.store.SetString("lastareacost", "11250");
        park.Start();
        park.gm->OnClickitem(103);
        EXPECT_EQ(park.gm->buyIsland[2]->interactable, buys);
        // Calls the handler directly, past the button's interactable flag, so the handler's own
        // check has to turn down 11249.
        park.gm->OnClickBuyIsland();
        // With 11250 the first call leaves 0, which does not cover the next price, so the level
        // stops at 3.
        park.gm->OnClickBuyIsland(); // a second click in the same frame is a second purchase, checked
        EXPECT_EQ(Preferences(park.store).UnlockLevel(), buys ? 3 : 2);
        EXPECT_EQ(park.Balance(), buys ? "0" : balance);
    }
}

TEST(AreasTest, ShopsLimitsAndDamagedSaves) {
    struct Case {
        int unlocked;
        const char* cost; // nullptr: missing
        int open;         // areas shown
        bool thirdShop;
        const char* warning; // nullptr: none
        const char* paid;    // for the next island; nullptr: not checked
    };
    // Rows 8 and 9 stand on both sides of the third shop's opening. A missing price counts as 750
    // at any level and without a warning. A stored one must match a price of the series as text:
    // "0750" is refused for its leading zero, while "11250" is kept at level 3 although that level
    // calls for 168750.
    const Case cases[] = {
        {8, nullptr, 8, false, nullptr, "750"},
        {9, nullptr, 9, true, nullptr, nullptr},
        {PanelFixture::islands, nullptr, PanelFixture::islands, true, nullptr, nullptr},
        {40, nullptr, PanelFixture::islands, true, "opens 40 islands", nullptr},
        {10'000'000, nullptr, PanelFixture::islands, true, "opens 10000000 islands", nullptr},
        {std::numeric_limits<std::int32_t>::max(), nullptr, PanelFixture::islands, true,
         "opens 2147483647 islands", nullptr},
        {-5, nullptr, 1, false, "it counts as 1", "750"},
        // A price the game never asks is the one the open islands call for: 50 x 15^3.
        {3, "12x", 3, false, "is not one the game asks", "168750"},
        {3, "0", 3, false, "\"lastareacost\" (\"0\") is not one the game asks", "168750"},
        {3, "100", 3, false, "is not one the game asks", "168750"},
        {3, "0750", 3, false, "is not one the game asks", "168750"},
        {3, "11250", 3, false, nullptr, "11250"}, // one the game asks, if not for this island
    };
    // The first row with a given number of open islands sets the offer and later ones must match
    // it, so levels of 40 and 2147483647 have to give the same offer as a park with every island
    // open.
    std::map<int, std::string> investorOffers; // by the islands shown
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.unlocked << " " << (c.cost ? c.cost : "missing"));
        // The log is shared by the whole process; a warning left from the row before would satisfy
        // the checks of this one.
        engine::Log::Instance().Clear();
        PanelFixture park;
        // Far above the prices checked here, so that a purchase that fails does so for want of an
        // island, not of coins.
        park.SetBalance("1000000000000");
        Preferences(park.store).SetUnlockLevel(c.unlocked);
        if (c.cost) {
            park.store.SetString("lastareacost", c.cost);
        }
        park.Start();
        int open = 0;
        for (int k = 0; k < PanelFixture::islands; ++k) {
            open += park.gm->areas[k]->ActiveSelf() ? 1 : 0;
        }
        EXPECT_EQ(open, c.open);
        EXPECT_EQ(park.gm->shops[2]->ActiveSelf(), c.thirdShop);
        if (c.warning) {
            EXPECT_TRUE(engine::Log::Instance().Contains(engine::LogLevel::Warning, c.warning));
        }
        // The investor prices as many enclosures as the park shows, and forms keys for no more.
        park.gm->OnClickitem(items::investorOffer);
        const auto known = investorOffers.emplace(c.open, park.gm->InvestorRewardedCoins()).first;
        EXPECT_EQ(known->second, park.gm->InvestorRewardedCoins()) << "as with " << c.open << " islands";
        // The bound must hold for a saved level of 10000000 too: keys follow the islands shown,
        // not the number in the save.
        EXPECT_LE(keys::ItemKeysHeld(), 128 + keys::otherItemSlots);
        park.gm->OnCloseRewardedPanel();
        const std::string before = park.Balance();
        park.gm->OnClickBuyIsland();
        // Compared with the row's own number, so it also holds for -5, where buying lifts the
        // level above it.
        EXPECT_EQ(Preferences(park.store).UnlockLevel() > c.unlocked, c.open < PanelFixture::islands)
            << "no island past the last";
        if (c.open == PanelFixture::islands) {
            EXPECT_EQ(park.Balance(), before);
        }
        if (c.paid) {
            EXPECT_EQ(park.Balance(), NumberFormatter::Instance().findDiff(before, c.paid));
        }
        // Checked after the purchase, so buying must not warn either. Only rows with a damaged
        // price may name the key; a bad level or a missing price must not.
        EXPECT_EQ(engine::Log::Instance().Contains(engine::LogLevel::Warning, "lastareacost"),
                  c.warning && c.cost);
    }
    // The rows above see the corrected price only through what a purchase costs; here Start()
    // alone has to write it back to the save.
    PanelFixture repaired;
    Preferences(repaired.store).SetUnlockLevel(3);
    repaired.store.SetString("lastareacost", "oops");
    repaired.Start();
    EXPECT_EQ(repaired.store.GetString("lastareacost"), "168750") << "the third purchase: 50 x 15^3";
}

TEST(AreasTest, TheTicketOfficeShowsOneVariant) {
    PanelFixture park;
    park.Start();
    // All in one park, so each call must also hide the variant shown before. 3 and -1 match no
    // index and leave all three offices and entrances hidden.
    for (int no : {0, 1, 2, 3, -1}) {
        park.gm->UpdateEliteArea(no);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(park.gm->offices[i]->ActiveSelf(), i == no) << no;
            EXPECT_EQ(park.gm->entrances[i]->ActiveSelf(), i == no) << no;
        }
    }
}

} // namespace
} // namespace parkhaven
