#include "app/runner/StateDump.h"

#include "camera/CameraSlider.h"
#include "camera/LookAtObjects.h"
#include "engine/Engine.h"
#include "engine/nav/Navigation.h"
#include "engine/net/HttpClient.h"
#include "engine/paths/PathFollowers.h"
#include "engine/render/CameraMath.h"
#include "engine/render/Shape.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "engine/time/Timers.h"
#include "engine/ui/Widgets.h"
#include "game/GameManager.h"
#include "ui/Tutorials.h"
#include "upgrades/EliteUpdateSystem.h"
#include "upgrades/UpgradeSystem.h"

#include <cmath>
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

// What a button's click calls; listeners nobody named show as "(unnamed)".
nlohmann::json HandlerNames(const engine::Button& button) {
    nlohmann::json names = nlohmann::json::array();
    for (const std::string& name : button.ListenerNames()) {
        names.push_back(name.empty() ? "(unnamed)" : name);
    }
    return names;
}

// A path that names one object, as scripts write it (see UniqueName).
std::string UniquePath(const engine::Object& o) {
    return o.Parent() ? UniquePath(*o.Parent()) + "/" + UniqueName(o) : UniqueName(o);
}

// A float rounded to 4 decimals, so that dumps read well and stay byte for byte the same.
double Rounded(float value) {
    return std::round(static_cast<double>(value) * 1e4) / 1e4 + 0.0; // + 0.0: no "-0.0"
}

nlohmann::json Vector(glm::vec3 v) {
    return nlohmann::json::array({Rounded(v.x), Rounded(v.y), Rounded(v.z)});
}

// The object a controller field refers to: where it is, whether it shows, and what it shows.
nlohmann::json DescribeObject(const engine::RefBase& ref) {
    const engine::Object* o = ref.GetObject();
    if (!o || o->IsDestroyed()) {
        return nullptr;
    }
    nlohmann::json entry = {{"path", UniquePath(*o)}, {"active", o->ActiveInHierarchy()}};
    if (auto* text = o->GetComponent<engine::Text>()) {
        entry["text"] = text->text;
    }
    if (auto* label = o->GetComponent<engine::TextLabel3D>()) {
        entry["text"] = label->text;
    }
    if (auto* button = o->GetComponent<engine::Button>()) {
        entry["interactable"] = button->interactable;
    }
    if (auto* slider = o->GetComponent<engine::Slider>()) {
        entry["value"] = Rounded(slider->Value());
    }
    if (auto* image = o->GetComponent<engine::Image>()) {
        entry["sprite"] = image->sprite;
        if (image->type == engine::ImageType::Filled) {
            entry["fill"] = Rounded(image->fillAmount);
        }
    }
    return entry;
}

class DescribeFields final : public engine::FieldVisitor {
public:
    void Field(std::string_view name, const engine::RefBase& ref) override {
        fields[std::string(name)] = DescribeObject(ref);
    }
    void List(std::string_view name, const std::vector<const engine::RefBase*>& refs) override {
        nlohmann::json list = nlohmann::json::array();
        for (const engine::RefBase* ref : refs) {
            list.push_back(DescribeObject(*ref));
        }
        fields[std::string(name)] = std::move(list);
    }
    nlohmann::json fields = nlohmann::json::object();
};

// The controller's fields that refer to scene objects and widgets, by name.
void AddControllerFields(const engine::Scene& scene, nlohmann::json& state) {
    const engine::Object* controller = scene.Find("GameManager");
    const GameManager* gm = controller ? controller->GetComponent<GameManager>() : nullptr;
    if (!gm) {
        return;
    }
    DescribeFields describe;
    gm->VisitFields(describe);
    state["controller"]["fields"] = std::move(describe.fields);
}

