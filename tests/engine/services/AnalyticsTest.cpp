// The analytics stand-in: one JSON line per event in analytics.jsonl of the engine's data folder,
// appended across runs and kept under a size limit, and only a count when there is no folder.
#include "engine/services/Analytics.h"
#include "engine/Engine.h"
#include "engine/EngineOptions.h"
#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"

#include <filesystem>
#include <fstream>
#include <functional>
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
        // Process ids are reused: a file left by a killed run would be appended to and spoil the
        // line counts.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::vector<nlohmann::json> Lines(const std::string& name = "analytics.jsonl") const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(folder / name);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(nlohmann::json::parse(line));
        }
        return lines;
    }

    // How many warnings of the log say `text`.
    static int Warnings(std::string_view text) {
        int count = 0;
        for (const LogEntry& e : Log::Instance().Entries()) {
            count += e.level == LogLevel::Warning && e.message.find(text) != std::string::npos ? 1 : 0;
        }
        return count;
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
    // The newline must be escaped: written raw it would split the event in two, and neither half
    // would parse.
    Analytics(folder).LogEvent("second", {{"quote", "say \"hi\"\n"}});
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["parameters"]["quote"], "say \"hi\"\n");
}

TEST_F(AnalyticsTest, TextThatIsNotUtf8StillMakesALine) {
    Analytics analytics(folder);
    // In UTF-8 0xe9 opens a three-byte sequence, and nothing follows it here; nlohmann's dump
    // throws on such text by default.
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
    // Neither parent folder exists, yet the event still counts.
    Analytics analytics(folder / "missing" / "deeper");
    analytics.LogEvent("opened", {});
    EXPECT_EQ(analytics.EventCount(), 1);
    EXPECT_TRUE(Log::Instance().Contains(LogLevel::Warning, "analytics"));
}

// A long play: the file never passes its limit, the full one before it is kept beside it, and
// between them they hold the latest events in order.
TEST_F(AnalyticsTest, TheFileStaysUnderItsLimitAndTheFullOneIsKept) {
    constexpr std::uintmax_t limit = 2000;
    Analytics analytics(folder, limit);
    for (int i = 0; i < 500; ++i) {
        analytics.LogEvent("level_achieved", {{"fb_description", std::to_string(i)}}, i * 15.0);
        ASSERT_LE(fs::file_size(analytics.FilePath()), limit) << i;
        if (fs::exists(analytics.PreviousFilePath())) {
            ASSERT_LE(fs::file_size(analytics.PreviousFilePath()), limit) << i;
        }
    }
    EXPECT_GT(analytics.Rotations(), 10);
    auto lines = Lines("analytics.1.jsonl");
    const auto current = Lines();
    lines.insert(lines.end(), current.begin(), current.end());
    ASSERT_GT(lines.size(), 20u);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        EXPECT_EQ(lines[k]["parameters"]["fb_description"], std::to_string(500 - lines.size() + k));
    }
}

// An earlier run's file counts towards the limit: a nearly full one is kept aside at the next event.
TEST_F(AnalyticsTest, AnEarlierRunsFullFileIsKeptAside) {
    const std::string earlier = R"({"event":"earlier","parameters":{},"time":1.0})"
                                "\n";
    std::ofstream(folder / "analytics.jsonl") << earlier;
    Analytics analytics(folder, earlier.size() + 10);
    analytics.LogEvent("now", {});
    ASSERT_EQ(Lines("analytics.1.jsonl").size(), 1u);
    EXPECT_EQ(Lines("analytics.1.jsonl")[0]["event"], "earlier");
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Lines()[0]["event"], "now");
}

// When the full file cannot be moved aside (a folder in the way, a folder that cannot be written),
// it is kept as it is: new events are only counted until the way is clear, and the log says so once.
TEST_F(AnalyticsTest, AFullFileThatCannotBeMovedAsideIsKept) {
    fs::create_directories(folder / "analytics.1.jsonl" / "in-the-way");
    Log::Instance().Clear();
    Analytics analytics(folder, 300);
    for (int i = 0; i < 40; ++i) {
        analytics.LogEvent("tick", {{"i", std::to_string(i)}});
        ASSERT_LE(fs::file_size(analytics.FilePath()), 300u) << i;
    }
    const auto kept = Lines();
    ASSERT_GE(kept.size(), 3u);
    EXPECT_EQ(kept.front()["parameters"]["i"], "0");
    EXPECT_EQ(analytics.Dropped(), 40 - static_cast<int>(kept.size()));
    EXPECT_EQ(analytics.Rotations(), 0);
    EXPECT_EQ(Warnings("cannot move"), 1);
    EXPECT_TRUE(fs::is_directory(folder / "analytics.1.jsonl" / "in-the-way"));

    // Once the way is clear, the full file goes aside and the events go to a fresh one again.
    fs::remove_all(folder / "analytics.1.jsonl");
    analytics.LogEvent("tick", {{"i", "40"}});
    EXPECT_EQ(analytics.Rotations(), 1);
    EXPECT_EQ(Lines("analytics.1.jsonl").size(), kept.size());
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Lines()[0]["parameters"]["i"], "40");
}

// A folder or a link where the file should be: nothing is written through it or into it, the log
// says why once, and the events are only counted.
TEST_F(AnalyticsTest, AFolderOrALinkInPlaceOfTheFileIsLeftAlone) {
    const std::string playersText = "the player's own notes\n";
    std::ofstream(folder / "notes.txt") << playersText;
    const std::vector<std::pair<std::string, std::function<void()>>> cases = {
        {"folder", [&] { fs::create_directories(folder / "analytics.jsonl" / "inside"); }},
        {"link", [&] { fs::create_symlink(folder / "notes.txt", folder / "analytics.jsonl"); }},
    };
    for (const auto& [name, make] : cases) {
        fs::remove_all(folder / "analytics.jsonl");
        make();
        Log::Instance().Clear();
        Analytics analytics(folder, 300);
        for (int i = 0; i < 20; ++i) {
            analytics.LogEvent("tick", {{"i", std::to_string(i)}});
        }
        EXPECT_EQ(analytics.EventCount(), 20) << name;
        EXPECT_EQ(analytics.Dropped(), 20) << name;
        EXPECT_EQ(analytics.Rotations(), 0) << name;
        EXPECT_EQ(Warnings("not a plain file"), 1) << name;
        EXPECT_FALSE(fs::exists(folder / "analytics.1.jsonl")) << name;
        std::ifstream in(folder / "notes.txt");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), playersText) << name;
    }
    EXPECT_TRUE(fs::is_directory(folder / "analytics.jsonl") || fs::is_symlink(folder / "analytics.jsonl"));
}

} // namespace
} // namespace engine
