#include "app/runner/StateDump.h"

#include "engine/Engine.h"
#include "engine/net/HttpClient.h"
#include "engine/ui/Widgets.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

namespace parkhaven::app {

namespace {

// The object's path from the root; a sibling that shares a name with an earlier one gets "#2",
// "#3", ... so that every path names one object.
std::string UniqueName(const engine::Object& o) {
    const auto& siblings = o.Parent() ? o.Parent()->Children() : o.GetScene().Roots();
    int same = 0;
    for (const engine::Object* s : siblings) {
        if (s == &o) {
            break;
        }
        if (!s->IsDestroyed() && s->Name() == o.Name()) {
            ++same;
        }
    }
    return same == 0 ? o.Name() : o.Name() + "#" + std::to_string(same + 1);
}

void Walk(const engine::Object& o, const std::string& parentPath, bool underCanvas, nlohmann::json& state) {
    if (o.IsDestroyed()) {
        return;
    }
    const std::string path = parentPath.empty() ? UniqueName(o) : parentPath + "/" + UniqueName(o);
    const bool canvas = underCanvas || o.GetComponent<engine::Canvas>() != nullptr;
    if (auto* text = o.GetComponent<engine::Text>()) {
        state["labels"][path] = text->text;
    }
    if (auto* label = o.GetComponent<engine::TextLabel3D>()) {
        state["labels"][path] = label->text;
    }
    if (auto* button = o.GetComponent<engine::Button>()) {
        state["buttons"][path] = {{"active", o.ActiveInHierarchy()}, {"interactable", button->interactable}};
    }
    if (auto* slider = o.GetComponent<engine::Slider>()) {
        state["sliders"][path] = slider->Value();
    }
    if (canvas && o.ActiveInHierarchy()) {
        state["active"].push_back(path);
    }
    for (const engine::Object* child : o.Children()) {
        Walk(*child, path, canvas, state);
    }
}

std::string Fixed(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

} // namespace

std::string StateJson(engine::Engine& engine) {
    nlohmann::json state = nlohmann::json::object();
    state["time"] = Fixed(engine.Time().Time(), 3);
    state["frames"] = engine.Time().FrameCount();
    state["scene"] = engine.ActiveScene() ? engine.ActiveScene()->Name() : "";
    state["keys"] = nlohmann::json::object();
    engine.Store().ForEach([&](const std::string& key, const engine::StoredValue& value) {
        nlohmann::json entry;
        switch (engine::TypeOf(value)) {
        case engine::ValueType::Int:
            entry = {{"type", "int"}, {"value", std::get<std::int32_t>(value)}};
            break;
        case engine::ValueType::Float:
            entry = {{"type", "float"}, {"value", std::get<float>(value)}};
            break;
        case engine::ValueType::String:
            entry = {{"type", "string"}, {"value", std::get<std::string>(value)}};
            break;
        }
        state["keys"][key] = entry;
    });
    state["labels"] = nlohmann::json::object();
    state["buttons"] = nlohmann::json::object();
    state["sliders"] = nlohmann::json::object();
    state["active"] = nlohmann::json::array();
    if (engine::Scene* scene = engine.ActiveScene()) {
        for (const engine::Object* root : scene->Roots()) {
            Walk(*root, "", false, state);
        }
    }
    const engine::Device& device = engine.GetDevice();
    state["device"] = {{"opened", device.OpenedAddresses()},
                       {"refused", device.RefusedAddresses()},
                       {"sleepTimeout", device.SleepTimeout()},
                       {"packageId", device.PackageId()}};
    state["net"] = {{"offline", engine.GetHttp().Offline()}};
    state["services"] = nlohmann::json::object();
    for (const auto& [key, value] : engine.Services().Values()) {
        state["services"][key] = value;
    }
    return state.dump(2) + "\n";
}

bool WriteState(engine::Engine& engine, const std::filesystem::path& file, std::string& error) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << StateJson(engine);
    out.close();
    if (!out) {
        error = "cannot write the state to " + file.string();
        return false;
    }
    return true;
}

} // namespace parkhaven::app
