#include "app/runner/ScriptActionType.h"

#include "app/runner/Script.h"
#include "app/runner/StateDump.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Widgets.h"

#include <algorithm>
#include <cfloat>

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

constexpr ActionArgument seconds{ArgumentKind::Seconds, "SECONDS", "a number of seconds of 0 or more"};
constexpr ActionArgument objectPath{ArgumentKind::Text, "OBJECT_PATH", "an object path"};
constexpr ActionArgument value{ArgumentKind::Number, "VALUE", "a value"};
constexpr ActionArgument file{ArgumentKind::OutputFile, "FILE", "a file name"};

} // namespace

const std::vector<ScriptActionType>& ScriptActionTypes() {
    static const std::vector<ScriptActionType> types = {
        {"wait", {seconds}, "lets SECONDS of game time pass before the next line", RunWait},
        {"click", {objectPath}, "clicks the button at OBJECT_PATH", RunClick},
        {"slider", {objectPath, value}, "moves the slider at OBJECT_PATH to VALUE", RunSlider},
        {"dump", {file}, "writes the game's state as JSON to FILE", RunDump},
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
