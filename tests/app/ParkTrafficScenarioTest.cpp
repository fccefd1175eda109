// The park's traffic over long runs, from outside: the grown park of the README's picture played
// for an hour by the game itself, and read back from its state dump.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class ParkTrafficRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("parkhaven-traffic-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the game headless with `args`; the exit code.
    int Run(const std::string& args) const {
        const std::string command = std::string(PARKHAVEN_EXE) + " --headless --offline " + args + " > '" +
                                    (dir / "out.txt").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // A save as the README makes it: a short run, then the rows of `docs/NAME`, then `more`.
    fs::path Save(const std::string& name, const std::string& sqlFile, const std::string& more) const {
        const fs::path save = dir / (name + ".db");
        EXPECT_EQ(Run("--save '" + save.string() + "' --seconds 0.1"), 0);
        std::ifstream in(fs::path(PARKHAVEN_SOURCE_DIR) / "docs" / sqlFile);
        std::stringstream sql;
        sql << in.rdbuf() << more;
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(save.c_str(), &db), SQLITE_OK);
        char* message = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.str().c_str(), nullptr, nullptr, &message), SQLITE_OK)
            << (message ? message : "");
        sqlite3_free(message);
        sqlite3_close(db);
        return save;
    }
    nlohmann::json Dump(const std::string& name) const {
        std::ifstream in(dir / name);
        return nlohmann::json::parse(in);
    }

    fs::path dir;
};

// "Decrease Wait Time" bought to the end ("102time" 8, the panel shows 2) sells more tickets in an
// hour than a ticket office that never bought it ("102time" 5, 5 shown), and turns fewer away.
TEST_F(ParkTrafficRunTest, AnHourOfTheGrownParkSellsMoreTicketsWithTheShorterWait) {
    struct Outcome {
        std::int64_t tickets = 0;
        std::int64_t turnedAway = 0;
    };
    std::map<int, Outcome> by;
    for (int time : {5, 8}) {
        SCOPED_TRACE(time);
        const std::string name = "grown" + std::to_string(time);
        const fs::path save =
            Save(name, "grown-park.sql",
                 "UPDATE store SET value = " + std::to_string(time) + " WHERE key = '102time';\n");
        ASSERT_EQ(Run("--save '" + save.string() + "' --seed 1 --seconds 3600 --state-out '" +
                      (dir / (name + ".json")).string() + "'"),
                  0);
        const nlohmann::json state = Dump(name + ".json");
        ASSERT_EQ(state["keys"]["102time"]["value"], time);
        by[time].tickets = state["traffic"]["tally"]["tickets"]["count"].get<std::int64_t>();
        by[time].turnedAway = state["statistics"]["session"]["visitorsTurnedAway"].get<std::int64_t>();
    }
    // The park's arrivals (a walk-in every 3 s, a car every 10 s) cap the hour near 1,560 tickets.
    EXPECT_GT(by[5].tickets, 1400);
    EXPECT_GT(by[8].tickets, by[5].tickets);
    EXPECT_LT(by[8].turnedAway, by[5].turnedAway);
    EXPECT_EQ(by[8].turnedAway, 0) << "two seconds at the counter serve every arrival";
}

} // namespace
