// The autoplay on the real park through the executable: it buys by taps and clicks alone, and
// its report agrees with the save it leaves, level-up rewards included.
#include "app/runner/Autoplay.h"
#include "app/runner/EconomyReport.h"
#include "engine/store/SqliteStore.h"
#include "numbers/NumberFormatter.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace parkhaven::app {
namespace {

namespace fs = std::filesystem;

// Checks the autoplay at two levels: in process, the reading of shown amounts and the pixels of
// the chart; through the built executable, long headless runs whose CSV report is compared with
// the SQLite save they leave. The executable tests work in a temporary directory named by process
// id and read economy.csv through ReadCsv. Where a save is seeded, the store sits in its own
// scope, so it is closed before the game opens the same file, and it is reopened only once the
// game has ended. ReadCsv splits at plain commas without quoting, and a trailing empty cell is
// dropped.
std::vector<std::vector<std::string>> ReadCsv(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> cells;
        std::stringstream s(line);
        for (std::string cell; std::getline(s, cell, ',');) {
            cells.push_back(cell);
        }
        rows.push_back(cells);
    }
    return rows;
}

TEST(AutoplayTest, ShownAmountsReadBackAsNumbers) {
    // The suffix scales the number: 12.34 T(s) is 12.34 x 1000 and 0.75 M(s) is 0.75 x 1000000. An
    // empty text, a word or an unknown suffix gives -1.
    const std::pair<const char*, double> cases[] = {
        {"1500 ", 1500}, {"12.34 T(s)", 12340}, {"0.75 M(s)", 750000},
        {"", -1},        {"Done", -1},          {"1.00 X(s)", -1},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_DOUBLE_EQ(ParseShownAmount(text), value) << text;
    }
}

TEST(AutoplayTest, TheChartDrawsBalanceAndIncomeAndMarksThePurchases) {
    // Pixels of a colour in the lower half of the chart, where the legend is not.
    auto count = [](const std::vector<unsigned char>& rgb, std::array<unsigned char, 3> c) {
        int n = 0;
        // Half the byte count is rounded down to a multiple of 3, so that i starts on a pixel's
        // first colour byte; otherwise the three comparisons would straddle two pixels. The match
        // is exact, so blended edge pixels do not count.
        for (std::size_t i = rgb.size() / 2 / 3 * 3; i + 2 < rgb.size(); i += 3) {
            n += rgb[i] == c[0] && rgb[i + 1] == c[1] && rgb[i + 2] == c[2];
        }
        return n;
    };
    const std::array<unsigned char, 3> blue{38, 110, 200}, green{40, 160, 80}, orange{240, 140, 20};
    for (const bool buys : {false, true}) {
        std::vector<EconomyReport::Row> rows;
        for (int minute = 0; minute <= 60; ++minute) {
            // The balance falls to a tenth of its start and climbs back; the income rises.
            const int balance = minute < 30 ? 100000 - 3000 * minute : 10000 + 3000 * (minute - 30);
            // The third of the four earned amounts carries the whole income, 0 up to 6000. With
            // buys on, minutes 10, 30 and 50 each get one purchase.
            rows.push_back({minute * 60.0,
                            std::to_string(balance),
                            {"0", "0", std::to_string(100 * minute), "0"},
                            "0",
                            buys && minute % 20 == 10 ? 1 : 0});
        }
        const std::vector<unsigned char> rgb = EconomyReport::Chart(rows, 1200, 600);
        ASSERT_EQ(rgb.size(), 1200u * 600u * 3u);
        EXPECT_GT(count(rgb, blue), 300) << "the balance's line";
        EXPECT_GT(count(rgb, green), 300) << "the income's line";
        // Tested both ways: the run without purchases must hold no orange pixel at all, so a mark
        // drawn for every row would fail too.
        EXPECT_EQ(count(rgb, orange) > 0, buys) << "a mark for each minute with purchases";
    }
}

