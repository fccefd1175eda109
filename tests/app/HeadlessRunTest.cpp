// The parkhaven executable's headless runs, end to end: exit codes, scripts, state dumps, saves.
#include "engine/store/SqliteStore.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct RunResult {
    int exitCode;
    std::string output; // standard output and standard error together
};

RunResult RunGame(const std::string& args) {
    const std::string command = std::string(PARKHAVEN_EXE) + " " + args + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    RunResult result{-1, {}};
    if (!pipe) {
        return result;
    }
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) {
        result.output.append(buffer, n);
    }
    const int status = ::pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class HeadlessRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("parkhaven-run-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return dir / name;
    }
    std::string Quoted(const fs::path& p) const { return "'" + p.string() + "'"; }

    fs::path dir;
};

TEST_F(HeadlessRunTest, ArgumentsAndExitCodes) {
    struct Case {
        const char* args;
        int exitCode;
        const char* says;
    };
    const Case cases[] = {
        {"--help", 0, "Usage: parkhaven"},
        {"--headless --bogus", 2, "unknown argument '--bogus'"},
        {"--headless --seconds", 2, "--seconds needs a value"},
        {"--headless --seconds ten", 2, "--seconds takes a number"},
        {"--headless --seconds -1", 2, "--seconds takes a number"},
        {"--headless --seed 1.5", 2, "--seed takes a whole number"},
        {"--headless --screenshot x.png --seconds 1", 2, "--screenshot needs the window"},
        {"--headless --fresh --seconds 1 --script /nonexistent/script.txt", 1, "cannot read the script"},
    };
    for (const Case& c : cases) {
        const RunResult r = RunGame(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
        if (c.exitCode == 2) {
            EXPECT_NE(r.output.find("Usage:"), std::string::npos) << "bad arguments show the usage";
        }
    }
}

TEST_F(HeadlessRunTest, AnUnknownScriptLineStopsTheRunWithItsLineNumber) {
    const fs::path script = Write("bad.txt", "wait 1\n\n# a comment\njump 3\n");
    const RunResult r = RunGame("--headless --fresh --script " + Quoted(script));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("bad.txt:4: unknown action"), std::string::npos) << r.output;
}

TEST_F(HeadlessRunTest, TheSameSeedAndScriptGiveTheSameDumpByteForByte) {
    const fs::path script = Write("play.txt", "wait 5\n"
                                              "click Canvas/HomeButton\n"
                                              "click Canvas/LevelPanel/LevelUpButton\n"
                                              "dump " +
                                                  (dir / "mid.json").string() +
                                                  "\n"
                                                  "wait 160\n");
    std::string dumps[2];
    std::string mids[2];
    for (int i = 0; i < 2; ++i) {
        const fs::path save = dir / ("save" + std::to_string(i) + ".db");
        const fs::path out = dir / ("state" + std::to_string(i) + ".json");
        const RunResult r = RunGame("--headless --fresh --seed 7 --save " + Quoted(save) + " --script " +
                                    Quoted(script) + " --state-out " + Quoted(out));
        ASSERT_EQ(r.exitCode, 0) << r.output;
        dumps[i] = ReadFile(out);
        mids[i] = ReadFile(dir / "mid.json");
    }
    EXPECT_EQ(dumps[0], dumps[1]);
    EXPECT_EQ(mids[0], mids[1]);

    // The dump says what the player would see.
    const auto mid = nlohmann::json::parse(mids[0]);
    EXPECT_EQ(mid["scene"], "GamePlay");
    EXPECT_EQ(mid["labels"]["Canvas/CoinsPanel/Coins"], "5000");
    EXPECT_EQ(mid["buttons"]["Canvas/LevelPanel/LevelUpButton"]["active"], false);
    const auto end = nlohmann::json::parse(dumps[0]);
    EXPECT_EQ(end["time"], "165.000");
    EXPECT_EQ(end["keys"]["_Level"]["type"], "int");
    EXPECT_EQ(end["keys"]["_Level"]["value"], 1) << "ten ticks of 15 s after the 3 s loading screen";
    EXPECT_EQ(end["keys"]["_score"]["value"], "5000");
    EXPECT_EQ(end["buttons"]["Canvas/LevelPanel/LevelUpButton"]["active"], true);
    EXPECT_EQ(end["labels"]["Canvas/LevelPanel/LevelText"], "1");
    // The level bar is hidden, so nothing under it is listed as active.
    for (const auto& path : end["active"]) {
        EXPECT_EQ(path.get<std::string>().find("LevelBar"), std::string::npos);
    }
}

