// scripts/run without a usable display: the game plays by itself on a save of its own and shows
// where its report is, and the player's own save is never opened. The script runs in a copy of
// the tree whose installer and build tool do nothing, with the built game in its place.
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class RunScriptTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("parkhaven-run-script-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "scripts");
        fs::create_directories(root / "bin");
        fs::create_directories(root / "build" / "release");
        fs::create_directories(root / "home");
        fs::create_directories(root / "tmp");
        fs::copy_file(fs::path(PARKHAVEN_SOURCE_DIR) / "scripts" / "run", root / "scripts" / "run");
        Stub(root / "scripts" / "deps");
        Stub(root / "bin" / "cmake");
        fs::create_symlink(PARKHAVEN_EXE, root / "build" / "release" / "parkhaven");
    }
    void TearDown() override { fs::remove_all(root); }

    static void Stub(const fs::path& file) {
        std::ofstream(file) << "#!/bin/sh\nexit 0\n";
        fs::permissions(file, fs::perms::owner_all);
    }

    fs::path root;
};

TEST_P(RunScriptTest, WithoutADisplayTheGamePlaysByItselfOnASaveOfItsOwn) {
    const std::string display = GetParam();
    // SDL's failed start on a display it cannot use leaves D-Bus's allocations behind, which a
    // sanitized build would report as leaks of ours.
    const std::string command =
        "cd '" + root.string() + "' && env -u WAYLAND_DISPLAY -u XDG_DATA_HOME -u SDL_VIDEODRIVER " +
        (display.empty()
             ? std::string("-u DISPLAY")
             : "DISPLAY=" + display + " ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\"") +
        " HOME='" + (root / "home").string() + "' TMPDIR='" + (root / "tmp").string() + "' PATH='" +
        (root / "bin").string() + ":/usr/bin:/bin' scripts/run --seconds 90 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) {
        output.append(buffer, n);
    }
    const int status = ::pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;

    EXPECT_FALSE(fs::exists(root / "home" / ".local" / "share" / "parkhaven"))
        << "the player's save is left alone";
    EXPECT_NE(output.find("90.0 s of game time"), std::string::npos) << output;
    // "The economy report: TMPDIR/parkhaven-demo.XXXXXX/report/economy.png ..."
    const std::string said = "The economy report: ";
    const std::size_t at = output.find(said);
    const std::size_t end = output.find("/report/economy.png", at);
    ASSERT_TRUE(at != std::string::npos && end != std::string::npos) << output;
    const fs::path demo = output.substr(at + said.size(), end - at - said.size());
    EXPECT_EQ(demo.parent_path(), root / "tmp");
    EXPECT_EQ(demo.filename().string().rfind("parkhaven-demo.", 0), 0u) << demo;
    EXPECT_TRUE(fs::exists(demo / "report" / "economy.png"));
    EXPECT_TRUE(fs::exists(demo / "save.db"));
    EXPECT_NE(output.find("Saved to " + (demo / "save.db").string()), std::string::npos) << output;
    // The autoplay closed the opening's tutorials and the traffic paid its way.
    std::ifstream csv(demo / "report" / "economy.csv");
    std::string line, last;
    std::getline(csv, line); // seconds,balance,parking,tickets,visits,...
    long long income = 0;
    while (std::getline(csv, line)) {
        last = line;
        std::istringstream row(line);
        std::string cell;
        for (int column = 0; std::getline(row, cell, ',') && column <= 4; ++column) {
            income += column >= 2 ? std::stoll(cell) : 0;
        }
    }
    EXPECT_EQ(last.rfind("90,", 0), 0u) << last;
    EXPECT_GT(income, 0);
}

// No display at all, and a display named that cannot be used (the window exits with code 3).
INSTANTIATE_TEST_SUITE_P(Displays, RunScriptTest, ::testing::Values("", ":7357"),
                         [](const ::testing::TestParamInfo<const char*>& paramInfo) {
                             return std::string(*paramInfo.param ? "UnusableDisplay" : "NoDisplay");
                         });

} // namespace
