// A new player's first run, end to end through the executable and a script: taps on the park
// while the opening tutorials show must not cut the chain that starts the park's traffic.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr const char* next = "click Canvas/TutorialPanel/NextButton\n";

// Plays `script` on a fresh park (offline, seed 2), with its script and output in `dir`.
::testing::AssertionResult PlayFromAFreshPark(const fs::path& dir, const std::string& script) {
    std::ofstream(dir / "script.txt") << script;
    const std::string command =
        std::string(PARKHAVEN_EXE) + " --headless --fresh --offline --seed 2 --script '" +
        (dir / "script.txt").string() + "' > '" + (dir / "out.txt").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << command;
}

nlohmann::json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

struct Case {
    const char* name;
    int tutorial;           // on screen when the item is tapped
    int item;               // 1 the first enclosure, 101 the parking lot, 103 the office
    nlohmann::json waiting; // the tutorials that wait for the one on screen after the tap
    const char* shownFlag;  // the flag of the tutorial that waited, once it came (empty: none)
};

const Case kCases[] = {
    {"EnclosureDuringTutorial0", 0, 1, {3}, "t1"},
    {"OfficeDuringTutorial0", 0, 103, {6}, "t5"},
    {"ParkingDuringTutorial0", 0, 101, nlohmann::json::array(), ""},
    {"EnclosureDuringTutorial1", 1, 1, {3}, "t1"},
    {"OfficeDuringTutorial1", 1, 103, {6}, "t5"},
    {"ParkingDuringTutorial1", 1, 101, nlohmann::json::array(), ""},
    {"EnclosureDuringTutorial2", 2, 1, {3}, "t1"},
    {"OfficeDuringTutorial2", 2, 103, {6}, "t5"},
    {"ParkingDuringTutorial2", 2, 101, nlohmann::json::array(), ""},
};

class FirstRunScenarioTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("parkhaven-firstrun-" + std::to_string(::getpid()) + "-" + GetParam().name);
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    nlohmann::json Dump(const std::string& name) const { return ReadJson(dir / name); }
    std::string DumpLine(const std::string& name) const { return "dump " + (dir / name).string() + "\n"; }

    fs::path dir;
};

TEST_P(FirstRunScenarioTest, ATapWhileAnOpeningTutorialShowsWaitsAndTheChainReachesTheTraffic) {
    const Case& c = GetParam();
    // The chain's tutorials come at about 4 s (0), 22 s (1, once the tutorial car has parked) and
    // 28 s after tutorial 1 is closed (2, after the tutorial visitor's ticket). Each stage taps the
    // item if it is the case's, then presses Next more often than the lines need (a press on the
    // hidden button does nothing), and leaves room for the next tutorial of the chain to come.
    const double stageAt[] = {5, 45, 110};
    std::string script;
    double now = 0;
    for (int stage = 0; stage < 3; ++stage) {
        script += "wait " + std::to_string(stageAt[stage] - now) + "\n";
        script += DumpLine("stage" + std::to_string(stage) + ".json");
        now = stageAt[stage];
        if (stage == c.tutorial) {
            script += "tap " + std::to_string(c.item) + "\n" + DumpLine("tapped.json");
        }
        for (int i = 0; i < 8; ++i) {
            script += next + std::string("wait 1\n");
            now += 1;
        }
    }
    script += "wait 60\n" + DumpLine("end.json");
    ASSERT_TRUE(PlayFromAFreshPark(dir, script));

    for (int stage = 0; stage < 3; ++stage) {
        SCOPED_TRACE(stage);
        const nlohmann::json shown = Dump("stage" + std::to_string(stage) + ".json")["tutorial"];
        ASSERT_FALSE(shown.is_null()) << "the chain's tutorial is on screen";
        EXPECT_EQ(shown["index"], stage);
    }
    const nlohmann::json tapped = Dump("tapped.json");
    EXPECT_EQ(tapped["tutorial"]["index"], c.tutorial) << "the tap did not replace the open tutorial";
    EXPECT_EQ(tapped["tutorial"]["waiting"], c.waiting);
    EXPECT_EQ(tapped["controller"]["isPanelOpen"], true);

    const nlohmann::json end = Dump("end.json");
    EXPECT_TRUE(end["tutorial"].is_null());
    if (*c.shownFlag) {
        EXPECT_EQ(end["keys"][c.shownFlag]["value"], 1) << "the tutorial that waited came";
    }
    // The traffic runs: both spawners' timers on the controller (ActivateMach), and cars and
    // visitors beyond the tutorial's own.
    int spawners = 0;
    for (const auto& timer : end["timers"]) {
        spawners += timer["owner"] == "GameManager" && timer["name"] == "Create";
    }
    EXPECT_EQ(spawners, 2);
    EXPECT_GT(end["traffic"]["cars"]["total"].get<int>(), 2);
    EXPECT_GT(end["traffic"]["visitors"]["total"].get<int>(), 5);
    EXPECT_GT(end["traffic"]["tally"]["parking"]["count"].get<int>(), 2);
}

INSTANTIATE_TEST_SUITE_P(Taps, FirstRunScenarioTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& paramInfo) {
                             return std::string(paramInfo.param.name);
                         });

} // namespace

