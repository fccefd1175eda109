// Service settings on the command line, end to end: file, overrides and --offline reach the
// dump; a bad settings file stops the run before the save is touched; a slow probe holds the
// game's start once.
#include "engine/store/SqliteStore.h"
#include "support/net/TestHttpServer.h"
#include "support/net/TestPictures.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Runs the built game as a child process through the shell and judges it from outside, by its exit
// code, its printed text and the JSON state it dumps into the test's own folder. Input files are
// written before a run, and dumps are read only after it has ended. Standard error is folded into
// the output, which is read to its end before pclose collects the status. A process that did not
// exit normally gives -1, which matches none of the codes expected here: 0, 1 for a bad settings
// or script file, 2 for bad arguments.
std::pair<int, std::string> RunGame(const std::string& args) {
    FILE* pipe = ::popen((std::string(PARKHAVEN_EXE) + " " + args + " 2>&1").c_str(), "r");
    std::string output;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) {
        output.append(buffer, n);
    }
    const int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

class ServicesRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep runs side by side out of each other's files; the
        // removal below clears what an interrupted run with the same id may have left.
        dir = fs::temp_directory_path() / ("parkhaven-services-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(ServicesRunTest, FileOverridesAndOfflineShowInTheDump) {
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // game reads it.
    std::ofstream(dir / "services.json") << R"({"feedSheetId": "sheet1", "probeMarker": "from the file"})";
    // feedSheetId comes from the file alone, probeAddress from the command line alone and
    // probeMarker from both, so each source is seen by itself and in conflict. Paths are in single
    // quotes because a shell splits the line.
    const auto [code, output] =
        RunGame("--headless --fresh --seconds 0.1 --offline --services '" + (dir / "services.json").string() +
                "' --service probeMarker=override " +
                "--service probeAddress=http://127.0.0.1:1/probe --state-out '" +
                (dir / "state.json").string() + "'");
    ASSERT_EQ(code, 0) << output;
    std::ifstream in(dir / "state.json");
    const auto state = nlohmann::json::parse(in);
    EXPECT_EQ(state["services"]["feedSheetId"], "sheet1");
    EXPECT_EQ(state["services"]["probeMarker"], "override"); // the command line wins over the file
    EXPECT_EQ(state["services"]["probeAddress"], "http://127.0.0.1:1/probe");
    EXPECT_EQ(state["net"]["offline"], true);
    EXPECT_EQ(state["device"]["opened"], nlohmann::json::array());
}

TEST_F(ServicesRunTest, AProbeTricklingFortyBytesASecondHoldsTheStartOnceForAllThreeSlots) {
    using parkhaven::testing::TestHttpServer;
    // Started before the entries are built, since each entry carries this server's address for its
    // picture.
    TestHttpServer pictures({{"/a.bmp", 200, parkhaven::testing::Bmp(8, 6)}});
    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    for (const char* package : {"com.other.a", "com.other.b", "com.other.c"}) {
        nlohmann::ordered_json e;
        // The six fields share a filler value; what differs between entries is the package in c1
        // and c2.
        for (const char* own : {"id", "updated", "category", "title", "content", "link"}) {
            e[own] = {{"$t", "x"}};
        }
        e["c0"] = {{"$t", pictures.Address("/a.bmp")}};
        e["c1"] = {{"$t", package}};
        e["c2"] = {{"$t", std::string("ios-") + package}};
        e["c3"] = {{"$t", "TRUE"}};
        entries.push_back(e);
    }
    // Its whole page would take 11 s at that pace; the start waits for its first 80 characters.
    const std::string page =
        "<html itemscope itemtype=\"http://schema.org/WebPage\">" + std::string(400, ' ');
    // Trickle at 25 ms a byte gives 40 bytes a second: the 453-byte page needs about 11.3 s, its
    // first 80 characters 2 s. The feed's path is the base address's /feeds/list/ followed by the
    // sheet id and the fixed tail, so it has to agree with the two feed settings passed below.
    TestHttpServer server(
        {{"/probe", 200, page, {}, TestHttpServer::Behaviour::Trickle, std::chrono::milliseconds(25)},
         {"/feeds/list/sheet1/od6/public/values?alt=json", 200,
          nlohmann::ordered_json{{"feed", {{"entry", entries}}}}.dump()}});
    const auto [code, output] =
        RunGame("--headless --fresh --seconds 12 --service probeAddress=" + server.Address("/probe") +
                " --service feedBaseAddress=" + server.Address("/feeds/list/") +
                " --service feedSheetId=sheet1 --state-out '" + (dir / "state.json").string() + "'");
    ASSERT_EQ(code, 0) << output;
    std::ifstream in(dir / "state.json");
    const auto state = nlohmann::json::parse(in);
    // Three slots need the probe's answer: one request goes out and the other two share it. A
    // probe for each slot would show 3 requests and none shared.
    EXPECT_EQ(state["offers"]["probe"], nlohmann::json({{"requests", 1}, {"shared", 2}}));
    ASSERT_EQ(state["crossPromo"]["slots"].size(), 3u);
    // Only the two states that a failed probe could leave are ruled out; how far a slot has got
    // beyond that is left open.
    for (const auto& slot : state["crossPromo"]["slots"]) {
        EXPECT_NE(slot["state"], "offline") << slot;
        EXPECT_NE(slot["state"], "noMarker") << slot;
    }
}

