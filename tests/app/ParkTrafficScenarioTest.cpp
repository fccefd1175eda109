// The park's traffic over long runs: the grown park of the README's picture played for an hour
// by the game itself and read back from its state dump; and an hour of a busy park whose lot is
// bought across its layouts by a script, watched frame by frame.
#include "app/runner/Runner.h"
#include "engine/Engine.h"
#include "engine/paths/PathFollower.h"
#include "simulation/CarMoveToParkingPoint.h"
#include "simulation/CarMovementHandler.h"
#include "simulation/ParkingLot.h"
#include "simulation/TrafficCensus.h"
#include "support/LotGround.h"
#include "support/PlayFixture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace parkhaven::app {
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
        double longestWaitForWay = 0.0;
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
        by[time].longestWaitForWay = state["traffic"]["cars"]["longestWaitForWay"].get<double>();
    }
    // The park's arrivals (a walk-in every 3 s, a car every 10 s) cap the hour near 1,560 tickets.
    EXPECT_GT(by[5].tickets, 1400);
    EXPECT_GT(by[8].tickets, by[5].tickets);
    EXPECT_LE(by[8].turnedAway, by[5].turnedAway);
    EXPECT_EQ(by[8].turnedAway, 0) << "two seconds at the counter serve every arrival";
    for (const auto& [time, outcome] : by) {
        EXPECT_GT(outcome.longestWaitForWay, 0.0) << time;
        EXPECT_LT(outcome.longestWaitForWay, 45.0) << time << ": cars take their ways in turn";
    }
}

// The rows of one of the README's saves (`docs/NAME`: INSERT lines of key, kind, value) put in `store`.
void Load(engine::KeyValueStore& store, const std::string& name) {
    std::ifstream in(fs::path(PARKHAVEN_SOURCE_DIR) / "docs" / name);
    std::string line;
    const std::string marker = "VALUES (";
    while (std::getline(in, line)) {
        const std::size_t at = line.find(marker);
        if (at == std::string::npos) {
            continue;
        }
        std::string rest = line.substr(at + marker.size());
        const std::size_t keyEnd = rest.find("', ");
        const std::string key = rest.substr(1, keyEnd - 1);
        rest = rest.substr(keyEnd + 3);
        const int kind = std::stoi(rest.substr(0, rest.find(',')));
        std::string value = rest.substr(rest.find(',') + 2);
        value = value.substr(0, value.rfind(')'));
        if (kind == 1) {
            store.SetInt(key, std::stoi(value));
        } else {
            store.SetString(key, value.substr(1, value.size() - 2));
        }
    }
}