// The way a new player is led from the opening to the first island: the arrow over the first
// enclosure comes with the line that names it, and once a level is bought the arrow over the
// office leads on.
TEST(FirstRunWayTest, TheArrowsLeadToTheEnclosureAndAfterItsFirstLevelToTheOffice) {
    const fs::path dir = fs::temp_directory_path() / ("parkhaven-firstrun-way-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const auto dump = [&](const char* name) { return "dump " + (dir / name).string() + "\n"; };
    std::string script = "wait 5\n";
    script += std::string(next) + "wait 1\n" + next + "wait 40\n"; // tutorial 0; the car parks
    script += std::string(next) + "wait 1\n" + next + "wait 60\n"; // tutorial 1; the visitor's ticket
    for (int line = 0; line < 3; ++line) {
        script += std::string(next) + "wait 1\n";
    }
    script += dump("line.json");
    script += "wait 3\ntap 1\n" + dump("told.json"); // as told: the line closes
    for (int line = 0; line < 3; ++line) {
        script += std::string(next) + "wait 1\n";
    }
    script += "click Canvas/UpgradePanel/CloseButton\nwait 1\n" + dump("nothing-bought.json");
    script += "tap 1\nclick GameManager.UEB1upgrade\nclick Canvas/UpgradePanel/CloseButton\nwait 1\n" +
              dump("level-bought.json");
    script += "tap 103\n" + dump("office.json") + next + "click GameManager.buyIsland[1]\nwait 1\n" +
              dump("island.json");
    ASSERT_TRUE(PlayFromAFreshPark(dir, script));
    const auto read = [&](const char* name) { return ReadJson(dir / name); };

    const nlohmann::json line = read("line.json");
    EXPECT_EQ(line["tutorial"]["text"], "Now tap the enclosure under the arrow to make it better.");
    EXPECT_EQ(line["tutorialArrow"], 0) << "the arrow shows with the line that names it";
    EXPECT_EQ(line["camera"]["flyTo"]["target"], "TutorialArrows/Arrow 0");
    const nlohmann::json told = read("told.json");
    EXPECT_EQ(told["tutorial"]["index"], 3) << "the enclosure's tutorial at once";
    EXPECT_EQ(told["tutorial"]["line"], 0);
    EXPECT_TRUE(told["tutorialArrow"].is_null()) << "the arrow has done its work";
    EXPECT_TRUE(read("nothing-bought.json")["tutorialArrow"].is_null()) << "no level bought yet";
    const nlohmann::json bought = read("level-bought.json");
    EXPECT_EQ(bought["keys"]["1"]["value"], 2);
    EXPECT_EQ(bought["tutorialArrow"], 1);
    EXPECT_EQ(bought["camera"]["flyTo"]["target"], "TutorialArrows/Arrow 1");
    const nlohmann::json office = read("office.json");
    EXPECT_EQ(office["tutorial"]["index"], 6);
    EXPECT_EQ(read("island.json")["keys"]["_LevelUnlock"]["value"], 2);
    fs::remove_all(dir);
}

// The close-up opened from the first enclosure's panel in the moment before the first car's camera
// shows (tutorial 0 is closed, the car comes): that camera, which comes first in the park, takes
// the view only once the close-up goes ("Back to the park").
TEST(FirstRunWayTest, TheCloseUpKeepsTheViewWhenTheFirstCarsCameraShowsAfterIt) {
    const fs::path dir =
        fs::temp_directory_path() / ("parkhaven-firstrun-closeup-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const auto dump = [&](const char* name) { return "dump " + (dir / name).string() + "\n"; };
    std::string script = "wait 4\n" + std::string(next) + next + "wait 1\ntap 1\nwait 0.5\n";
    script += "click GameManager.camBtn\n" + dump("opened.json") + "wait 2\n" + dump("close-up.json");
    script += "click Canvas/CloseCamButton\nwait 0.1\n" + dump("back.json");
    ASSERT_TRUE(PlayFromAFreshPark(dir, script));
    const auto read = [&](const char* name) { return ReadJson(dir / name); };
    EXPECT_EQ(read("opened.json")["camera"]["path"], "Rotating Camera");
    const nlohmann::json closeUp = read("close-up.json");
    EXPECT_EQ(closeUp["camera"]["path"], "Rotating Camera") << "the car's camera came meanwhile";
    EXPECT_TRUE(closeUp["buttons"]["Canvas/CloseCamButton"]["active"]);
    EXPECT_EQ(read("back.json")["camera"]["path"], "Follow Camera") << "the first car's drive, as before";
    fs::remove_all(dir);
}

// The README's walk of a new player, clicks at screen positions only, buys the first island: its
// last click goes down at 88.6 s and buys the island as it comes up, in the frame that ends at
// 88.64 s. Once bought, the office closes with its tutorial and the arrow that led to it.
TEST(FirstRunWayTest, TheDocumentedWalkBuysTheFirstIslandWithClicksAtScreenPositions) {
    const fs::path out =
        fs::temp_directory_path() / ("parkhaven-first-island-" + std::to_string(::getpid()) + ".json");
    const auto play = [&](const char* seconds) {
        const std::string command =
            std::string(PARKHAVEN_EXE) + " --headless --fresh --seed 1 --offline --script '" +
            PARKHAVEN_SOURCE_DIR + "/docs/first-island.script' --state-out '" + out.string() + "'" +
            (*seconds ? std::string(" --seconds ") + seconds : "") + " > /dev/null 2>&1";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
        std::ifstream in(out);
        nlohmann::json state = nlohmann::json::parse(in);
        fs::remove(out);
        return state;
    };
    EXPECT_EQ(play("88.62")["keys"]["_LevelUnlock"]["value"], 1) << "the click is still down";
    EXPECT_EQ(play("88.64")["keys"]["_LevelUnlock"]["value"], 2);
    const nlohmann::json end = play("");
    EXPECT_EQ(end["keys"]["_LevelUnlock"]["value"], 2);
    EXPECT_EQ(end["keys"]["1"]["value"], 2) << "the enclosure's first level";
    EXPECT_LT(std::stod(end["time"].get<std::string>()), 180.0) << "within three minutes";
    EXPECT_TRUE(end["tutorial"].is_null());
    EXPECT_TRUE(end["tutorialArrow"].is_null());
}
