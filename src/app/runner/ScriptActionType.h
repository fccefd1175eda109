// The script actions, one row each: its name, its arguments, one line of help and the function
// that carries it out. The script parser, the runner, the usage text and the README's table of
// actions all come from this table, so a new action is one row in ScriptActionTypes() and its run
// function; ScriptActionTypeTest then prints the README's new table to paste.
#pragma once

#include "app/runner/ScriptFingers.h"
#include "engine/time/Clock.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
}

namespace parkhaven::app {

struct ScriptAction;

// What a script's actions work on while the run goes.
struct ScriptContext {
    engine::Engine& engine;
    engine::Micros due = 0;                                    // the game time at which the next action runs
    ScriptFingers fingers{ScriptFingers::defaultFrameSeconds}; // taps, drags and pinches under way
};

enum class ArgumentKind {
    Seconds,    // game time of 0 or more that passes before the next action (Script::Length counts it)
    Number,     // a finite number
    Text,       // the rest of the line before any numbers (it may hold blanks); at most one
    OutputFile, // text naming a file the action writes: checked before the run starts
};

struct ActionArgument {
    ArgumentKind kind;
    const char* name;        // as the usage shows it: OBJECT_PATH
    const char* description; // as an error names it: "an object path"
};

struct ScriptActionType {
    const char* name;
    std::vector<ActionArgument> arguments;
    const char* help;
    // Carries out the action; false (with `error`) stops the run.
    bool (*run)(ScriptContext& context, const ScriptAction& action, std::string& error);
    // Checks the values of a parsed line's arguments before the run starts (a setting's form, a
    // switch's word, a range): empty when they are fine, else why not. Null: any value will do.
    std::string (*check)(const ScriptAction& action) = nullptr;

    // The action as a script line is written: "slider OBJECT_PATH VALUE".
    std::string Form() const;
};

const std::vector<ScriptActionType>& ScriptActionTypes();
// Null when there is no action of that name.
const ScriptActionType* FindScriptActionType(std::string_view name);

// One line per action for the usage text, each indented by `indent` blanks.
std::string ScriptActionsUsage(int indent);
// The README's table of actions, in Markdown.
std::string ScriptActionsMarkdown();

} // namespace parkhaven::app
