// scripts/header-deps on a build folder made by hand: it counts, for each header, the objects of
// the build whose depfiles name it, and only those of the build (a depfile left behind by a
// source since removed is none of them), and it refuses a build that is not built through.
#include "support/Command.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class HeaderDepsScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("parkhaven-header-deps-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "scripts");
        root = fs::canonical(root);
        objects = root / "build" / "release" / "CMakeFiles" / "t.dir";
        fs::create_directories(objects);
        fs::copy_file(fs::path(PARKHAVEN_SOURCE_DIR) / "scripts" / "header-deps",
                      root / "scripts" / "header-deps");
        const std::string src = (root / "src").string();
        // Two objects of the build: one names its headers by absolute paths over two lines, the
        // other by a path from the folder the compiler ran in; both read a system header.
        std::ofstream(root / "build" / "release" / "compile_commands.json")
            << "[{\"directory\": \"" << (root / "build" / "release").string()
            << "\", \"command\": \"c++ -Isrc -o CMakeFiles/t.dir/one.cpp.o -c " << src
            << "/one.cpp\", \"file\": \"" << src << "/one.cpp\"},\n {\"directory\": \""
            << (root / "build" / "release").string()
            << "\", \"command\": \"c++ -Isrc -o CMakeFiles/t.dir/two.cpp.o -c " << src
            << "/two.cpp\", \"file\": \"" << src << "/two.cpp\"}]\n";
        std::ofstream(objects / "one.cpp.o.d") << "CMakeFiles/t.dir/one.cpp.o: " << src << "/one.cpp " << src
                                               << "/a.h \\\n " << src << "/b.h /usr/include/c++/12/string\n";
        std::ofstream(objects / "two.cpp.o.d")
            << "CMakeFiles/t.dir/two.cpp.o: " << src << "/two.cpp ../../src/a.h /usr/include/c++/12/vector\n";
        // Left behind by a source that is gone: not an object of the build.
        std::ofstream(objects / "gone.cpp.o.d")
            << "CMakeFiles/t.dir/gone.cpp.o: " << src << "/gone.cpp " << src << "/b.h\n";
    }
    void TearDown() override { fs::remove_all(root); }

    // The script's output (stdout and stderr) and its exit code.
    std::pair<std::string, int> Run(const std::string& arguments) const {
        const std::string command =
            "cd '" + root.string() + "' && scripts/header-deps " + arguments + " 2>&1";
        return parkhaven::testing::RunCommand(command);
    }

    fs::path root;
    fs::path objects; // where the build's depfiles are
};

TEST_F(HeaderDepsScriptTest, CountsTheObjectsOfTheBuildThatReadEachHeader) {
    const auto [output, code] = Run("");
    ASSERT_EQ(code, 0) << output;
    EXPECT_NE(output.find("2 objects in build/release"), std::string::npos) << output;
    EXPECT_NE(output.find("| `src/a.h` | 2 | 100 % |"), std::string::npos) << output;
    EXPECT_NE(output.find("| `src/b.h` | 1 | 50 % |"), std::string::npos) << output;
    EXPECT_EQ(output.find("string"), std::string::npos) << "system headers are left out:\n" << output;

    // Over a share: the headers above it are named and the script fails.
    const auto [over, overCode] = Run("--max-share 0.75");
    EXPECT_EQ(overCode, 1) << over;
    EXPECT_NE(over.find("  src/a.h (2 objects)"), std::string::npos) << over;
    EXPECT_EQ(over.find("  src/b.h"), std::string::npos) << over;
}

TEST_F(HeaderDepsScriptTest, ABuildNotBuiltThroughIsRefused) {
    fs::remove(objects / "two.cpp.o.d");
    const auto [output, code] = Run("");
    EXPECT_EQ(code, 1) << output;
    EXPECT_NE(output.find("1 of the 2 objects of build/release are not built"), std::string::npos) << output;

    // Depfiles but no list of the build's objects: nothing says which of them are the build's.
    fs::remove(root / "build" / "release" / "compile_commands.json");
    const auto [none, noneCode] = Run("");
    EXPECT_EQ(noneCode, 1) << none;
    EXPECT_NE(none.find("no build/release/compile_commands.json"), std::string::npos) << none;
}

} // namespace
