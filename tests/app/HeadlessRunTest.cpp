// The parkhaven executable's headless runs, end to end: exit codes, scripts, state dumps, saves.
#include "engine/core/Log.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/StoreTestSupport.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What one run leaves to check. An exitCode of -1 means that no shell could be started, or that it
// did not end by an ordinary exit.
struct RunResult {
    int exitCode;
    std::string output; // standard output and standard error together
};

// `before` goes ahead of the game on the command line (env -u ...).
RunResult RunGame(const std::string& args, const std::string& before = "") {
    // The whole string is a shell line, so `args` may carry quotes and `before` may end in a pipe,
    // a `cd ... &&` or an opening quote that `args` closes. The redirection comes last and lands
    // outside such quotes; a game started inside them inherits it.
    const std::string command = before + std::string(PARKHAVEN_EXE) + " " + args + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    RunResult result{-1, {}};
    if (!pipe) {
        return result;
    }
    char buffer[4096];
    // fread gives 0 at the end of the output or on an error. Appending by count keeps zero bytes
    // that a C string would cut at.
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) {
        result.output.append(buffer, n);
    }
    // Closed once the output has ended: a game still writing into a closed pipe would be stopped
    // by SIGPIPE, and its exit code lost. pclose waits for the shell and gives its wait status.
    const int status = ::pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Every key of the save at `save` with its value; null when the save cannot be opened.
nlohmann::json SavedKeys(const fs::path& save) {
    // Opening needs the save to be free, so a null here can also mean that a game still holds it.
    // The store closes on return, and the save can be opened again.
    auto store = engine::SqliteStore::Open(save);
    if (!store) {
        return nullptr;
    }
    nlohmann::json saved = nlohmann::json::object();
    store->ForEach([&](const std::string& key, const engine::StoredValue& value) {
        // The visitor keeps the stored type: an integer becomes a JSON number and a text a JSON
        // string. The result can therefore be compared directly with the "value" entries of a
        // state dump.
        std::visit([&](const auto& v) { saved[key] = v; }, value);
    });
    return saved;
}

// The game as a child process whose output is read as it comes.
class Child {
public:
    // Starts the game without a shell, so the arguments need no quoting and `pid` is the game
    // itself: a signal sent to it reaches the game and not a shell around it.
    explicit Child(const std::vector<std::string>& args) {
        int fds[2];
        if (::pipe(fds) != 0) {
            return;
        }
        // Built before the fork. The pointers refer to the caller's strings, which outlive the
        // constructor; execv takes non-const pointers but leaves the texts as they are.
        std::vector<char*> argv{const_cast<char*>(PARKHAVEN_EXE)};
        for (const std::string& a : args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        // execv finds the end of the arguments by this null.
        argv.push_back(nullptr);
        pid = ::fork();
        // In the child both streams go to the pipe. Should execv fail, _exit ends the child at
        // once, so that it does not go on running the tests as a second copy of this process.
        if (pid == 0) {
            ::dup2(fds[1], STDOUT_FILENO);
            ::dup2(fds[1], STDERR_FILENO);
            ::close(fds[0]);
            ::close(fds[1]);
            ::execv(PARKHAVEN_EXE, argv.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        // The parent has closed its own write end just before; were it still open, the read would
        // not see the end of the output after the game has exited.
        out = fds[0];
    }
    // Ends a game that a failed assertion left running. After Wait the pid is -1, and there is
    // just the pipe to close.
    ~Child() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        if (out >= 0) {
            ::close(out);
        }
    }
    // Reads until the output holds `text` or ends; false when it ended without it. A child that
    // neither writes nor ends for a minute is taken as hung, and killed.
    bool ReadUntil(const std::string& text) {
        char buffer[4096];
        // The search covers the whole output so far, so a text split over two reads is found, and
        // one that is already there returns without reading.
        while (output.find(text) == std::string::npos) {
            // The time-out starts anew with each chunk: a game that keeps writing may take longer
            // than a minute in all.
            pollfd p{out, POLLIN, 0};
            if (::poll(&p, 1, 60000) <= 0) {
                ::kill(pid, SIGKILL);
                // The killed child keeps its pid here; Wait or the destructor collects it.
                return false;
            }
            const ssize_t n = ::read(out, buffer, sizeof buffer);
            // 0 is the end of the output, a negative count a failed read; both mean that the text
            // will not come.
            if (n <= 0) {
                return false;
            }
            output.append(buffer, static_cast<std::size_t>(n));
        }
        return true;
    }
    // Reads to the end of the output and waits for the exit: its status.
    int Wait() {
        ReadUntil(std::string(1, '\0')); // never printed: reads to the end
        int status = 0;
        ::waitpid(pid, &status, 0);
        // Once collected, the number may be given to another process, which the destructor must
        // not kill.
        pid = -1;
        // This is the raw wait status, so that callers can tell an exit from a death by signal
        // with WIFEXITED.
        return status;
    }

    // -1 while there is no child to signal or collect: before the fork and after Wait.
    pid_t pid = -1;
    // The read end of the pipe that carries both of the game's streams; -1 when the pipe could not
    // be made.
    int out = -1;
    // Grows with each ReadUntil and is not cut, so checks after Wait see the whole run.
    std::string output;
};

// Reads in binary, so that comparisons are byte for byte. A file that cannot be opened gives an
// empty string, which the JSON parser then rejects with an exception.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Gives each test a folder of its own for saves, scripts and dumps. The process id and the test's
// name are in the folder's name, so tests running side by side do not meet.
class HeadlessRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The name of a parameterized test holds a slash, as in
        // "LeavesTheSaveAsItIsAndExitsWith1/SizeLimit"; left in, it would make a nested folder
        // whose parent TearDown would leave behind.
        std::replace(name.begin(), name.end(), '/', '-');
        dir = fs::temp_directory_path() / ("parkhaven-run-" + std::to_string(::getpid()) + "-" + name);
        // A run that was killed skips TearDown, and process ids come round again: start from an
        // empty folder.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The temporary stream closes at the end of its statement, so the text is on file before the
    // path is handed to a game.
    fs::path Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return dir / name;
    }
    // For the command lines that a shell reads: blanks in the path survive. The path itself must
    // not hold a single quote.
    std::string Quoted(const fs::path& p) const { return "'" + p.string() + "'"; }

    fs::path dir;
};

