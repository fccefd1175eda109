#include "app/runner/ScriptActionType.h"

#include "app/runner/Script.h"
#include "app/runner/StateDump.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/ui/Widgets.h"

#include <algorithm>
#include <cfloat>
#include <chrono>

namespace parkhaven::app {

namespace {

bool RunWait(ScriptContext& context, const ScriptAction& action, std::string&) {
    context.due += engine::ToMicros(action.numbers[0]);
    return true;
}

bool RunClick(ScriptContext& context, const ScriptAction& action, std::string&) {
    engine::Scene* scene = context.engine.ActiveScene();
    engine::Object* o = scene ? scene->FindPath(action.text) : nullptr;
    auto* button = o ? o->GetComponent<engine::Button>() : nullptr;
    const std::string where = action.location + ": ";
    if (!button) {
        engine::Log::Warning(where + "no button at " + action.text);
    } else if (!o->ActiveInHierarchy()) {
        engine::Log::Warning(where + "the button " + action.text + " is not active: nothing happens");
    } else if (!button->interactable) {
        engine::Log::Warning(where + "the button " + action.text + " is not interactable: nothing happens");
    } else {
        button->Click();
    }
    return true;
}

bool RunSlider(ScriptContext& context, const ScriptAction& action, std::string&) {
    engine::Scene* scene = context.engine.ActiveScene();
    engine::Object* o = scene ? scene->FindPath(action.text) : nullptr;
    auto* slider = o ? o->GetComponent<engine::Slider>() : nullptr;
    const std::string where = action.location + ": ";
    if (!slider) {
        engine::Log::Warning(where + "no slider at " + action.text);
    } else if (!o->ActiveInHierarchy() || !slider->interactable) {
        engine::Log::Warning(where + "the slider " + action.text + " cannot be moved now: nothing happens");
    } else {
        slider->SetValue(
            static_cast<float>(std::clamp(action.numbers[0], -double(FLT_MAX), double(FLT_MAX))));
    }
    return true;
}

bool RunDump(ScriptContext& context, const ScriptAction& action, std::string& error) {
    if (!WriteState(context.engine, action.text, error)) {
        error = action.location + ": " + error;
        return false;
    }
    return true;
}

bool RunService(ScriptContext& context, const ScriptAction& action, std::string& error) {
    if (!context.engine.ChangeService(action.text, error)) {
        error = action.location + ": " + error;
        return false;
    }
    return true;
}

bool RunOffline(ScriptContext& context, const ScriptAction& action, std::string& error) {
    if (action.text != "on" && action.text != "off") {
        error = action.location + ": offline takes on or off, not '" + action.text + "'";
        return false;
    }
    context.engine.GetHttp().SetOffline(action.text == "on");
    return true;
}

bool RunWaitDownloads(ScriptContext& context, const ScriptAction& action, std::string&) {
    // Wall time, not game time: the game stands still while the downloads finish, and they are
    // handed to it at the next frame's start, as always.
    const double limit = std::clamp(action.numbers[0], 0.0, 600.0);
    if (!context.engine.GetHttp().WaitForDownloads(
            std::chrono::milliseconds(static_cast<long>(limit * 1000)))) {
        engine::Log::Warning(action.location + ": downloads still running after " + std::to_string(limit) +
                             " s");
    }
    return true;
}

constexpr ActionArgument seconds{ArgumentKind::Seconds, "SECONDS", "a number of seconds of 0 or more"};
constexpr ActionArgument objectPath{ArgumentKind::Text, "OBJECT_PATH", "an object path"};
constexpr ActionArgument value{ArgumentKind::Number, "VALUE", "a value"};
constexpr ActionArgument file{ArgumentKind::OutputFile, "FILE", "a file name"};
constexpr ActionArgument setting{ArgumentKind::Text, "KEY=VALUE", "a service setting"};
constexpr ActionArgument onOff{ArgumentKind::Text, "SWITCH", "on or off"};
constexpr ActionArgument limit{ArgumentKind::Number, "LIMIT", "a number of seconds"};

} // namespace

const std::vector<ScriptActionType>& ScriptActionTypes() {
    static const std::vector<ScriptActionType> types = {
        {"wait", {seconds}, "lets SECONDS of game time pass before the next line", RunWait},
        {"click", {objectPath}, "clicks the button at OBJECT_PATH", RunClick},
        {"slider", {objectPath, value}, "moves the slider at OBJECT_PATH to VALUE", RunSlider},
        {"dump", {file}, "writes the game's state as JSON to FILE", RunDump},
        {"service",
         {setting},
         "changes a service setting from now on (see Network and service settings)",
         RunService},
        {"offline",
         {onOff},
         "SWITCH on: every network request fails at once; off: requests go out again",
         RunOffline},
        {"wait-downloads",
         {limit},
         "waits, in real time and at most LIMIT seconds, until running downloads have finished; the game "
         "receives them at the next frame's start",
         RunWaitDownloads},
    };
    return types;
}

std::string ScriptActionType::Form() const {
    std::string form = name;
    for (const ActionArgument& a : arguments) {
        form += std::string(" ") + a.name;
    }
    return form;
}

const ScriptActionType* FindScriptActionType(std::string_view name) {
    for (const ScriptActionType& type : ScriptActionTypes()) {
        if (name == type.name) {
            return &type;
        }
    }
    return nullptr;
}

std::string ScriptActionsUsage(int indent) {
    std::size_t width = 0;
    for (const ScriptActionType& type : ScriptActionTypes()) {
        width = std::max(width, type.Form().size());
    }
    std::string text;
    for (const ScriptActionType& type : ScriptActionTypes()) {
        const std::string form = type.Form();
        text += std::string(static_cast<std::size_t>(indent), ' ') + form +
                std::string(width + 2 - form.size(), ' ') + type.help + "\n";
    }
    return text;
}

std::string ScriptActionsMarkdown() {
    std::string text = "| script line | what it does |\n|---|---|\n";
    for (const ScriptActionType& type : ScriptActionTypes()) {
        text += "| `" + type.Form() + "` | " + type.help + " |\n";
    }
    return text;
}

} // namespace parkhaven::app