TEST(AutoplayTest, EachPolicyBuysByTapsAndItsReportAgreesWithTheSave) {
    const fs::path dir = fs::temp_directory_path() / ("parkhaven-autoplay-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const NumberFormatter& f = NumberFormatter::Instance();
    for (const AutoplayPolicyInfo& policy : AutoplayPolicies()) {
        SCOPED_TRACE(policy.name);
        const fs::path save = dir / (std::string(policy.name) + ".db");
        {
            auto store = engine::SqliteStore::Open(save);
            store->SetString("_score", "40000");
            store->Commit();
        }
        const fs::path report = dir / policy.name;
        const std::string command = std::string(PARKHAVEN_EXE) + " --headless --autoplay " + policy.name +
                                    " --seconds 630 --save '" + save.string() + "' --report '" +
                                    report.string() + "' > '" + (dir / "out.txt").string() + "' 2>&1";
        // std::system returns a wait status, not the exit code, hence the two macros. A failed
        // assertion leaves the test before the final remove_all, so out.txt stays there to read.
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;

        const auto rows = ReadCsv(report / "economy.csv");
        // 630 seconds give rows at 0, 60, ... 600, which is 11, then one for the end at 630; the
        // header makes 13.
        ASSERT_EQ(rows.size(), 1u + 11 + 1) << "a header, a row a minute from 0 to 600 and the end's";
        EXPECT_EQ(rows[0], (std::vector<std::string>{"seconds", "balance", "parking", "tickets", "visits",
                                                     "rewards", "spent", "purchases"}));
        EXPECT_EQ(rows.back()[0], "630");
        auto store = engine::SqliteStore::Open(save);
        EXPECT_EQ(rows.back()[1], store->GetString("_score")) << "the last row's balance is the save's";

        // Start + earned - spent is the end's balance, and every purchase is in the save.
        std::string earned = "0", spent = "0", rewards = "0";
        long purchases = 0;
        for (std::size_t r = 1; r < rows.size(); ++r) {
            // Columns 2 to 5 are parking, tickets, visits and rewards. Each row holds what its own
            // interval brought, not a running total, so adding the rows gives the whole run. The
            // amounts are decimal strings and go through NumberFormatter.
            for (std::size_t c = 2; c < 6; ++c) {
                earned = f.findSum(earned, rows[r][c]);
            }
            rewards = f.findSum(rewards, rows[r][5]);
            spent = f.findSum(spent, rows[r][6]);
            purchases += std::stol(rows[r][7]);
        }
        EXPECT_EQ(f.findDiff(f.findSum("40000", earned), spent), rows.back()[1]);
        // A level counts from 1, and a missing key reads as 1, so an item never bought adds
        // nothing and one at level 4 adds 3 purchases. The same holds for the islands in
        // _LevelUnlock.
        long levels = store->GetInt("_LevelUnlock", 1) - 1;
        for (const char* item : {"1", "2", "3", "101", "102"}) {
            levels += std::max(0, store->GetInt(item, 1) - 1);
        }
        EXPECT_GE(purchases, 4) << "it bought what 40000 coins buy";
        EXPECT_EQ(purchases, levels) << "each purchase is a level or an island in the save";
        EXPECT_GT(fs::file_size(report / "economy.png"), 1000u);

        // The level bar ran on: each level's plain reward (300 coins a level) was collected by
        // clicks, and the rewards column holds exactly those.
        const int level = store->GetInt("_Level", 0);
        // A nonzero levelreward means the newest level's reward is still waiting, so it is not in
        // the report yet. At level 3 the sum is 300 x (1 + 2 + 3) = 1800 when collected, and 900
        // while the third waits.
        const int paidUpTo = store->GetInt("levelreward", 0) != 0 ? level - 1 : level;
        EXPECT_GE(level, 2) << "the player level rose past the first reward";
        EXPECT_EQ(rewards, std::to_string(300 * paidUpTo * (paidUpTo + 1) / 2));
    }
    fs::remove_all(dir);
}

// On a returning save the welcome-back panel shows first, with its dim over the park: the
// autoplay collects what the park earned meanwhile and goes on buying.
TEST(AutoplayTest, OnAReturningSaveItCollectsTheWelcomeBackAndGoesOnBuying) {
    const fs::path dir =
        fs::temp_directory_path() / ("parkhaven-autoplay-away-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path save = dir / "park.db";
    const std::string exe =
        std::string(PARKHAVEN_EXE) + " --headless --autoplay cheapest --save '" + save.string() + "' ";
    const std::string quiet = " > '" + (dir / "out.txt").string() + "' 2>&1";
    // The first run creates the save that the second returns to; both commands share the same
    // prefix and so the same file. Its report is not needed, so none is asked for.
    const std::string first = exe + "--seconds 300" + quiet;
    ASSERT_EQ(std::system(first.c_str()), 0) << first;
    const std::string back =
        exe + "--away 7200 --seconds 600 --report '" + (dir / "report").string() + "'" + quiet;
    ASSERT_EQ(std::system(back.c_str()), 0) << back;

    const auto rows = ReadCsv(dir / "report" / "economy.csv");
    ASSERT_GT(rows.size(), 2u);
    long purchases = 0;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        purchases += std::stol(rows[r][7]);
    }
    // Row 0 is the header and row 1 is second 0, so row 2 closes the first minute. Column 5 is
    // rewards, where the welcome-back money is booked.
    EXPECT_NE(rows[2][5], "0") << "the away earnings were collected in the first minute";
    EXPECT_GT(purchases, 0) << "and the park grew after";
    fs::remove_all(dir);
}

} // namespace
} // namespace parkhaven::app