// Sets the three outcomes apart: 0 for help, 2 with the usage for arguments that are wrong in
// themselves, and 1 for well-formed arguments whose file or folder cannot be used.
TEST_F(HeadlessRunTest, ArgumentsAndExitCodes) {
    struct Case {
        const char* args;
        int exitCode;
        const char* says;
    };
    // Each row is one run of the game; `says` may stand anywhere in its output. The shell turns
    // the '' of some rows into an empty argument, which is not the same as a missing one.
    const Case cases[] = {
        {"--help", 0, "Usage: parkhaven"},
        {"--headless --bogus", 2, "unknown argument '--bogus'"},
        {"--headless --seconds", 2, "--seconds needs a value"},
        {"--headless --seconds ten", 2, "--seconds takes a number"},
        {"--headless --seconds -1", 2, "--seconds takes a number"},
        {"--headless --seconds nan", 2, "--seconds takes a number"},
        {"--headless --seconds inf", 2, "--seconds takes a number"},
        {"--headless --seconds 1e300", 2, "--seconds takes at most ten years of game time"},
        {"--headless --log-level loud", 2, "--log-level takes info, warning or error"},
        {"--screenshot x.png", 2, "--screenshot needs a positive --seconds N, or a --script"},
        {"--screenshot x.png --seconds 0", 2, "--screenshot needs a positive --seconds N"},
        {"--headless --seed 1.5", 2, "--seed takes a whole number"},
        {"--headless --away -60", 2, "--away takes a number of seconds"},
        {"--headless --away soon", 2, "--away takes a number of seconds"},
        {"--headless --screenshot x.png --seconds 1", 2, "--screenshot needs the window"},
        {"--headless --fresh --seconds 1 --script /nonexistent/script.txt", 1, "cannot read the script"},
        {"--headless --fresh --script /", 1, "the script / is a directory"},
        // Inputs are read with a bound, whatever they are: a device is refused, never read.
        {"--headless --fresh --script /dev/zero", 1, "the script /dev/zero is a device, not a file"},
        {"--headless --fresh --seconds 1 --services /dev/zero", 1,
         "the service settings file /dev/zero is a device, not a file"},
        {"--headless --fresh --seconds 1 --state-out /nonexistent/state.json", 1,
         "--state-out: cannot write /nonexistent/state.json: the folder /nonexistent does not exist"},
        {"--headless --fresh --seconds 1 --state-out /", 1, "--state-out: / is a folder"},
        {"--headless --autoplay greedy", 2, "--autoplay takes cheapest or payback, not 'greedy'"},
        {"--autoplay cheapest --seconds 1", 2, "--autoplay needs --headless"},
        {"--report /tmp --seconds 1", 2, "--report needs --headless"},
        {"--headless --autoplay payback --script /dev/null", 2,
         "--autoplay plays by itself: leave out --script"},
        {"--headless --fresh --seconds 1 --report /dev/null", 1, "--report: /dev/null is not a folder"},
        {"--headless --fresh --seconds 1 --report /nonexistent/report", 1,
         "--report: the folder /nonexistent does not exist"},
        {"--headless --seconds 1 --report ''", 2, "--report needs a path"},
        {"--headless --seconds 1 --save ''", 2, "--save needs a path"},
        {"--headless --seconds 1 --services", 2, "--services needs a value"},
        {"--headless --safe-area", 2, "--safe-area needs a value"},
        {"--headless --safe-area 88,0,68", 2, "--safe-area takes TOP,RIGHT,BOTTOM,LEFT"},
        {"--headless --safe-area 88,0,68,0,1", 2, "--safe-area takes TOP,RIGHT,BOTTOM,LEFT"},
        {"--headless --safe-area 88,0,-68,0", 2, "--safe-area takes TOP,RIGHT,BOTTOM,LEFT"},
        {"--headless --safe-area 88,,68,0", 2, "--safe-area takes TOP,RIGHT,BOTTOM,LEFT"},
        {"--headless --safe-area 3000,0,0,0", 2, "from 0 to 2000"},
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

TEST_F(HeadlessRunTest, WithoutADisplayTheWindowIsRefusedAndHeadlessRunsAreSuggested) {
    // Two ways to have no display: no variable names one, or DISPLAY names a server that does not
    // answer. They give different messages, since the second is noticed by SDL.
    const std::pair<const char*, const char*> cases[] = {
        {"env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ",
         "no window can be opened: there is no display"},
        // SDL's failed start leaves D-Bus's allocations behind, which a sanitized build would
        // report as leaks of ours.
        {"env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:9999 "
         "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" ",
         "no window can be opened: SDL found no display"},
    };
    for (const auto& [environment, says] : cases) {
        const RunResult r = RunGame("--fresh --seconds 1 --save " + Quoted(dir / "save.db"), environment);
        // A build without its window gives another message for the same command line, so there is
        // nothing to test.
        if (r.output.find("has no window") != std::string::npos) {
            GTEST_SKIP() << "the game was built without its window";
        }
        EXPECT_EQ(r.exitCode, 3) << r.output;
        // rfind with position 0 can match at the very start alone, so this checks that the output
        // begins with the message.
        EXPECT_EQ(r.output.rfind(std::string("parkhaven: ") + says, 0), 0u) << "nothing before it\n"
                                                                            << r.output;
        EXPECT_NE(r.output.find("parkhaven --headless"), std::string::npos) << r.output;
        EXPECT_TRUE(fs::is_empty(dir)) << "a run with no window opens no save: " << environment;
    }
}

TEST_F(HeadlessRunTest, WithoutHomeTheSaveGoesToTheWorkingFolderAndTheRunSaysSo) {
    const RunResult r = RunGame("--headless --seconds 1 --summary",
                                "cd " + Quoted(dir) + " && env -u HOME -u XDG_DATA_HOME ");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // canonical resolves symbolic links in the temporary folder's path, so that the expected text
    // matches the resolved path in the game's message.
    const fs::path save = fs::canonical(dir) / "parkhaven-data" / "save.db";
    EXPECT_TRUE(fs::exists(save));
    EXPECT_NE(r.output.find("neither XDG_DATA_HOME nor HOME is set: the save is kept in " +
                            save.parent_path().string()),
              std::string::npos)
        << r.output;
    // The line break straight after the level shows that the summary's line ends there.
    EXPECT_NE(r.output.find("balance 5000 coins, player level 0\n"), std::string::npos)
        << "no repeat" << r.output;
}

TEST_F(HeadlessRunTest, OnATerminalTheProgressBarEndsItsLineBeforeTheSummary) {
    // Probed first, since without the tool the shell would fail with its own exit code and look
    // like a failing game.
    if (std::system("command -v script > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "no script(1) to give the game a terminal";
    }
    // script -qec 'GAME ARGS' /dev/null: the game runs on a terminal of its own.
    const RunResult r = RunGame("--headless --fresh --seconds 100 --summary' /dev/null", "script -qec '");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // The terminal turns each line break into \r\n. Finding it between the full bar and the
    // summary shows that the bar ended its own line.
    EXPECT_NE(r.output.find("100%  100 / 100 s\r\nParkhaven headless run: 100.0 s"), std::string::npos)
        << r.output;
}

TEST_F(HeadlessRunTest, ABadScriptLineStopsTheRunBeforeItStartsWithItsLineNumber) {
    const std::pair<const char*, const char*> cases[] = {
        {"wait 1\n\n# a comment\njump 3\n", "bad.txt:4: unknown action"},
        {"wait 9.3e12\n", "bad.txt:1: the script's waits add up to more than ten years"},
        {"wait 1\nclick\n", "bad.txt:2: click needs an object path"},
        {"wait 1\ndump /nonexistent/mid.json\n", "bad.txt:2: cannot write /nonexistent/mid.json"},
        {"wait 1\nservice probeAddress=file:///etc/passwd\n",
         "bad.txt:2: service setting probeAddress must be"},
    };
    const fs::path save = dir / "save.db";
    const fs::path out = dir / "state.json";
    for (const auto& [text, says] : cases) {
        const fs::path script = Write("bad.txt", text);
        // --fresh and --state-out are given on purpose: both would leave a file behind if the run
        // got as far as opening its save or writing its state.
        const RunResult r = RunGame("--headless --fresh --save " + Quoted(save) + " --script " +
                                    Quoted(script) + " --state-out " + Quoted(out));
        EXPECT_EQ(r.exitCode, 1) << text;
        EXPECT_NE(r.output.find(says), std::string::npos) << r.output;
        EXPECT_FALSE(fs::exists(save)) << "nothing is written before the run starts: " << text;
        EXPECT_FALSE(fs::exists(out)) << text;
    }
}

// A named pipe would be waited on for ever and a sparse file read for gigabytes: each input is
// refused at once, with its name. Standard input is read (with the same bounds).
TEST_F(HeadlessRunTest, InputsOfEveryKindAreReadWithABound) {
    // Nobody writes to this pipe, so a game that simply opened it for reading would block.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
    { std::ofstream sparse(dir / "sparse.txt"); }
    // 1 << 30 bytes is 1 GiB, far over both limits, while the file takes up next to no disk space
    // where the file system supports holes.
    fs::resize_file(dir / "sparse.txt", std::uintmax_t{1} << 30);
    // In the rows ending in a pipe sign the text goes to the game's standard input. The last row
    // sends 20,000,000 bytes, more than the 16,777,216 of 16 MiB.
    const struct {
        std::string args;
        std::string before; // ahead of the game on its command line
        int exitCode;
        std::string says;
    } cases[] = {
        {"--script " + Quoted(dir / "pipe"), "", 1,
         "the script " + (dir / "pipe").string() + " is a named pipe"},
        {"--seconds 1 --services " + Quoted(dir / "pipe"), "", 1,
         "the service settings file " + (dir / "pipe").string() + " is a named pipe"},
        {"--script " + Quoted(dir / "sparse.txt"), "", 1, "sparse.txt is larger than 16 MiB"},
        {"--seconds 1 --services " + Quoted(dir / "sparse.txt"), "", 1, "sparse.txt is larger than 64 KiB"},
        {"--script - --summary", "printf 'wait 0.5\\n' | ", 0, "0.5 s of game time"},
        {"--script /dev/stdin --summary", "printf 'wait 0.5\\n' | ", 0, "0.5 s of game time"},
        {"--script - --summary", "head -c 20000000 /dev/zero | ", 1, "the script - is larger than 16 MiB"},
    };
    for (const auto& c : cases) {
        // The time-out only ends a game that hangs; every case takes well under a second.
        const RunResult r = RunGame("--headless --fresh " + c.args, c.before + "timeout -s KILL 60 ");
        // A game that hangs is killed by the time-out and shows up here as a wrong exit code, so
        // the test ends either way.
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
    }
}

TEST_F(HeadlessRunTest, NoOutputWritesOverTheSave) {
    const fs::path save = dir / "save.db";
    {
        // The store closes with this block: the game has to be able to open the save itself, or it
        // would be refused as in use and the message below would not come.
        auto store = engine::SqliteStore::Open(save);
        ASSERT_TRUE(store);
        store->SetInt("_Level", 12);
    }
    // A second name for the same file: comparing the paths as texts would not notice that it is
    // the save.
    fs::create_symlink(save, dir / "link.db");
    // The write-ahead log belongs to the save as well: SQLite keeps commits there until they are
    // moved into the main file, so a dump over it could destroy progress.
    const fs::path script = Write("dump.txt", "wait 1\ndump " + (dir / "save.db-wal").string() + "\n");
    // Taken after the script and the link were made, so that the comparison below sees just what
    // the games changed.
    const auto before = engine::test::Snapshot(dir);
    const std::string args[] = {
        "--state-out " + Quoted(save),
        "--state-out " + Quoted(dir / "link.db"),
        "--script " + Quoted(script),
    };
    for (const std::string& a : args) {
        const RunResult r = RunGame("--headless --seconds 1 --save " + Quoted(save) + " " + a);
        EXPECT_EQ(r.exitCode, 1) << a << "\n" << r.output;
        // The message names the save also when the output was given as the link or as the log
        // beside it.
        EXPECT_NE(r.output.find("is the save " + save.string()), std::string::npos) << r.output;
        EXPECT_TRUE(engine::test::Snapshot(dir) == before) << a;
    }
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
    // Each run has its own save and final state, but the script is shared, so both write the same
    // mid.json. It is read inside the loop, before the second run replaces it.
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
    EXPECT_EQ(mid["time"], "5.000") << "the actions after a wait run before the next frame";
    // 250 frames in 5 s make 0.02 s of game time a frame.
    EXPECT_EQ(mid["frames"], 250);
    EXPECT_EQ(mid["labels"]["Canvas/CoinsPanel/Coins"], "5000");
    EXPECT_EQ(mid["buttons"]["Canvas/LevelPanel/LevelUpButton"]["active"], false);
    // The timer is due 15 s after 3.040 s, when the loading screen has gone: 3.040 + 15 = 18.040.
    // At 5 s it has not fired yet.
    EXPECT_NE(std::find(mid["timers"].begin(), mid["timers"].end(),
                        nlohmann::json{{"name", "LevelUpdate"},
                                       {"owner", "GameManager"},
                                       {"due", "18.040"},
                                       {"period", "15.000"}}),
              mid["timers"].end())
        << mid["timers"];
    const auto end = nlohmann::json::parse(dumps[0]);
    // 5 s and 160 s of waits; the clicks and the dump take no game time.
    EXPECT_EQ(end["time"], "165.000");
    EXPECT_EQ(end["walkers"]["animatorsPose"], false) << "nothing draws the park: the legs rest";
    EXPECT_EQ(end["keys"]["_Level"]["type"], "int");
    // The first tick comes at 18.04 s and the tenth at 18.04 + 9 x 15 = 153.04 s. The eleventh
    // would come at 168.04 s, after the end at 165 s.
    EXPECT_EQ(end["keys"]["_Level"]["value"], 1) << "ten ticks of 15 s after the 3 s loading screen";
    // The balance is kept as a text, unlike the level, which is an integer; both the type and the
    // value are part of what a save must keep.
    EXPECT_EQ(end["keys"]["_score"]["value"], "5000");
    EXPECT_EQ(end["keys"]["_music"]["type"], "float");
    EXPECT_EQ(end["keys"]["_music"]["value"], 1.0);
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
    // One wait after each of the eight presses, 2 + 2 + 4 for the three tutorials. The long ones
    // follow the last line of a tutorial: 40 s for the car to park, 60 s for the visitor's ticket,
    // 120 s for the traffic.
    const double waits[] = {1, 40, 1, 60, 1, 1, 1, 120};
    for (double w : waits) {
        // The cast makes the script say "wait 40" where to_string of a double would give "wait
        // 40.000000".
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
    // The traffic draws on chance, so equal dumps show that the seed and the script alone decide
    // it.
    EXPECT_EQ(dumps[0], dumps[1]);
    const auto traffic = nlohmann::json::parse(dumps[0])["traffic"];
    EXPECT_GT(traffic["visitors"]["total"].get<int>(), 10);
    EXPECT_GT(traffic["cars"]["total"].get<int>(), 3);
    EXPECT_GT(traffic["tally"]["parking"]["count"].get<int>(), 5);
    EXPECT_GT(traffic["tally"]["tickets"]["count"].get<int>(), 5);
    EXPECT_EQ(traffic["slots"]["ticketingQueue1"].size(), 12u);
    EXPECT_EQ(traffic["slots"]["_12Queue"].size(), 10u);
    EXPECT_EQ(traffic["slots"]["_ParkingQueue"].size(), 48u);
    // A parking place counts as taken while its car drives to it, stands on it or leaves it.
    // value() supplies 0 for a state that no car is in, since the dump may then have no such
    // entry.
    EXPECT_EQ(traffic["parkingCount"].get<int>(), traffic["cars"]["byState"].value("parked", 0) +
                                                      traffic["cars"]["byState"].value("drivingToPlace", 0) +
                                                      traffic["cars"]["byState"].value("leaving", 0));
    // The script pressed twice; the second press must not count again.
    EXPECT_EQ(traffic["visitors"]["hurried"], 1);
    // Each visitor shows one pair of legs: the second figure's or the ones it arrived on.
    EXPECT_EQ(traffic["visitors"]["figures"].get<int>() + traffic["visitors"]["rigs"].get<int>(),
              traffic["visitors"]["total"].get<int>());
    // Each bar is a share of its full length, so a value outside 0 to 1 would be drawn wrongly.
    for (const auto& fill : traffic["visitors"]["watchBars"]) {
        EXPECT_GE(fill.get<double>(), 0.0);
        EXPECT_LE(fill.get<double>(), 1.0);
    }
    // Every visitor and car carries an angry mood group.
    const auto moods = nlohmann::json::parse(dumps[0])["moods"];
    EXPECT_EQ(moods["groups"].get<int>(),
              traffic["visitors"]["total"].get<int>() + traffic["cars"]["total"].get<int>());
    EXPECT_EQ(traffic["ship"]["state"], "idle");
    EXPECT_EQ(traffic["helicopter"]["active"], false);
    // The statistics count what the traffic's tally paid, source by source.
    const auto session = nlohmann::json::parse(dumps[0])["statistics"]["session"];
    // The tally and the statistics keep their sums separately. Comparing each source shows a
    // payment that was booked in one of them and missed in the other.
    for (const char* source : {"parking", "tickets", "visits", "rewards"}) {
        SCOPED_TRACE(source);
        EXPECT_EQ(session["earned"][source], traffic["tally"][source]["coins"]);
    }
    EXPECT_EQ(session["carsParked"], traffic["tally"]["parking"]["count"]);
    EXPECT_EQ(session["ticketsSold"], traffic["tally"]["tickets"]["count"]);
    EXPECT_EQ(session["visits"][0], traffic["tally"]["visits"]["count"]);
}

TEST_F(HeadlessRunTest, ClickingAHiddenButtonDoesNothingAndSaysSo) {
    const fs::path script = Write("click.txt", "wait 4\nclick Canvas/LevelPanel/LevelUpButton\nwait 1\n");
    const RunResult r = RunGame("--headless --fresh --script " + Quoted(script));
    // A click on a hidden button is no error of the script: the run goes on to its end, and the
    // message with the script's line is the sole trace.
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("click.txt:2: the button Canvas/LevelPanel/LevelUpButton is not active"),
              std::string::npos)
        << r.output;
}

TEST_F(HeadlessRunTest, ASimulatedNotchKeepsTheHudAndPanelsInTheSafeArea) {
    const fs::path state = dir / "state.json";
    // Two presses close tutorial 0, then the text is set to its largest size of this test, 150 %,
    // which makes panels most likely to outgrow the safe area. The tap brings up the enclosure's
    // panel, and the wait gives the banner time to come.
    const fs::path script =
        Write("s.txt", "wait 4\nclick Canvas/TutorialPanel/NextButton\n"
                       "click Canvas/TutorialPanel/NextButton\nwait 1\nclick Canvas/SettingsButton\n"
                       "click Canvas/SettingsPanel/TextSize150\nclick Canvas/SettingsPanel/ActionButton\n"
                       "tap 1\nwait 6\n");
    const RunResult r = RunGame("--headless --fresh --safe-area 88,0,68,0 --script " + Quoted(script) +
                                " --state-out " + Quoted(state));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto screen = nlohmann::json::parse(ReadFile(state))["screen"];
    // The option's order is top, right, bottom, left, while the dump gives x, y, width and height
    // from the lower left corner: y is 68 and the height 960 - 88 - 68 = 804.
    EXPECT_EQ(screen["safeArea"], nlohmann::json({"0.0", "68.0", "540.0", "804.0"}));
    EXPECT_EQ(screen["textScale"], "1.50");
    // The stand-in banner has come by now: at the foot of the safe area, over the home bar.
    EXPECT_EQ(screen["banner"], nlohmann::json({"0.0", "68.0", "540.0", "75.0"}));
    const auto& fitted = screen["fitted"];
    // Checked by name first: with an empty list the loop below would pass without testing a single
    // panel.
    for (const char* widget : {"Canvas/CoinsPanel", "Canvas/LevelPanel", "Canvas/UpgradePanel"}) {
        ASSERT_TRUE(fitted.contains(widget)) << widget << "\n" << fitted;
    }
    for (const auto& [path, fit] : fitted.items()) {
        // The numbers of the dump are texts with fixed decimals, hence stod. Entry 1 is the lower
        // edge and entry 3 the height.
        const auto& rect = fit["rect"];
        const double y = std::stod(rect[1].get<std::string>());
        const double top = y + std::stod(rect[3].get<std::string>());
        // The banner covers 68 to 143, so a panel must start at 143 or above and end at 872 or
        // below. The 0.1 allows for the rounding of the dump.
        EXPECT_GE(y, 68.0 + 75.0 - 0.1) << path << " reaches into the banner";
        EXPECT_LE(top, 960.0 - 88.0 + 0.1) << path;
    }
}

TEST_F(HeadlessRunTest, FingersMoveTheCameraTheDumpShowsItAndAMissingFieldStopsTheRun) {
    const fs::path mid = dir / "mid.json";
    const fs::path script =
        Write("s.txt", "wait 5\ndrag 270 400 370 400 0.5\nclick Canvas/HomeButton\nwait 1\n"
                       "dump " +
                           mid.string() + "\nclick GameManager.buyIsland[99]\nwait 1\n");
    const RunResult r = RunGame("--headless --fresh --script " + Quoted(script));
    // The bad index is noticed when the click is played, not before the run, so the actions ahead
    // of it have been carried out.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("s.txt:6: GameManager.buyIsland[99]: buyIsland has 12 entries"),
              std::string::npos)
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
    // Makes sure that the loop has entries to look at.
    ASSERT_GE(fields["areas"].size(), 2u);
    for (const auto& area : fields["areas"]) {
        EXPECT_TRUE(area["path"].is_string()) << area;
    }
}

TEST_F(HeadlessRunTest, ASecondGameOnTheSameSaveIsRefused) {
    const fs::path save = dir / "save.db";
    // The first game is played by the test process itself, which keeps the save open while the
    // second one tries it.
    auto first = engine::SqliteStore::Open(save);
    ASSERT_TRUE(first);
    first->SetString("_score", "777");
    first->Commit();

    const RunResult r = RunGame("--headless --seconds 1 --save " + Quoted(save));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("already in use"), std::string::npos) << r.output;
    // The first and the last place of the text are the same, so it occurs once.
    EXPECT_EQ(r.output.find("already in use"), r.output.rfind("already in use")) << "said once\n" << r.output;

    // The first game is unharmed and keeps saving.
    EXPECT_EQ(first->GetString("_score"), "777");
    // A second commit after the refusal shows that the failed attempt took nothing from the first
    // game's hold on the save.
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
        // The rest of the name is chosen by the game, so the file is recognized by its beginning.
        if (entry.path().filename().string().rfind("save.db.corrupt-", 0) == 0) {
            ++moved;
            // Moved aside means unchanged: the player can still try to rescue what the file held.
            EXPECT_EQ(ReadFile(entry.path()), "this is not a database, just some text that someone typed\n");
        }
    }
    EXPECT_EQ(moved, 1);
    EXPECT_NE(r.output.find("save.db.corrupt-"), std::string::npos) << "the log names the moved file";
    const auto state = nlohmann::json::parse(ReadFile(out));
    // A new game shows its 5000 coins without having stored the key yet, so the label is right
    // while the key is missing.
    EXPECT_FALSE(state["keys"].contains("_score")) << "nothing of the damaged file was taken over";
    EXPECT_EQ(state["labels"]["Canvas/CoinsPanel/Coins"], "5000");
}

