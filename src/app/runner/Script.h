// Scripts for headless runs: one action a line, run in game time.
//
//     wait 20
//     click Canvas/LevelPanel/LevelUpButton
//     slider Canvas/Settings/Music 0.5
//     dump after-level-up.json
//
// Blank lines and lines starting with '#' are skipped. The actions are the rows of
// ScriptActionTypes().
#pragma once

#include "app/runner/ScriptActionType.h"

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

Script ParseScript(const std::string& text, const std::string& fileName);
Script LoadScript(const std::filesystem::path& file);

} // namespace parkhaven::app
