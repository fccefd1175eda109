// The economy report keeps nothing of a long run but the chart's bounded points: its rows go to
// the file as they come, a failed write is told at the end, and spans of minutes still show how
// low and how high the balance went.
#include "app/runner/EconomyReport.h"

#include "engine/Engine.h"
#include "engine/EngineOptions.h"
#include "engine/store/MemoryStore.h"

#include <algorithm>
#include <array>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace parkhaven::app {
namespace {

namespace fs = std::filesystem;

class EconomyReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder =
            fs::temp_directory_path() / ("parkhaven-report-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Minute m of a park whose balance climbs from 0 to 990,000 over each hour and is spent at
    // its top; 600 coins come in a minute, and the hour's last minute buys one thing.
    static EconomyReport::Row Minute(std::int64_t m) {
        const std::int64_t inHour = m % 60;
        return {static_cast<double>(m) * 60.0,
                std::to_string(inHour * 990'000 / 59),
                {"100", "200", "300", "0"},
                inHour == 59 ? "990000" : "0",
                inHour == 59 ? 1 : 0};
    }

    // Ends the report at game time 0 of an empty game.
    static bool Finish(EconomyReport& report, std::string& error) {
        engine::MemoryStore store;
        engine::Engine engine(store, {});
        return report.Finish(engine, error);
    }

    static std::size_t LineCount(const fs::path& file) {
        std::ifstream in(file);
        return static_cast<std::size_t>(std::count(std::istreambuf_iterator<char>(in), {}, '\n'));
    }

    fs::path folder;
};

TEST_F(EconomyReportTest, AYearOfRowsGoesToTheFileAndTheChartKeepsABoundedSpan) {
    constexpr std::int64_t minutes = 365 * 24 * 60;
    EconomyReport report(folder);
    for (std::int64_t m = 0; m < minutes; ++m) {
        report.Record(Minute(m));
        ASSERT_LE(report.Points().size(), EconomyReport::maxPoints) << m;
        if (m == 10'000) {
            // Written as they come: all but what the file's buffer holds is on disk already, in
            // whole rows (a run killed now leaves a file that ends with a whole row).
            EXPECT_GT(LineCount(folder / EconomyReport::csvName), 9'000u);
            std::ifstream in(folder / EconomyReport::csvName, std::ios::binary | std::ios::ate);
            in.seekg(-1, std::ios::end);
            EXPECT_EQ(in.get(), '\n');
        }
    }
    std::string error;
    ASSERT_TRUE(Finish(report, error)) << error;
    EXPECT_EQ(LineCount(folder / EconomyReport::csvName), 1u + minutes) << "a header and every row";
    EXPECT_TRUE(fs::exists(folder / EconomyReport::chartName));

    // The points cover every minute; each span keeps the lowest and the highest balance, the
    // income per minute and the purchases.
    const auto& points = report.Points();
    EXPECT_GT(points.size(), EconomyReport::maxPoints / 2);
    std::int64_t rows = 0, purchases = 0;
    double low = 1e300, high = 0;
    for (const EconomyReport::Point& p : points) {
        rows += p.rows;
        purchases += p.purchases;
        low = std::min(low, p.lowBalance);
        high = std::max(high, p.highBalance);
        EXPECT_DOUBLE_EQ(p.IncomePerRow(), 600.0);
    }
    EXPECT_EQ(rows, minutes);
    EXPECT_EQ(purchases, minutes / 60);
    EXPECT_EQ(low, 0.0);
    EXPECT_EQ(high, 990'000.0);
    EXPECT_EQ(points.back().seconds, static_cast<double>(minutes - 1) * 60.0);
}

TEST_F(EconomyReportTest, AShortRunKeepsARowAPoint) {
    std::vector<EconomyReport::Row> rows;
    for (std::int64_t m = 0; m <= 600; ++m) {
        rows.push_back(Minute(m));
    }
    const auto points = EconomyReport::PointsOf(rows);
    ASSERT_EQ(points.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(points[i].seconds, rows[i].seconds);
        EXPECT_EQ(points[i].balance, std::stod(rows[i].balance));
        EXPECT_EQ(points[i].lowBalance, points[i].highBalance);
        EXPECT_EQ(points[i].rows, 1);
    }
}

// A long run's chart: every span's stroke of the balance's range lies under the income line and the
// purchases' marks, which show across the whole run.
TEST_F(EconomyReportTest, ALongRunsChartShowsItsIncomeOverTheBalancesSpans) {
    std::vector<EconomyReport::Row> rows;
    for (std::int64_t m = 0; m < 10'000; ++m) {
        rows.push_back(Minute(m));
    }
    constexpr int width = 1200, height = 600;
    const std::vector<unsigned char> pixels = EconomyReport::Chart(rows, width, height);
    const auto countInPlot = [&](std::array<unsigned char, 3> colour) {
        int count = 0;
        for (int y = 60; y < height - 70; ++y) {
            for (int x = 152; x < width - 152; ++x) {
                count += std::equal(colour.begin(), colour.end(), &pixels[(y * width + x) * 3]) ? 1 : 0;
            }
        }
        return count;
    };
    EXPECT_GT(countInPlot({40, 160, 80}), width - 300) << "the income line across the run";
    EXPECT_GT(countInPlot({240, 140, 20}), 100) << "the purchases' marks";
}

// A disk that fills up during the run (here a limit on the size of the files the process may
// write): the run is told why at the end, and the file keeps the header and whole rows only, the
// start of what it would have held.
TEST_F(EconomyReportTest, AFullDiskLeavesTheRowsWrittenBeforeWhole) {
    constexpr rlim_t room = 20'000;
    std::string whole = EconomyReport::CsvHeader();
    for (std::int64_t m = 0; m < 5'000; ++m) {
        whole += EconomyReport::CsvLine(Minute(m));
    }
    ASSERT_GT(whole.size(), 2 * room);
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails instead
    rlimit limited = before;
    limited.rlim_cur = room;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    EconomyReport report(folder);
    for (std::int64_t m = 0; m < 5'000; ++m) {
        report.Record(Minute(m));
    }
    std::string error;
    const bool finished = Finish(report, error);
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(finished);
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    EXPECT_NE(error.find(std::strerror(EFBIG)), std::string::npos) << error;
    std::ifstream in(folder / EconomyReport::csvName, std::ios::binary);
    const std::string written(std::istreambuf_iterator<char>(in), {});
    ASSERT_GT(written.size(), room / 2);
    EXPECT_LE(written.size(), room);
    EXPECT_EQ(written.back(), '\n') << "no row cut short";
    EXPECT_EQ(whole.compare(0, written.size(), written), 0) << "the start of the report";
}

// A disk that fills up during the run: the run is told at the end, not a silent success.
TEST_F(EconomyReportTest, AFileThatCannotBeWrittenIsTold) {
    if (!fs::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    fs::create_directories(folder);
    fs::create_symlink("/dev/full", folder / EconomyReport::csvName);
    EconomyReport report(folder);
    for (std::int64_t m = 0; m < 5'000; ++m) {
        report.Record(Minute(m));
    }
    std::string error;
    EXPECT_FALSE(Finish(report, error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    EXPECT_NE(error.find(EconomyReport::csvName), std::string::npos) << error;
}

} // namespace
} // namespace parkhaven::app
