// The economy report keeps nothing of a long run but the chart's bounded points: its rows go to
// the file as they come, a failed write is told at the end, and spans of minutes still show how
// low and how high the balance went.
#include "app/runner/EconomyReport.h"

#include "engine/Engine.h"
#include "engine/store/MemoryStore.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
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
            // Written as they come: all but what the file's buffer holds is on disk already.
            EXPECT_GT(LineCount(folder / EconomyReport::csvName), 9'000u);
        }
    }
    engine::MemoryStore store;
    engine::Engine engine(store, {});
    std::string error;
    ASSERT_TRUE(report.Finish(engine, error)) << error;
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
    engine::MemoryStore store;
    engine::Engine engine(store, {});
    std::string error;
    EXPECT_FALSE(report.Finish(engine, error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    EXPECT_NE(error.find(EconomyReport::csvName), std::string::npos) << error;
}

} // namespace
} // namespace parkhaven::app