TEST_F(HeadlessRunTest, TheFirstRunsChainByScriptClicksGivesTheSameTrafficDumpByteForByte) {
    // Tutorial 0 (two lines), the tutorial car parks, tutorial 1 (two lines), the tutorial
    // visitor's ticket, tutorial 2 (four lines), then the park's traffic.
    std::string lines = "wait 5\n";
    const double waits[] = {1, 40, 1, 60, 1, 1, 1, 120};
    for (double w : waits) {
        lines += "click Canvas/TutorialPanel/NextButton\nwait " + std::to_string(static_cast<int>(w)) + "\n";
    }
    lines += "press Visitor\npress Visitor\n"; // a tap hurries the first walk-in, once
    const fs::path script = Write("traffic.txt", lines);
    std::string dumps[2];
    for (int i = 0; i < 2; ++i) {
        const fs::path out = dir / ("traffic" + std::to_string(i) + ".json");
        const RunResult r =
            RunGame("--headless --fresh --seed 3 --script " + Quoted(script) + " --state-out " + Quoted(out));
        ASSERT_EQ(r.exitCode, 0) << r.output;
        dumps[i] = ReadFile(out);
    }
    EXPECT_EQ(dumps[0], dumps[1]);
    const auto traffic = nlohmann::json::parse(dumps[0])["traffic"];
    EXPECT_GT(traffic["visitors"]["total"].get<int>(), 10);
    EXPECT_GT(traffic["cars"]["total"].get<int>(), 3);
    EXPECT_GT(traffic["tally"]["parking"]["count"].get<int>(), 5);
    EXPECT_GT(traffic["tally"]["tickets"]["count"].get<int>(), 5);
    EXPECT_EQ(traffic["slots"]["ticketingQueue1"].size(), 12u);
    EXPECT_EQ(traffic["slots"]["_12Queue"].size(), 10u);
    EXPECT_EQ(traffic["slots"]["_ParkingQueue"].size(), 48u);
    EXPECT_EQ(traffic["parkingCount"].get<int>(), traffic["cars"]["byState"].value("parked", 0) +
                                                      traffic["cars"]["byState"].value("drivingToPlace", 0));
    EXPECT_EQ(traffic["visitors"]["hurried"], 1);
    EXPECT_EQ(traffic["ship"]["state"], "idle");
    EXPECT_EQ(traffic["helicopter"]["active"], false);
}

TEST_F(HeadlessRunTest, ClickingAHiddenButtonDoesNothingAndSaysSo) {
    const fs::path script = Write("click.txt", "wait 4\nclick Canvas/LevelPanel/LevelUpButton\nwait 1\n");
    const RunResult r = RunGame("--headless --fresh --script " + Quoted(script));
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("click.txt:2: the button Canvas/LevelPanel/LevelUpButton is not active"),
              std::string::npos)
        << r.output;
}

