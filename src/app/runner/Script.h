// Scripts for headless runs: one action a line, run in game time.
//
//     wait 20
//     click Canvas/LevelPanel/LevelUpButton
//     slider Canvas/Settings/Music 0.5
//     dump after-level-up.json
//
// Blank lines and lines starting with '#' are skipped, and so is a byte-order mark before the
// first line. The actions are the rows of ScriptActionTypes(); every line is checked, arguments
// and values, before the run starts.
#pragma once

#include "app/runner/ScriptActionType.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace parkhaven::app {

struct ScriptAction {
    const ScriptActionType* type = nullptr;
    int line = 0;
    std::string location;        // "FILE:LINE", for messages
    std::string source;          // the line as written
    std::string text;            // the Text or OutputFile argument
    std::vector<double> numbers; // the Seconds and Number arguments, in order
};

struct Script {
    std::vector<ScriptAction> actions;
    std::string error; // "FILE:LINE: ..." when the script cannot run

    // Game time the script takes: the sum of its Seconds arguments.
    double Length() const;
    // Every file the script's actions write, with the "FILE:LINE" of the action.
    std::vector<std::pair<std::string, std::filesystem::path>> OutputFiles() const;
};

// The most a script may hold, and the longest line it may have.
inline constexpr std::size_t maxScriptBytes = std::size_t{16} << 20;
inline constexpr std::size_t maxScriptLineBytes = std::size_t{64} << 10;

Script ParseScript(const std::string& text, const std::string& fileName);
// Reads the script at `file` (a regular file, or standard input as "-") with the bounds above.
Script LoadScript(const std::filesystem::path& file);

} // namespace parkhaven::app