TEST_F(ServicesRunTest, AutoplayRunsOfflineUnlessAskedOnline) {
    // Autoplay alone turns the network off, --online brings it back, and a plain run is online
    // without asking.
    const std::pair<const char*, bool> cases[] = {
        {"--autoplay cheapest", true},
        {"--autoplay cheapest --online", false},
        {"", false},
    };
    for (const auto& [args, offline] : cases) {
        const auto [code, output] = RunGame("--headless --fresh --seconds 0.1 " + std::string(args) +
                                            " --state-out '" + (dir / "state.json").string() + "'");
        ASSERT_EQ(code, 0) << args << "\n" << output;
        std::ifstream in(dir / "state.json");
        EXPECT_EQ(nlohmann::json::parse(in)["net"]["offline"], offline) << args;
    }
    // Contradicting switches are refused as a usage error, so this run needs neither a length nor
    // a dump.
    const auto [both, usage] = RunGame("--headless --autoplay cheapest --online --offline");
    EXPECT_EQ(both, 2);
    EXPECT_NE(usage.find("--online and --offline contradict each other"), std::string::npos) << usage;
}

TEST_F(ServicesRunTest, BadSettingsStopTheRunAndLeaveTheSaveAlone) {
    const fs::path save = dir / "save.db";
    {
        auto store = engine::SqliteStore::Open(save);
        ASSERT_TRUE(store);
        store->SetString("_score", "4242");
        store->Commit();
    }
    std::ofstream(dir / "bad.json") << R"({"probeAddress": "file:///etc/passwd"})";
    // --fresh is what puts the save at risk: the score survives only if the settings are refused
    // before the save is emptied.
    const auto [code, output] = RunGame("--headless --fresh --seconds 1 --save '" + save.string() +
                                        "' --services '" + (dir / "bad.json").string() + "'");
    EXPECT_EQ(code, 1);
    EXPECT_NE(output.find("bad.json: service setting probeAddress must be an http or https address"),
              std::string::npos)
        << output;
    auto store = engine::SqliteStore::Open(save);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetString("_score"), "4242"); // --fresh did not empty it

    // A bad setting on the command line ends with 2, where the same kind of mistake in a file ends
    // with 1.
    const auto [badArg, usage] = RunGame("--headless --service nosuch=1");
    EXPECT_EQ(badArg, 2);
    EXPECT_NE(usage.find("unknown service setting 'nosuch'"), std::string::npos) << usage;
}

TEST_F(ServicesRunTest, ScriptLinesSwitchOfflineAndChangeSettingsMidRun) {
    // The first dump comes before any change and the last after all of them, so one run shows both
    // states. packageId is set as a service but checked under the device.
    std::ofstream(dir / "play.txt") << "dump " << (dir / "before.json").string() << "\n"
                                    << "offline on\n"
                                    << "service probeAddress=http://127.0.0.1:1/probe\n"
                                    << "service packageId=org.example.park\n"
                                    << "wait-downloads 1\n"
                                    << "wait 0.1\n"
                                    << "dump " << (dir / "after.json").string() << "\n";
    const auto [code, output] = RunGame("--headless --fresh --script '" + (dir / "play.txt").string() + "'");
    ASSERT_EQ(code, 0) << output;
    const auto read = [&](const char* name) {
        std::ifstream in(dir / name);
        return nlohmann::json::parse(in);
    };
    const auto before = read("before.json");
    const auto after = read("after.json");
    EXPECT_EQ(before["net"]["offline"], false);
    EXPECT_EQ(after["net"]["offline"], true);
    EXPECT_EQ(after["services"]["probeAddress"], "http://127.0.0.1:1/probe");
    EXPECT_EQ(after["device"]["packageId"], "org.example.park");

    // The bad line is second in the first script and first in the other, so the reported number
    // has to follow the line.
    const std::pair<std::string, const char*> bad[] = {
        {"wait 1\nservice probeAddress=file:///etc/passwd\n",
         "bad.txt:2: service setting probeAddress must be"},
        {"offline maybe\n", "bad.txt:1: offline takes on or off"},
    };
    for (const auto& [script, says] : bad) {
        // Opening the file again empties it, so no line of the previous script is left.
        std::ofstream(dir / "bad.txt") << script;
        const auto [badCode, badOutput] =
            RunGame("--headless --fresh --script '" + (dir / "bad.txt").string() + "'");
        EXPECT_EQ(badCode, 1) << badOutput;
        EXPECT_NE(badOutput.find(says), std::string::npos) << badOutput;
    }
}

} // namespace