TEST_F(HeadlessRunTest, FingersMoveTheCameraTheDumpShowsItAndAMissingFieldStopsTheRun) {
    const fs::path mid = dir / "mid.json";
    const fs::path script =
        Write("s.txt", "wait 5\ndrag 270 400 370 400 0.5\nclick Canvas/HomeButton\nwait 1\n"
                       "dump " +
                           mid.string() + "\nclick GameManager.nope\nwait 1\n");
    const RunResult r = RunGame("--headless --fresh --script " + Quoted(script));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("s.txt:6: GameManager.nope: GameManager has no field nope"), std::string::npos)
        << r.output;

    const auto state = nlohmann::json::parse(ReadFile(mid));
    const auto& camera = state["camera"];
    EXPECT_EQ(camera["path"], "Main Camera");
    EXPECT_EQ(camera["flyTo"]["running"], true) << "Home flies the camera";
    EXPECT_EQ(camera["flyTo"]["phase"], "moving");
    EXPECT_GT(camera["position"][0].get<double>(), 0.0) << "panned to +x before the flight";
    EXPECT_GT(camera["fieldOfView"].get<double>(), 50.0) << "zooming out to 60 on the way";
    EXPECT_EQ(state["buttons"]["Canvas/HomeButton"]["handlers"],
              nlohmann::json({"GameManager.OnButtonClickSound", "GameManager.OnClickHome"}));
    const auto& fields = state["controller"]["fields"];
    EXPECT_EQ(fields["coins"]["path"], "Canvas/CoinsPanel/Coins");
    EXPECT_EQ(fields["coins"]["text"], "5000");
    EXPECT_EQ(fields["coins"]["active"], true);
    EXPECT_EQ(fields["levelFillImage"]["fill"], 0.0);
    ASSERT_TRUE(fields["areas"].is_array());
    ASSERT_GE(fields["areas"].size(), 2u);
    for (const auto& area : fields["areas"]) {
        EXPECT_TRUE(area["path"].is_string()) << area;
    }
}

TEST_F(HeadlessRunTest, ASecondGameOnTheSameSaveIsRefused) {
    const fs::path save = dir / "save.db";
    auto first = engine::SqliteStore::Open(save);
    ASSERT_TRUE(first);
    first->SetString("_score", "777");
    first->Commit();

    const RunResult r = RunGame("--headless --seconds 1 --save " + Quoted(save));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("already in use"), std::string::npos) << r.output;

    // The first game is unharmed and keeps saving.
    EXPECT_EQ(first->GetString("_score"), "777");
    first->SetString("_score", "778");
    first->Commit();
    EXPECT_FALSE(first->LastCommitFailed());
}

TEST_F(HeadlessRunTest, ADamagedSaveIsMovedAsideAndTheGameStartsFresh) {
    const fs::path save = Write("save.db", "this is not a database, just some text that someone typed\n");
    const fs::path out = dir / "state.json";
    const RunResult r =
        RunGame("--headless --seconds 5 --save " + Quoted(save) + " --state-out " + Quoted(out));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    int moved = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().rfind("save.db.corrupt-", 0) == 0) {
            ++moved;
            EXPECT_EQ(ReadFile(entry.path()), "this is not a database, just some text that someone typed\n");
        }
    }
    EXPECT_EQ(moved, 1);
    EXPECT_NE(r.output.find("save.db.corrupt-"), std::string::npos) << "the log names the moved file";
    const auto state = nlohmann::json::parse(ReadFile(out));
    EXPECT_FALSE(state["keys"].contains("_score")) << "nothing of the damaged file was taken over";
    EXPECT_EQ(state["labels"]["Canvas/CoinsPanel/Coins"], "5000");
}

TEST_F(HeadlessRunTest, ARunWhoseSavesFailDoesNotReportSuccess) {
    // A disk that fills up: writes past 24 KiB fail (with the signal for it ignored, so that the
    // game sees the error rather than being killed).
    const fs::path save = dir / "save.db";
    const std::string command = "bash -c \"trap '' XFSZ; ulimit -f 24; exec " + std::string(PARKHAVEN_EXE) +
                                " --headless --fresh --seconds 200 --save " + Quoted(save) + "\" 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) {
        output.append(buffer, n);
    }
    const int status = ::pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 1) << output;
    EXPECT_NE(output.find("could not be saved"), std::string::npos) << output;
}

TEST_F(HeadlessRunTest, ProgressSurvivesARestart) {
    const fs::path save = dir / "save.db";
    ASSERT_EQ(RunGame("--headless --fresh --seconds 160 --save " + Quoted(save)).exitCode, 0);
    const fs::path out = dir / "state.json";
    const RunResult r =
        RunGame("--headless --seconds 5 --save " + Quoted(save) + " --state-out " + Quoted(out));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto state = nlohmann::json::parse(ReadFile(out));
    EXPECT_EQ(state["keys"]["_Level"]["value"], 1);
    EXPECT_EQ(state["keys"]["t0"]["value"], 1);
    EXPECT_EQ(state["labels"]["Canvas/LevelPanel/LevelText"], "1");
}

} // namespace
