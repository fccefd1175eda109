// The analytics stand-in: one JSON line per event in analytics.jsonl of the engine's data folder,
// appended across runs, and only a count when there is no folder.
#include "engine/services/Analytics.h"
#include "engine/Engine.h"
#include "engine/EngineOptions.h"
#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder =
            fs::temp_directory_path() / ("parkhaven-analytics-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::vector<nlohmann::json> Lines() const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(folder / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) {
            lines.push_back(nlohmann::json::parse(line));
        }
        return lines;
    }

    fs::path folder;
};

TEST_F(AnalyticsTest, WritesOneJsonLinePerEventInTheEnginesDataFolder) {
    MemoryStore store;
    EngineOptions options;
    options.dataFolder = folder;
    Engine engine(store, options);
    Analytics& analytics = engine.GetAnalytics();
    EXPECT_EQ(analytics.FilePath(), folder / "analytics.jsonl");
    analytics.LogEvent("level_up", {{"level", "3"}, {"area", "Area 1"}}, 12.5);
    analytics.LogEvent("purchase", {}, 20.0);

    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "level_up");
    EXPECT_EQ(lines[0]["time"], 12.5);
    EXPECT_EQ(lines[0]["parameters"]["level"], "3");
    EXPECT_EQ(lines[0]["parameters"]["area"], "Area 1");
    EXPECT_EQ(lines[1]["event"], "purchase");
    EXPECT_TRUE(lines[1]["parameters"].empty());
    EXPECT_EQ(analytics.EventCount(), 2);
}

TEST_F(AnalyticsTest, AppendsToTheFileOfAnEarlierRun) {
    Analytics(folder).LogEvent("first", {});
    Analytics(folder).LogEvent("second", {{"quote", "say \"hi\"\n"}});
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["parameters"]["quote"], "say \"hi\"\n");
}

TEST_F(AnalyticsTest, TextThatIsNotUtf8StillMakesALine) {
    Analytics analytics(folder);
    analytics.LogEvent("name", {{"player", std::string("caf\xe9")}});
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"], "name");
}

TEST_F(AnalyticsTest, WithoutAFolderEventsAreOnlyCounted) {
    Analytics analytics;
    analytics.LogEvent("opened", {});
    EXPECT_EQ(analytics.EventCount(), 1);
    EXPECT_TRUE(analytics.FilePath().empty());
    EXPECT_FALSE(fs::exists(folder / "analytics.jsonl"));
}

TEST_F(AnalyticsTest, AFolderThatCannotBeWrittenIsReported) {
    Log::Instance().Clear();
    Analytics analytics(folder / "missing" / "deeper");
    analytics.LogEvent("opened", {});
    EXPECT_EQ(analytics.EventCount(), 1);
    EXPECT_TRUE(Log::Instance().Contains(LogLevel::Warning, "analytics"));
}

} // namespace
} // namespace engine