// The main camera: where it is, how it looks, and its fly-to.
void AddCamera(const engine::Scene& scene, nlohmann::json& state) {
    const engine::Camera* camera = engine::CameraMath::Main(scene);
    if (!camera) {
        state["camera"] = nullptr;
        return;
    }
    const engine::Object& o = *camera->GetObject();
    const glm::quat q = o.WorldRotation();
    nlohmann::json entry = {
        {"path", UniquePath(o)},
        {"position", Vector(o.WorldPosition())},
        {"rotation", nlohmann::json::array({Rounded(q.w), Rounded(q.x), Rounded(q.y), Rounded(q.z)})},
        {"forward", Vector(engine::CameraMath::Forward(o))},
        {"orthographic", camera->orthographic},
        {"fieldOfView", Rounded(camera->fieldOfView)},
        {"orthographicSize", Rounded(camera->orthographicSize)},
    };
    if (const auto* flyTo = o.GetComponent<LookAtObjects>()) {
        const LookAtObjects::Phase phase = flyTo->CurrentPhase();
        entry["flyTo"] = {{"running", phase != LookAtObjects::Phase::Idle},
                          {"phase", LookAtObjects::PhaseName(phase)},
                          {"movementTime", Rounded(flyTo->movementTime)},
                          {"offset", Vector(flyTo->offset)},
                          {"target", flyTo->obj.GetObject()
                                         ? nlohmann::json(UniquePath(*flyTo->obj.GetObject()))
                                         : nlohmann::json(nullptr)}};
    }
    if (const auto* pan = o.GetComponent<CameraSlider>()) {
        entry["pan"] = {{"enabled", pan->Enabled()}, {"touchDeltaPosition", Vector(pan->touchDeltaPosition)}};
    }
    state["camera"] = std::move(entry);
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
        state["buttons"][path]["handlers"] = HandlerNames(*button);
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

// The controller's statics and panel flags.
void DumpController(nlohmann::json& state) {
    using parkhaven::GameManager;
    nlohmann::json& c = state["controller"];
    c["isPanelOpen"] = GameManager::isPanelOpen;
    c["rewardedVideoID"] = GameManager::rewardedVideoID;
    c["isMarketingActive"] = GameManager::isMarketingActive;
    c["t1"] = GameManager::t1;
    c["t2"] = GameManager::t2;
    c["t3"] = GameManager::t3;
    if (const GameManager* gm = GameManager::_instance) {
        c["currentItemSelected"] = gm->currentItemSelected;
        c["isAnimalsPanelOpen"] = gm->isAnimalsPanelOpen;
        c["isParkingPanelOpen"] = gm->isParkingPanelOpen;
        c["isTicketingPanelOpen"] = gm->isTicketingPanelOpen;
        c["isOfficePanelOpen"] = gm->isOfficePanelOpen;
        c["moveCameraToArea"] = gm->moveCameraToArea;
    }
}

// The statistics of this start and of all time, the last hour's minutes, and the offer of
// earnings while away.
nlohmann::json DumpTally(const parkhaven::ParkStatistics::Tally& t) {
    using namespace parkhaven;
    nlohmann::json j;
    for (std::size_t i = 0; i < incomeSourceCount; ++i) {
        j["earned"][SourceName(static_cast<IncomeSource>(i))] = t.earned[i];
    }
    for (std::size_t i = 0; i < spendKindCount; ++i) {
        j["spent"][KindName(static_cast<SpendKind>(i))] = t.spent[i];
    }
    j["carsParked"] = t.carsParked;
    j["carsTurnedAway"] = t.carsTurnedAway;
    j["ticketsSold"] = t.ticketsSold;
    j["visitorsServed"] = t.visitorsServed;
    j["visitorsTurnedAway"] = t.visitorsTurnedAway;
    j["visits"] = t.visits;
    j["bestMinute"] = t.bestMinute;
    return j;
}

void DumpStatistics(nlohmann::json& state) {
    using parkhaven::GameManager;
    const GameManager* gm = GameManager::_instance;
    if (!gm) {
        state["statistics"] = nullptr;
        return;
    }
    const parkhaven::ParkStatistics& s = gm->statistics;
    nlohmann::json& j = state["statistics"];
    j["session"] = DumpTally(s.Session());
    j["allTime"] = DumpTally(s.AllTime());
    j["playSeconds"] = s.PlaySeconds();
    j["trafficRate"] = s.TrafficRate();
    j["lastPlayRate"] = s.LastPlayRate();
    nlohmann::json minutes = nlohmann::json::array();
    for (const auto& m : s.History()) {
        minutes.push_back(m);
    }
    j["minutes"] = minutes;
    j["currentMinute"] = s.CurrentMinute();
    j["away"] = {{"seconds", gm->awaySeconds}, {"offer", gm->awayEarnings}};
}

// The tutorial on screen: its number, the line shown and that line's text; null when none is.
void DumpTutorial(nlohmann::json& state) {
    using parkhaven::GameManager;
    const GameManager* gm = GameManager::_instance;
    const parkhaven::Tutorials* t = gm ? gm->tutorials.Get() : nullptr;
    if (!t || !t->IsShowing()) {
        state["tutorial"] = nullptr;
        return;
    }
    state["tutorial"] = {{"index", t->Index}, {"line", t->currentIndex}, {"text", t->CurrentLine()}};
}

// Every stage set by its object's path: the indexes of its stage models that are active.
void DumpStages(const engine::Object& o, const std::string& parentPath, nlohmann::json& stages) {
    if (o.IsDestroyed()) {
        return;
    }
    const std::string path = parentPath.empty() ? UniqueName(o) : parentPath + "/" + UniqueName(o);
    nlohmann::json shown = nlohmann::json::array();
    if (const auto* set = o.GetComponent<parkhaven::UpgradeSystem>()) {
        for (std::size_t i = 0; i < set->objects.size(); ++i) {
            if (const engine::Object* stage = set->objects[i].Get(); stage && stage->ActiveSelf()) {
                shown.push_back(i);
            }
        }
        stages[path] = {{"no", set->no}, {"active", shown}};
    } else if (const auto* elite = o.GetComponent<parkhaven::EliteUpdateSystem>()) {
        for (std::size_t i = 0; i < o.ChildCount(); ++i) {
            if (o.Child(i)->ActiveSelf()) {
                shown.push_back(i);
            }
        }
        stages[path] = {{"key", elite->id}, {"active", shown}};
    }
    for (const engine::Object* child : o.Children()) {
        DumpStages(*child, path, stages);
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
        AddControllerFields(*scene, state);
        AddCamera(*scene, state);
    }
    DumpController(state);
    DumpTutorial(state);
    DumpStatistics(state);
    state["stages"] = nlohmann::json::object();
    if (engine::Scene* scene = engine.ActiveScene()) {
        for (const engine::Object* root : scene->Roots()) {
            DumpStages(*root, "", state["stages"]);
        }
    }
    // The running timers, the soonest first, each with the path of the object it serves.
    state["timers"] = nlohmann::json::array();
    engine.GetTimers().ForEach([&](const engine::TimerInfo& t) {
        state["timers"].push_back({{"name", t.name},
                                   {"owner", t.object ? UniquePath(*t.object) : std::string()},
                                   {"due", Fixed(engine::ToSeconds(t.due), 3)},
                                   {"period", Fixed(engine::ToSeconds(t.period), 3)}});
    });
    // The walkers' machinery: the walkable mesh and how many followers and agents are moving.
    const engine::Navigation& navigation = engine.GetNavigation();
    state["walkers"] = {
        {"walkableMesh",
         {{"built", navigation.Mesh().IsBuilt()}, {"polygons", navigation.Mesh().PolygonCount()}}},
        {"pathFollowers", engine.GetPathFollowers().Count()},
        {"agents", navigation.AgentCount()}};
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
