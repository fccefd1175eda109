// Scripts for headless runs: one action a line, run in game time.
//
//     wait 20
//     click Canvas/LevelPanel/LevelUpButton
//     slider Canvas/Settings/Music 0.5
//     dump after-level-up.json
//
// Blank lines and lines starting with '#' are skipped.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace parkhaven::app {

struct ScriptAction {
    enum class Kind { Wait, Click, Slider, Dump } kind;
    int line = 0;
    double seconds = 0; // Wait
    std::string path;   // Click, Slider: object path; Dump: file
    float value = 0;    // Slider
};

struct Script {
    std::vector<ScriptAction> actions;
    std::string error; // "FILE:LINE: ..." when the script cannot run

    // Game time the script takes: the sum of its waits.
    double Length() const;
};

Script ParseScript(const std::string& text, const std::string& fileName);
Script LoadScript(const std::filesystem::path& file);

} // namespace parkhaven::app