TEST_F(HeadlessRunTest, ARunWhoseSavesFailDoesNotReportSuccess) {
    // A disk that fills up: writes past 40 KiB fail, whether the signal for it is ignored by the
    // shell or, as a player's `ulimit -f` leaves it, by the game itself. The save opens (its index
    // file takes 32 KiB); the write-ahead log passes the limit some ten commits later, well within
    // the run's.
    for (const char* trap : {"trap '' XFSZ; ", ""}) {
        // One save for each way of ignoring the signal, so that the second run does not find the
        // files of the first.
        const fs::path save = dir / (*trap ? "trapped.db" : "save.db");
        // The closing quote ends the command that `bash -c` opened in `before`. bash is named
        // because it counts `ulimit -f` in units of 1024 bytes, so 40 is 40 KiB; other shells may
        // count in 512. exec puts the game in bash's place.
        const RunResult r = RunGame("--headless --fresh --seconds 20000 --save " + Quoted(save) + "\"",
                                    "bash -c \"" + std::string(trap) + "ulimit -f 40; exec ");
        EXPECT_EQ(r.exitCode, 1) << trap << r.output; // 153: killed by the signal
        EXPECT_NE(r.output.find("could not be saved"), std::string::npos) << trap << r.output;
        // Failing commits must not keep the game from giving up its hold on the save at the end.
        EXPECT_FALSE(fs::exists(save.string() + ".lock")) << trap << "the save is released";
    }
}

