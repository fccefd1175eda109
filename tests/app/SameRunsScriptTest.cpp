// scripts/same-runs with two stand-in builds (shell scripts that leave a save, a dump and a log
// as the game does): every file either side leaves is compared, one that only one side writes
// too, and the logs from their info lines on.
#include "support/Command.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class SameRunsScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("parkhaven-same-runs-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "scripts");
        fs::create_directories(root / "docs");
        root = fs::canonical(root);
        fs::copy_file(fs::path(PARKHAVEN_SOURCE_DIR) / "scripts" / "same-runs",
                      root / "scripts" / "same-runs");
        std::ofstream(root / "docs" / "busy-park.sql") << "CREATE TABLE rows(k);\n";
        Build("plain", "");
    }
    void TearDown() override { fs::remove_all(root); }

    // A stand-in build: a save with one row, a dump, and an info line when the log shows them;
    // `extra` is more shell run with the run's folder in $dir.
    void Build(const std::string& name, const std::string& extra) const {
        const fs::path exe = root / name;
        std::ofstream(exe) << "#!/usr/bin/env bash\n"
                              "save=''; state=''; info=0; prev=''\n"
                              "for a in \"$@\"; do\n"
                              "  [ \"$prev\" = --save ] && save=$a\n"
                              "  [ \"$prev\" = --state-out ] && state=$a\n"
                              "  [ \"$prev\" = --log-level ] && [ \"$a\" = info ] && info=1\n"
                              "  prev=$a\n"
                              "done\n"
                              "[ -n \"$save\" ] && sqlite3 \"$save\" 'CREATE TABLE IF NOT EXISTS s(v);'\n"
                              "[ -n \"$state\" ] || exit 0\n"
                              "dir=$(dirname \"$state\")\n"
                              "echo '{}' >\"$state\"\n"
                              "[ $info = 1 ] && echo '[info] the run starts' >&2\n"
                           << extra << "\nexit 0\n";
        fs::permissions(exe, fs::perms::owner_all);
    }

    // The script's output (stdout and stderr) and its exit code.
    std::pair<std::string, int> Run(const std::string& oldExe, const std::string& newExe) const {
        const std::string command =
            "cd '" + root.string() + "' && scripts/same-runs " + oldExe + " " + newExe + " 2>&1";
        return parkhaven::testing::RunCommand(command);
    }

    fs::path root;
};

TEST_F(SameRunsScriptTest, TheSameFilesOnBothSidesAreTheSame) {
    const auto [output, code] = Run("plain", "plain");
    EXPECT_EQ(code, 0) << output;
    EXPECT_NE(output.find("same    idle-10min/state.json (3 bytes)"), std::string::npos) << output;
    EXPECT_NE(output.find("same    idle-10min/stderr (22 bytes)"), std::string::npos)
        << "the log from its info lines on:\n"
        << output;
    EXPECT_EQ(output.find("DIFFERS"), std::string::npos) << output;
}

TEST_F(SameRunsScriptTest, AFileOnlyOneSideWritesOrAnInfoLineOfItsOwnIsADifference) {
    Build("extra", "echo more >\"$dir/extra.txt\"");
    Build("chatty", "[ $info = 1 ] && echo '[info] one line more' >&2");
    struct Case {
        const char* oldExe;
        const char* newExe;
        const char* said;
    };
    for (const Case& c :
         {Case{"plain", "extra", "DIFFERS idle-10min/extra.txt (only the new build writes it)"},
          Case{"extra", "plain", "DIFFERS idle-10min/extra.txt (only the old build writes it)"},
          Case{"plain", "chatty", "DIFFERS idle-10min/stderr"}}) {
        SCOPED_TRACE(std::string(c.oldExe) + " " + c.newExe);
        const auto [output, code] = Run(c.oldExe, c.newExe);
        EXPECT_EQ(code, 1) << output;
        EXPECT_NE(output.find(c.said), std::string::npos) << output;
        EXPECT_NE(output.find("same    idle-10min/state.json"), std::string::npos) << output;
    }
}

} // namespace