// No two cars ever cover the same ground, every car keeps to the roads and to the lot as it
// stands, faces the way it moves (but for backing out of its place), and nobody's state in the
// dump is other than what it does, over an hour in which the lot is bought from layout 0 to
// layout 4, with cars parked, parking, leaving and turned away around each purchase.
TEST(ParkTrafficScenarioTest, AnHourOfCarsWhileTheLotGrowsThroughEveryLayoutWithoutTwoCarsInOnePlace) {
    testing::PlayFixture park;
    Load(park.own, "busy-park.sql");
    park.own.SetInt("101", 20);
    park.own.SetString("_score", "999999999999999");
    park.Start();
    engine::Scene& scene = park.Scene();
    ParkingLot* lot = ParkingLot::Of(scene);
    ASSERT_NE(lot, nullptr);

    // The purchases: x10 steps of the parking level, from 20 across 25, 50, 100 and to 200, its
    // last stage.
    std::string text;
    double at = 0.0;
    int level = 20;
    for (const auto& [minute, steps] :
         {std::pair(4, 1), std::pair(14, 3), std::pair(24, 5), std::pair(36, 9)}) {
        text +=
            "wait " + std::to_string(minute * 60.0 - at) + "\ntap 101\nclick GameManager.bulkBuyButtons[1]\n";
        for (int i = 0; i < steps; ++i) {
            text += "click GameManager.UEB1upgrade\n";
        }
        text += "click Canvas/UpgradePanel/CloseButton\n";
        at = minute * 60.0;
        level += 10 * steps;
    }
    const Script script = ParseScript(text, "lot.txt");
    ASSERT_EQ(script.error, "");

    engine::Object* stages = scene.FindPath("Entrance Island/Parking Lot/Parking Stages");
    const std::vector<glm::vec4> roads = testing::Causeways(scene);
    // By pool slot and generation: a freed car's memory may hold a new one.
    using Key = std::pair<std::uint32_t, std::uint32_t>;
    std::map<Key, std::pair<glm::vec3, bool>> last; // where each car was, and whether it was backing

    std::set<std::string> layouts, states, faults;
    std::int64_t frames = 0, overlaps = 0, offGround = 0, sideways = 0, misstated = 0;
    double oldest = 0.0;
    const auto watch = [&](engine::Engine& e) {
        e.Step(headlessFrame);
        ++frames;
        const TrafficCensus census = TrafficCensus::Of(scene);
        std::vector<glm::vec4> ground = roads;
        for (engine::Object* stage : stages->Children()) {
            if (stage->ActiveSelf()) {
                layouts.insert(stage->Name());
                testing::AddAsphalt(*stage, ground);
            }
        }
        std::vector<ParkingLot::Footprint> feet;
        for (const TrafficCensus::Car& c : census.cars) {
            states.insert(c.state);
            const ParkingLot::Footprint f = lot->FootprintOf(*c.object);
            feet.push_back(f);
            if (!testing::OnGround(f, ground, 1e-3f)) {
                ++offGround;
                faults.insert("off the ground: " + c.state);
            }
            // The way it faces against the way it moved this frame.
            const glm::vec3 now = c.object->WorldPosition();
            const Key key{c.object->Id().index, c.object->Id().generation};
            const bool backing = c.object->GetComponent<CarMoveToParkingPoint>()->Backing();
            if (auto it = last.find(key); it != last.end()) {
                const glm::vec2 moved{now.x - it->second.first.x, now.z - it->second.first.z};
                if (glm::length(moved) > 1e-3f) {
                    // A frame's move lies within one stretch of a way: backing if the car backed
                    // before it or after it.
                    const float facing = glm::dot(glm::normalize(moved), f.forward);
                    if (it->second.second || backing ? facing > -0.99f : facing < 0.99f) {
                        ++sideways;
                        faults.insert("not facing its way: " + c.state);
                    }
                }
            }
            last[key] = {now, backing};
            // A car holds a place from the grant until it has backed out of it.
            const bool holds = c.state == "drivingToPlace" || c.state == "parked" || c.state == "leaving";
            if (holds != (c.parkingPlace >= 0)) {
                ++misstated;
                faults.insert("a car " + c.state + (holds ? " without a place" : " holding a place"));
            }
            if (c.arrivedAt >= 0.0) {
                oldest = std::max(oldest, e.Time().Time() - c.arrivedAt);
            }
        }
        for (std::size_t i = 0; i < feet.size(); ++i) {
            for (std::size_t j = i + 1; j < feet.size(); ++j) {
                if (ParkingLot::Overlap(feet[i], feet[j])) {
                    ++overlaps;
                    faults.insert(census.cars[i].state + " over " + census.cars[j].state);
                }
            }
        }
        for (const TrafficCensus::Visitor& v : census.visitors) {
            if (v.state == "lost") {
                ++misstated;
                faults.insert("a lost visitor");
            }
        }
    };
    std::string error;
    ASSERT_TRUE(RunTimeline(*park.engine, script, 3600.0, watch, {}, error)) << error;
    for (const std::string& f : faults) {
        ADD_FAILURE() << f;
    }
    EXPECT_EQ(overlaps, 0);
    EXPECT_EQ(offGround, 0);
    EXPECT_EQ(sideways, 0);
    EXPECT_EQ(misstated, 0);
    EXPECT_EQ(park.own.GetInt("101"), level) << "every purchase went through";
    EXPECT_EQ(layouts.size(), 5u) << "the lot showed each of its stages";
    for (const char* state :
         {"drivingIn", "drivingToPlace", "parked", "leaving", "drivingOut", "onExitRoad"}) {
        EXPECT_TRUE(states.count(state)) << state;
    }
    // Every car that came parked (none was turned away for want of room it could not reach).
    EXPECT_GE(park.gm->tally.Of(CoinSource::Parking).count, 350);
    EXPECT_LT(oldest, 240.0) << "no car stays longer than four minutes";
}

} // namespace
} // namespace parkhaven::app