// The state is written whole or not at all: a write that fails half-way (here at a file size
// limit; a second stop signal does the same) leaves the file that was there.
TEST_F(HeadlessRunTest, AStateThatCannotBeWrittenWholeLeavesTheOldFile) {
    const fs::path out = Write("state.json", "{\"the last run\": true}\n");
    // The limit of 4 KiB is below the size of a state dump. Quoted's own quotes close and reopen
    // the outer ones, which leaves the path bare between them and still part of the one command.
    const RunResult r = RunGame("--headless --fresh --seconds 5 --state-out " + Quoted(out) + "'",
                                "bash -c 'ulimit -f 4; exec ");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("cannot write the state to " + out.string() + ": File too large"),
              std::string::npos)
        << r.output;
    EXPECT_EQ(ReadFile(out), "{\"the last run\": true}\n");
    // One entry is the old state.json itself; a second would be a half-written file left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1)
        << "nothing left beside it";
}

// Texts of a save that are not UTF-8 (a key, a value) and a balance of 300 digits: the dumps, the
// summary and the log write them whole, with the bad bytes replaced, and the run completes.
TEST_F(HeadlessRunTest, OutsideTextsAreWrittenWithTheirBadBytesReplaced) {
    const fs::path save = dir / "save.db";
    // 300 digits fit no built-in integer type, so the balance has to be carried as text or as a
    // big number all the way.
    const std::string balance = "7" + std::string(299, '3');
    {
        auto store = engine::SqliteStore::Open(save);
        ASSERT_TRUE(store);
        // \xff can begin no UTF-8 sequence. \xc3 announces a second byte, but a blank follows: one
        // replacement. \xed\xa0\x80 would encode half of a surrogate pair, which UTF-8 forbids:
        // one replacement for each of its three bytes.
        store->SetString("note\xff", "caf\xc3 \xed\xa0\x80");
        store->SetString("_score", balance);
    }
    // The path has a bad byte of its own: the file must be made under exactly these bytes, while
    // the log shows the name with the byte replaced.
    const fs::path mid = dir / "mid\xfe.json";
    const fs::path script = Write("s.txt", "wait 1\ndump " + mid.string() + "\nwait 1\n");
    const fs::path out = dir / "state.json";
    const RunResult r = RunGame("--headless --summary --log-level info --save " + Quoted(save) +
                                " --script " + Quoted(script) + " --state-out " + Quoted(out));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (const fs::path& dump : {mid, out}) {
        const auto state = nlohmann::json::parse(ReadFile(dump)); // strict: throws on bad UTF-8
        EXPECT_EQ(state["keys"]["note\xEF\xBF\xBD"]["value"],
                  "caf\xEF\xBF\xBD \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD")
            << dump;
    }
    // Replacing bad bytes changes nothing in a text that has none, so equality means that the
    // output is valid throughout.
    EXPECT_EQ(engine::ValidUtf8(r.output), r.output) << "the log and the summary";
    EXPECT_NE(r.output.find("dump " + (dir / "mid\xEF\xBF\xBD.json").string()), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find(" (" + balance + "), player level 0\nSaved to " + save.string() + ";"),
              std::string::npos)
        << r.output;
}

TEST_F(HeadlessRunTest, AStopSignalEndsTheRunCleanlyAndSavesIt) {
    // Ten years of game time in all: only the signal ends this run. It comes once the park runs.
    const fs::path script = Write("long.txt", "wait 10\nclick Canvas/HomeButton\nwait 315359990\n");
    const std::pair<int, const char*> signals[] = {
        {SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};
    for (const auto& [signal, name] : signals) {
        const fs::path save = dir / ("save" + std::to_string(signal) + ".db");
        const fs::path out = dir / ("state" + std::to_string(signal) + ".json");
        // The log level matters: ReadUntil waits for a line about the script's second action, and
        // that is the sign that the game is well under way.
        Child game({"--headless", "--fresh", "--script", script.string(), "--log-level", "info", "--save",
                    save.string(), "--state-out", out.string()});
        ASSERT_TRUE(game.ReadUntil("long.txt:2, at 10.00 s")) << game.output;
        ::kill(game.pid, signal);
        const int status = game.Wait();
        // A signal with its default effect would end the process without an exit, and nothing
        // after the last commit would be saved.
        ASSERT_TRUE(WIFEXITED(status)) << "killed by the signal instead of stopping\n" << game.output;
        // The shell's convention for a run ended by a signal: 143 for SIGTERM, 130 for SIGINT, 129
        // for SIGHUP.
        EXPECT_EQ(WEXITSTATUS(status), 128 + signal) << game.output;
        EXPECT_NE(game.output.find(std::string("stopped by ") + name), std::string::npos) << game.output;

        // What the game held at the stop is saved: the last frame was committed.
        const auto state = nlohmann::json::parse(ReadFile(out));
        // Read after Wait, when the game has ended and given up the save.
        const nlohmann::json saved = SavedKeys(save);
        ASSERT_TRUE(saved.is_object()) << "the save is whole and free again";
        EXPECT_FALSE(state["keys"].empty());
        for (const auto& [key, entry] : state["keys"].items()) {
            EXPECT_EQ(saved[key], entry["value"]) << key;
        }
    }
}

TEST_F(HeadlessRunTest, ACompletedRunSavesEveryKeyItEndedWith) {
    // A headless run commits once per interval of wall time: the end of the run commits the rest.
    const fs::path save = dir / "save.db";
    const fs::path out = dir / "state.json";
    // Autoplay buys things for five minutes, which gives the save a good number of different keys
    // to lose.
    const RunResult r = RunGame("--headless --fresh --autoplay cheapest --seconds 300 --save " +
                                Quoted(save) + " --state-out " + Quoted(out));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto state = nlohmann::json::parse(ReadFile(out));
    // The dump gives each key a type and a value; the save is read as plain values, so the types
    // are dropped before the two are compared.
    nlohmann::json ended = nlohmann::json::object();
    for (const auto& [key, entry] : state["keys"].items()) {
        ended[key] = entry["value"];
    }
    EXPECT_GT(ended.size(), 10u);
    // Equality works both ways: a key missing from the save fails, and so does one that the game
    // no longer held.
    EXPECT_EQ(SavedKeys(save), ended);
}

TEST_F(HeadlessRunTest, ProgressSurvivesARestart) {
    const fs::path save = dir / "save.db";
    // 160 s are enough for level 1, which comes with the tenth tick at about 153 s.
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

TEST_F(HeadlessRunTest, TheTimeAwayIsAnOptionAndItsEarningsAreCollectedOnce) {
    const fs::path save = dir / "save.db";
    // Makes a save that has been played before.
    ASSERT_EQ(RunGame("--headless --fresh --seconds 5 --save " + Quoted(save)).exitCode, 0);
    {
        // The last play's traffic brought in 3 coins a second.
        auto store = engine::SqliteStore::Open(save);
        ASSERT_TRUE(store);
        store->SetString("_statsTotals", "1|0,0,0,0,0|0,0,0,0|0,0,0,0,0|0|600|3|0,0,0,0,0|");
        store->Save();
    }
    const fs::path script = dir / "collect.txt";
    // The first dump comes before the click, so it shows the offer as the player sees it; the
    // final state shows what the click did.
    std::ofstream(script) << "wait 4\ndump " << (dir / "offered.json").string()
                          << "\nclick Canvas/WelcomeBackPanel/ActionButton\nwait 1\n";
    const fs::path out = dir / "state.json";
    RunResult r = RunGame("--headless --away 7200 --save " + Quoted(save) + " --script " + Quoted(script) +
                          " --state-out " + Quoted(out));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto offered = nlohmann::json::parse(ReadFile(dir / "offered.json"));
    // 7200 s at 3 coins a second.
    EXPECT_EQ(offered["statistics"]["away"]["offer"], "21600");
    EXPECT_EQ(offered["statistics"]["away"]["seconds"], 7200);
    EXPECT_EQ(offered["buttons"]["Canvas/WelcomeBackPanel/ActionButton"]["active"], true);
    const auto end = nlohmann::json::parse(ReadFile(out));
    // The 5000 coins of the start and the 21600 collected.
    EXPECT_EQ(end["keys"]["_score"]["value"], "26600");
    EXPECT_EQ(end["statistics"]["away"]["offer"], "0");
    EXPECT_EQ(end["buttons"]["Canvas/WelcomeBackPanel/ActionButton"]["active"], false);
    // Without the option a headless run was not away at all.
    r = RunGame("--headless --seconds 5 --save " + Quoted(save) + " --state-out " + Quoted(out));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(nlohmann::json::parse(ReadFile(out))["statistics"]["away"]["offer"], "0");
}

// A save that cannot be opened for trouble with the machine, or that is not a file, or is another
// game's: the run stops with exit code 1 and a message naming the save, and the folder holds
// exactly what it held before (no file moved aside, no new save, no -wal, -shm or lock file).
struct OpenFailure {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // and underscores.
    const char* name;
    // A part of the message that the player must see; the path of the save is checked separately.
    const char* says;
    const char* save;      // the --save argument, in the test's folder
    bool asPlayer;         // permissions decide: when the tests run as root, play as another user
    const char* chmodPath; // made `mode` after the folder was looked at ("" for none)
    // Has no effect while chmodPath is empty.
    fs::perms mode;
    // Runs in the test process before the folder is looked at, so what it creates counts as having
    // been there before.
    std::function<void(struct OpenFailureTest&)> make; // after a good save.db was made
    // Runs between fork and exec, so resource limits and ignored signals set here pass on to the
    // game and leave the test process alone.
    std::function<void()> inGame;                      // in the game's process, before it starts
};

// Adds the means to hold a save while the game tries to open it. The table's functions are not
// members, so `dir` is made public for them.
struct OpenFailureTest : HeadlessRunTest, ::testing::WithParamInterface<OpenFailure> {
    using HeadlessRunTest::dir;
    // Closing the pipe ends the other program's read, and with it the program. It has to come
    // before the waitpid, which would otherwise wait for a process that waits for us.
    ~OpenFailureTest() override {
        if (holderReady >= 0) {
            ::close(holderReady);
            ::waitpid(holderPid, nullptr, 0);
        }
    }
    // Another program (not a game) that runs `sql` on the save and keeps the locks that leaves
    // until the end.
    void HoldWithAnotherProgram(const fs::path& save, const char* sql) {
        // Two pipes: on `ready` the other program reports that its locks are in place, on `done`
        // it waits for the end of the test.
        int ready[2];
        int done[2];
        ASSERT_EQ(::pipe(ready), 0);
        ASSERT_EQ(::pipe(done), 0);
        holderPid = ::fork();
        // The child gives up its copy of the write end of `done`; with it open, its own read would
        // not end when the test closes the other copy.
        if (holderPid == 0) {
            ::close(done[1]);
            sqlite3* db = nullptr;
            sqlite3_open(save.c_str(), &db);
            // An SQL error is passed on as 'n', so that the test fails here and does not go on
            // with a save that nobody has locked.
            const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
            (void)!::write(ready[1], rc == SQLITE_OK ? "y" : "n", 1);
            char c;
            (void)!::read(done[0], &c, 1); // until the test ends
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(done[0]);
        // Kept open for the whole test: closing it is the signal to stop.
        holderReady = done[1];
        char answer = 0;
        // Waits until the locks are held, so the game cannot get there first. Should the child
        // die, the read gives 0 and the assertion fails, since the parent has closed its own write
        // end.
        ASSERT_EQ(::read(ready[0], &answer, 1), 1);
        ::close(ready[0]);
        ASSERT_EQ(answer, 'y');
    }

    // A store opened by the test process itself, which plays the part of another game on the save.
    std::unique_ptr<engine::SqliteStore> holder;
    pid_t holderPid = -1;
    // The write end of the pipe on which the other program waits; -1 when there is none.
    int holderReady = -1;
};

TEST_P(OpenFailureTest, LeavesTheSaveAsItIsAndExitsWith1) {
    const OpenFailure& c = GetParam();
    {
        auto good = engine::SqliteStore::Open(dir / "save.db");
        ASSERT_TRUE(good);
        // 100 values of 300 bytes come to 30,000 bytes, so the save is already larger than the 16
        // KiB that the size limit case allows.
        for (int i = 0; i < 100; ++i) {
            good->SetString("key_" + std::to_string(i), std::string(300, 'x')); // well over 16 KiB
        }
        good->SetInt("_Level", 12);
    }
    c.make(*this);
    // A failed ASSERT inside `make` returns from that function alone; this stops the test as well.
    ASSERT_FALSE(HasFatalFailure());
    const auto before = engine::test::Snapshot(dir);
    // With an empty chmodPath this is the test's folder, whose mode is read but not changed.
    const fs::path restricted = dir / c.chmodPath;
    // Remembered because the folder must be readable again for the second snapshot and for
    // TearDown.
    const fs::perms oldMode = fs::status(restricted).permissions();
    if (c.asPlayer) {
        // Root is not held back by permissions, so the folder changes hands before the game runs
        // as somebody else.
        engine::test::GiveToPlayer(dir);
    }
    if (*c.chmodPath) {
        fs::permissions(restricted, c.mode);
    }

    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    const std::string save = (dir / c.save).string();
    // Forked by hand, since the change of user and `inGame` must happen in the process that
    // becomes the game. The codes 97 and 98 tell a failed change of user and a failed exec from
    // the game's own exit codes.
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (c.asPlayer && !engine::test::BecomePlayer()) {
            ::_exit(97);
        }
        c.inGame();
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(out[1], STDERR_FILENO);
        ::execl(PARKHAVEN_EXE, PARKHAVEN_EXE, "--headless", "--seconds", "1", "--save", save.c_str(),
                nullptr);
        ::_exit(98);
    }
    ::close(out[1]);
    std::string output;
    char buffer[4096];
    // Reading to the end before waiting keeps the game from blocking on a full pipe.
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) {
        output.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (*c.chmodPath) {
        // Put back before the assertions below, which may leave the test early.
        fs::permissions(restricted, oldMode);
    }
    ASSERT_TRUE(WIFEXITED(status)) << output;
    // 98 is a reason to skip when playing as another user, who may have no access to the
    // executable. In the other cases it fails the test as a wrong exit code.
    if (WEXITSTATUS(status) == 97 || (c.asPlayer && WEXITSTATUS(status) == 98)) {
        GTEST_SKIP() << "cannot play as an unprivileged user here";
    }
    EXPECT_EQ(WEXITSTATUS(status), 1) << output;
    EXPECT_NE(output.find(c.says), std::string::npos) << output;
    EXPECT_NE(output.find(save), std::string::npos) << "the message names the save\n" << output;
    // Compares the whole folder, so a new lock, log or copy shows up as much as a change to the
    // save.
    const auto after = engine::test::Snapshot(dir);
    EXPECT_TRUE(after == before) << engine::test::Names(before) << "-> " << engine::test::Names(after);
}

const OpenFailure kOpenFailures[] = {
    {"SizeLimit",
     "a file size limit was reached",
     "save.db",
     false,
     "",
     {},
     [](auto&) {},
     [] {
         // The soft and the hard limit are both set, so the game cannot raise it again.
         const rlimit limit{16 * 1024, 16 * 1024};
         ::setrlimit(RLIMIT_FSIZE, &limit);
         // By default this signal kills the process at the limit. Ignored, which lasts through
         // exec, it makes the write fail with an error that the game can report.
         std::signal(SIGXFSZ, SIG_IGN);
     }},
    {"UnreadableFile", "it cannot be read: permission denied", "save.db", true, "save.db", fs::perms::none,
     [](auto&) {}, [] {}},
    {"ReadOnlyFile", "it cannot be written: permission denied", "save.db", true, "save.db",
     fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, [](auto&) {}, [] {}},
    {"ReadOnlyFolder", "cannot be written: permission denied", "save.db", true, ".",
     fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
         fs::perms::others_read | fs::perms::others_exec,
     [](auto&) {}, [] {}},
    {"AFolder",
     "it is a folder, not a save file",
     "photos",
     false,
     "",
     {},
     [](OpenFailureTest& t) {
         fs::create_directory(t.dir / "photos");
         // A folder with something in it: it must be neither moved aside nor emptied.
         std::ofstream(t.dir / "photos" / "beach.jpg") << "a player's own file";
     },
     [] {}},
    {"ANamedPipe",
     "it is a named pipe, not a save file",
     "pipe",
     false,
     "",
     {},
     [](OpenFailureTest& t) { ASSERT_EQ(::mkfifo((t.dir / "pipe").c_str(), 0644), 0); },
     [] {}},
    {"InUseThroughASymlink",
     "already in use by another Parkhaven game",
     "link.db",
     false,
     "",
     {},
     [](OpenFailureTest& t) {
         // The store holds save.db while the game is given link.db, so a lock that went by the
         // name of the path would let both in.
         t.holder = engine::SqliteStore::Open(t.dir / "save.db");
         ASSERT_TRUE(t.holder);
         fs::create_symlink(t.dir / "save.db", t.dir / "link.db");
     },
     [] {}},
    {"LockedByAnotherProgram",
     "another program holds a lock on it",
     "save.db",
     false,
     "",
     {},
     [](OpenFailureTest& t) {
         // In SQLite's exclusive locking mode the lock stays after the COMMIT, so the save is
         // locked although no transaction is open.
         t.HoldWithAnotherProgram(t.dir / "save.db",
                                  "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;");
     },
     [] {}},
    // The sqlite3 shell in the middle of a transaction: the save reads, but no commit would go through.
    {"InATransactionOfAnotherProgram",
     "it cannot be written now: another program holds a lock on it",
     "save.db",
     false,
     "",
     {},
     [](OpenFailureTest& t) { t.HoldWithAnotherProgram(t.dir / "save.db", "BEGIN EXCLUSIVE;"); },
     [] {}},
    {"NewerSchema",
     "made by a newer version of Parkhaven",
     "save.db",
     false,
     "",
     {},
     [](OpenFailureTest& t) {
         // One above the version this build knows, reckoned from it, so the case still holds when
         // the schema version goes up.
         engine::test::RawExec(t.dir / "save.db",
                               "PRAGMA user_version = " +
                                   std::to_string(engine::SqliteStore::SchemaVersion() + 1));
     },
     [] {}},
};

INSTANTIATE_TEST_SUITE_P(Saves, OpenFailureTest, ::testing::ValuesIn(kOpenFailures),
                         [](const ::testing::TestParamInfo<OpenFailure>& paramInfo) {
                             // Names the tests by their case, as in
                             // Saves/OpenFailureTest.LeavesTheSaveAsItIsAndExitsWith1/SizeLimit,
                             // where the default would be a number.
                             return std::string(paramInfo.param.name);
                         });

TEST_F(HeadlessRunTest, FreshKeepsACopyOfTheOldSaveBesideIt) {
    const fs::path save = dir / "save.db";
    // A game that crashed after its last commit: that commit is only in the write-ahead log.
    ASSERT_EQ(engine::test::RunInChild([&]() -> int {
                  // Runs in a child that leaves by _exit: the store's destructor does not run, so
                  // SQLite does not move the log into the main file as it would at a proper close.
                  auto store = engine::SqliteStore::Open(save);
                  store->SetInt("_Level", 7);
                  store->Commit();
                  ::_exit(store->LastCommitFailed() ? 1 : 0);
              }),
              0);
    // Without a filled log the test would not show that the copy includes what was committed
    // there.
    ASSERT_GT(fs::file_size(dir / "save.db-wal"), 0u);

    const RunResult r = RunGame("--headless --fresh --seconds 1 --save " + Quoted(save));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::vector<fs::path> copies;
    for (const auto& entry : fs::directory_iterator(dir)) {
        // The game completes the name itself and reports it, which is checked below.
        if (entry.path().filename().string().starts_with("save.db.before-fresh-")) {
            copies.push_back(entry.path());
        }
    }
    ASSERT_EQ(copies.size(), 1u) << r.output;
    EXPECT_NE(r.output.find(copies[0].string()), std::string::npos) << "the run says where the copy is\n"
                                                                    << r.output;
    // The level was in the log alone, so a copy of just the main file would lack it.
    EXPECT_EQ(engine::test::RawValue(copies[0], "_Level"), "7");
    EXPECT_EQ(engine::test::RawValue(save, "_Level"), "<none>") << "the save itself was emptied";
}

} // namespace
