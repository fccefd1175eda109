/*
 * Holds the table of script actions and the code behind its rows. A row's arguments steer the
 * parsing and the help texts, its optional check runs on the parsed line with no game at hand, and
 * its handler later acts on the running game through the script context. Handlers rely on their
 * check having passed, and some dereference or cast on the strength of it. A handler returns
 * false, with an error, for what the script got wrong or what could not be carried out; an action
 * that merely has no effect at that moment logs a warning and the run goes on. Actions that take
 * game time move the context's due time forward.
 */
#include "app/runner/ScriptActionType.h"

#include "app/runner/ControllerFields.h"
#include "app/runner/Script.h"
#include "app/runner/StateDump.h"
#include "camera/ClickOnItemHandler.h"
#include "engine/Engine.h"
#include "engine/ads/AdNetworks.h"
#include "engine/core/Log.h"
#include "engine/device/ServiceSettings.h"
#include "engine/input/Input.h"
#include "engine/net/HttpClient.h"
#include "engine/physics/Physics.h"
#include "engine/render/CameraMath.h"
#include "engine/render/Shape.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/Widgets.h"
#include "game/GameManager.h"

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <optional>

namespace parkhaven::app {

namespace {

bool RunWait(ScriptContext& context, const ScriptAction& action, std::string&) {
    context.due += engine::ToMicros(action.numbers[0]);
    return true;
}

// The object a click or slider line names: a path from the scene root or a controller field.
engine::Object* FindTarget(ScriptContext& context, const ScriptAction& action, std::string& error) {
    // With no active scene neither kind of name can be looked up, so both fail here with the same
    // message.
    engine::Scene* scene = context.engine.ActiveScene();
    if (!scene) {
        error = action.location + ": no scene is running";
        return nullptr;
    }
    if (IsControllerField(action.text)) {
        engine::Object* o = FindControllerField(*scene, action.text, error);
        if (!o) {
            // The lookup's own message is kept and given the script line in front, so that the
            // reader can find the line that failed.
            error = action.location + ": " + error;
        }
        return o;
    }
    engine::Object* o = scene->FindPath(action.text);
    if (!o) {
        error = action.location + ": no object at " + action.text;
    }
    return o;
}

// A controller field is checked before the run (its name, and an entry for a list); an object
// path can only be looked up in the running scene.
std::string CheckTarget(const ScriptAction& action) {
    std::string error;
    return IsControllerField(action.text) && !CheckControllerField(action.text, error) ? error : "";
}

// A missing object or one without a button is a mistake in the script and stops the run. A button
// that is hidden, covered or not interactable is a state the game can be in, so those cases warn
// and return true. They are tested in that order, and the warning names the first that applies.
bool RunClick(ScriptContext& context, const ScriptAction& action, std::string& error) {
    engine::Object* o = FindTarget(context, action, error);
    if (!o) {
        return false;
    }
    auto* button = o->GetComponent<engine::Button>();
    const std::string where = action.location + ": ";
    if (!button) {
        error = where + action.text + " is not a button";
        return false;
    } else if (!o->ActiveInHierarchy()) {
        engine::Log::Warning(where + "the button " + action.text + " is not active: nothing happens");
    } else if (const engine::Object* cover = engine::CanvasLayout::CoveredBy(
                   *context.engine.ActiveScene(), *o, context.engine.GetInput().ScreenSize())) {
        // A player's finger lands on what is drawn over the button (the dim behind a modal panel).
        engine::Log::Warning(where + "the button " + action.text + " is covered by " + cover->Path() +
                             ": nothing happens");
    } else if (!button->interactable) {
        // The warning depends on whether the button has listeners for a refused press: with none
        // the press has no effect, otherwise they can tell the player why.
        engine::Log::Warning(
            where + "the button " + action.text + " is not interactable: " +
            (button->RefusedListenerNames().empty() ? "nothing happens" : "it only says why"));
        button->Press(); // as a player's press: the game may say why it cannot be pressed
    } else {
        button->Click();
    }
    return true;
}

// Unlike a click, this does not look for widgets that cover the slider: being active and
// interactable is enough to set the value.
bool RunSlider(ScriptContext& context, const ScriptAction& action, std::string& error) {
    engine::Object* o = FindTarget(context, action, error);
    if (!o) {
        return false;
    }
    auto* slider = o->GetComponent<engine::Slider>();
    const std::string where = action.location + ": ";
    if (!slider) {
        error = where + action.text + " is not a slider";
        return false;
    } else if (!o->ActiveInHierarchy() || !slider->interactable) {
        engine::Log::Warning(where + "the slider " + action.text + " cannot be moved now: nothing happens");
    } else {
        // Converting a double beyond the range of float is undefined, so the value is clamped
        // first: 1e300 becomes FLT_MAX. The number is passed on without a check against the
        // slider's own range.
        slider->SetValue(
            static_cast<float>(std::clamp(action.numbers[0], -double(FLT_MAX), double(FLT_MAX))));
    }
    return true;
}

// A finger's press on the object itself (a visitor, the water): its behaviours' press handlers.
bool RunPress(ScriptContext& context, const ScriptAction& action, std::string& error) {
    engine::Object* o = FindTarget(context, action, error);
    if (!o) {
        return false;
    }
    if (!o->ActiveInHierarchy()) {
        engine::Log::Warning(action.location + ": " + action.text + " is not active: nothing happens");
        return true;
    }
    // The press goes to all active and enabled behaviours of the object, not just the first. Other
    // components are skipped, and an object without a behaviour takes the press with no effect and
    // no warning. Neither the camera nor covering widgets are considered.
    for (const auto& component : o->Components()) {
        if (auto* behaviour = dynamic_cast<engine::Behaviour*>(component.get());
            behaviour && behaviour->IsActiveAndEnabled()) {
            behaviour->OnPointerDown();
        }
    }
    return true;
}

// Whether a point from CameraMath::WorldToScreenPoint lies in front of the camera and on the screen.
bool OnScreen(glm::vec3 at, glm::vec2 screen) {
    // The left and bottom edges count as on the screen, the right and top ones do not: at a width
    // of 1280, x = 0 is inside and x = 1280 is outside. The test of z comes from the projection,
    // which also gives x and y for points behind the camera.
    return at.z > 0.0f && at.x >= 0.0f && at.y >= 0.0f && at.x < screen.x && at.y < screen.y;
}

// A point of the screen where the camera shows `target`'s collider, hit first by the ray there
// and with no widget over it; nullopt when no part of it shows so. Points of its box are tried
// from its centre outwards.
std::optional<glm::vec2> UncoveredPoint(const engine::Scene& scene, const engine::Camera& camera,
                                        engine::Object& target, const engine::BoxCollider& collider,
                                        glm::vec2 screen) {
    // Fractions of the box's size, measured from its centre. Stopping at 0.4 keeps the points
    // inside the faces, which lie at 0.5: in a box 10 wide the outermost are 4 from the centre.
    // Three axes of five steps make at most 125 points, and the first that fits is taken.
    constexpr float steps[] = {0.0f, -0.2f, 0.2f, -0.4f, 0.4f};
    for (const float x : steps) {
        for (const float y : steps) {
            for (const float z : steps) {
                // The collider's centre and size are in the object's own space, so the point goes
                // through the world matrix before it is projected.
                const glm::vec3 local = collider.center + collider.size * glm::vec3(x, y, z);
                const glm::vec3 at = engine::CameraMath::WorldToScreenPoint(
                    camera, screen, glm::vec3(target.WorldMatrix() * glm::vec4(local, 1.0f)));
                const glm::vec2 point{at.x, at.y};
                if (!OnScreen(at, screen) || engine::CanvasLayout::RaycastTarget(scene, point, screen)) {
                    continue;
                }
                engine::RaycastHit hit;
                // A point that projects onto the screen can still lie behind another object, so
                // the ray has to hit the target first. It reaches no further than the camera's far
                // plane.
                if (engine::Physics::Raycast(scene,
                                             engine::CameraMath::ScreenPointToRay(camera, screen, point), hit,
                                             camera.farClip) &&
                    hit.object == &target) {
                    return point;
                }
            }
        }
    }
    return std::nullopt;
}

// The argument list admits any finite number, so 12.5 or 3e9 is refused here. The bound keeps the
// value within 32 bits, which the cast in RunTap needs.
std::string CheckTap(const ScriptAction& action) {
    const double number = action.numbers[0];
    return number != std::floor(number) || std::abs(number) > 2147483647.0
               ? "tap: an item number is a whole number"
               : "";
}

bool RunTap(ScriptContext& context, const ScriptAction& action, std::string& error) {
    const std::string where = action.location + ": ";
    const auto no = static_cast<std::int32_t>(action.numbers[0]);
    const std::string item = "item " + std::to_string(no);
    engine::Scene* scene = context.engine.ActiveScene();
    std::vector<ClickOnItemHandler*> handlers;
    // Without a scene the list stays empty, and the run stops with the same error as for an item
    // number that no handler carries.
    if (scene) {
        // Every tap handler of the item in the scene, depth first, hidden ones included.
        handlers = scene->AllComponents<ClickOnItemHandler>();
        std::erase_if(handlers, [no](const ClickOnItemHandler* h) { return h->no != no; });
    }
    if (handlers.empty()) {
        error = where + "no tap handler carries " + item;
        return false;
    }
    // Several handlers can carry the same number, so the first one that could be tapped now is
    // taken. When the item exists but none qualifies, that is a warning and not an error.
    auto active = std::find_if(handlers.begin(), handlers.end(), [](ClickOnItemHandler* h) {
        auto* collider = h->GetObject()->GetComponent<engine::BoxCollider>();
        return h->IsActiveAndEnabled() && collider && collider->enabled;
    });
    if (active == handlers.end()) {
        engine::Log::Warning(where + item + " is hidden or has no collider to tap: nothing happens");
        return true;
    }
    engine::Object& target = *(*active)->GetObject();
    // Not null: the search above accepted this handler because its object has an enabled collider.
    const auto* collider = target.GetComponent<engine::BoxCollider>();
    // Where the item's collider is on the screen; the finger goes there when the camera shows
    // the item with nothing in front of it, and presses the item itself when it is off the screen
    // or behind another object of the park.
    const glm::vec2 screen = context.engine.GetInput().ScreenSize();
    // The middle of the screen stands in when there is no camera or the item's centre is off the
    // screen. The cover test below then still has a point to work with, and so does the tap.
    glm::vec2 point = screen * 0.5f;
    const engine::Camera* camera = engine::CameraMath::Main(*scene);
    bool shown = false; // the item's centre is on the screen
    if (camera) {
        const glm::vec3 centre = glm::vec3(target.WorldMatrix() * glm::vec4(collider->center, 1.0f));
        const glm::vec3 onScreen = engine::CameraMath::WorldToScreenPoint(*camera, screen, centre);
        shown = OnScreen(onScreen, screen);
        if (shown) {
            point = {onScreen.x, onScreen.y};
        }
    }
    // A layer over the whole screen (the dim behind a modal panel, a full-screen ad) takes the
    // finger wherever it lands, on the panel over it too: the park behind it is out of reach.
    if (const engine::Object* cover = engine::CanvasLayout::ScreenCover(*scene, point, screen)) {
        // This test comes before the one for single widgets and applies to items off the screen
        // too; otherwise a script could tap the park through an open modal panel.
        engine::Log::Warning(where + item + " is covered by " + cover->Path() + ": nothing happens");
        return true;
    }
    // Any other widget there (the ad banner, a button of the heads-up display) would take the
    // finger, as it would a player's: the finger goes to a part of the item that shows beside the
    // widget, and when none does, the item behind it is not pressed.
    if (shown) {
        if (const engine::Object* cover = engine::CanvasLayout::RaycastTarget(*scene, point, screen)) {
            // `shown` is set only when there is a camera, so the camera can be dereferenced here.
            // With a banner over the item's centre, for example, the finger may land on a corner
            // that still shows.
            const std::optional<glm::vec2> clear = UncoveredPoint(*scene, *camera, target, *collider, screen);
            if (!clear) {
                engine::Log::Warning(where + item + " is covered by " + cover->Path() + ": nothing happens");
                return true;
            }
            point = *clear;
        }
    }
    engine::RaycastHit hit;
    // The ray is cast at the final point, which may have moved off the centre. `shown` comes first
    // because it guards the camera pointer. If a building stands in front, the hit is the building
    // and `seen` is false, so the item itself is handed to the tap.
    const bool seen =
        shown &&
        engine::Physics::Raycast(*scene, engine::CameraMath::ScreenPointToRay(*camera, screen, point), hit,
                                 camera->farClip) &&
        hit.object == &target;
    context.fingers.Tap(context.engine, point, seen ? nullptr : &target);
    return true;
}

// "drag 100 200 300 200 0.5" goes from (100, 200) to (300, 200). The due time moves on by the same
// 0.5 seconds, so the next line is not due before the gesture's time has passed.
bool RunDrag(ScriptContext& context, const ScriptAction& action, std::string&) {
    const auto& n = action.numbers;
    context.fingers.Drag(context.engine, {n[0], n[1]}, {n[2], n[3]}, n[4]);
    context.due += engine::ToMicros(n[4]);
    return true;
}

// Only the two distances are bounded; the centre may lie anywhere. Seconds need no test here, as a
// negative one is refused while the arguments are parsed.
std::string CheckPinch(const ScriptAction& action) {
    const auto& n = action.numbers;
    return n[2] < 0.0 || n[3] < 0.0 || n[2] > 1e6 || n[3] > 1e6
               ? "pinch: FROM and TO are distances of 0 to 1000000 pixels"
               : "";
}

bool RunPinch(ScriptContext& context, const ScriptAction& action, std::string&) {
    const auto& n = action.numbers;
    context.fingers.Pinch(context.engine, {n[0], n[1]}, static_cast<float>(n[2]), static_cast<float>(n[3]),
                          n[4]);
    // As with a drag, the next line falls due after the gesture's length; without this it would be
    // due while the two fingers are still moving.
    context.due += engine::ToMicros(n[4]);
    return true;
}

// A dump that cannot be written stops the run, so a later step that reads the file does not find
// it missing after a run that seemed to succeed.
bool RunDump(ScriptContext& context, const ScriptAction& action, std::string& error) {
    context.engine.CommitStore(); // the save holds what the dump shows, even if the run dies next
    if (!WriteState(context.engine, action.text, error)) {
        error = action.location + ": " + error;
        return false;
    }
    return true;
}

// The setting is tried on a temporary object, which reports a bad key or value without changing
// the running game. It starts from the defaults, so earlier service lines of the script have no
// influence on the check.
std::string CheckService(const ScriptAction& action) {
    std::string error;
    return engine::ServiceSettings().SetFromArgument(action.text, error) ? "" : error;
}

// The engine can still refuse a setting that passed the check, and that stops the run.
bool RunService(ScriptContext& context, const ScriptAction& action, std::string& error) {
    if (!context.engine.ChangeService(action.text, error)) {
        error = action.location + ": " + error;
        return false;
    }
    return true;
}

std::string CheckOffline(const ScriptAction& action) {
    return action.text == "on" || action.text == "off" ? ""
                                                       : "offline takes on or off, not '" + action.text + "'";
}

bool RunOffline(ScriptContext& context, const ScriptAction& action, std::string&) {
    // Whatever is not "on" switches the requests back on; that this can only be "off" is the work
    // of CheckOffline.
    context.engine.GetHttp().SetOffline(action.text == "on");
    return true;
}

// In seconds of real time. The check's message and the table's help text spell the number out, so
// they have to change with it.
constexpr double maxDownloadWait = 600.0;

// LIMIT is of kind Number so that it stays out of the script's game time. The parser therefore
// lets a negative value through, and the lower bound has to be tested here.
std::string CheckWaitDownloads(const ScriptAction& action) {
    return action.numbers[0] >= 0.0 && action.numbers[0] <= maxDownloadWait
               ? ""
               : "wait-downloads: a limit is 0 to 600 seconds of real time";
}

bool RunWaitDownloads(ScriptContext& context, const ScriptAction& action, std::string&) {
    // Wall time, not game time: the game stands still while the downloads finish, and they are
    // handed to it at the next frame's start, as always.
    const double limit = action.numbers[0];
    context.engine.CommitStore(); // the frames played so far are not held back for the whole wait
    // The limit is cut to whole milliseconds: 0.5 becomes 500, and the maximum of 600 becomes
    // 600000. Running out of time is a warning, and the script goes on with the downloads
    // unfinished.
    if (!context.engine.GetHttp().WaitForDownloads(
            std::chrono::milliseconds(static_cast<long>(limit * 1000)))) {
        engine::Log::Warning(action.location + ": downloads still running after " + std::to_string(limit) +
                             " s");
    }
    return true;
}

// "admob fill", "fb nofill": a network and whether it fills its requests.
struct AdNetworkLine {
    engine::AdNetworkId network;
    bool fills;
};
// For "ad-network admob fill 2" the parser has already taken the 2 as a number, and the text is
// "admob fill". Everything after the first space has to be the fill word exactly, so the two words
// are parted by a single space. A lone network leaves `fill` empty and is refused.
std::optional<AdNetworkLine> ParseAdNetworkLine(const std::string& text) {
    const auto blank = text.find(' ');
    const auto network = engine::ParseAdNetwork(text.substr(0, blank));
    const std::string fill = blank == std::string::npos ? std::string() : text.substr(blank + 1);
    if (!network || (fill != "fill" && fill != "nofill")) {
        return std::nullopt;
    }
    return AdNetworkLine{*network, fill == "fill"};
}

std::string CheckAdNetwork(const ScriptAction& action) {
    if (!ParseAdNetworkLine(action.text)) {
        return "ad-network takes admob, fb or video, then fill or nofill, not '" + action.text + "'";
    }
    // A load time is not game time that the script waits for, so it is a plain number with its own
    // range here.
    const double seconds = action.numbers[0];
    return seconds < 0.0 || seconds > 3600.0 ? "ad-network: a load time is 0 to 3600 seconds" : "";
}

// From now on the network answers its requests by this plan.
bool RunAdNetwork(ScriptContext& context, const ScriptAction& action, std::string&) {
    // Dereferenced without a test because CheckAdNetwork parsed the same text before the run.
    const AdNetworkLine line = *ParseAdNetworkLine(action.text);
    engine::AdNetworks& ads = context.engine.GetAds();
    // The plan is copied, changed and set again, so an ending chosen by an earlier ad-ending line
    // is kept.
    engine::AdPlan plan = ads.Plan(line.network);
    plan.fills = line.fills;
    plan.loadSeconds = action.numbers[0];
    ads.SetPlan(line.network, plan);
    return true;
}

// "skipped" (every network) or "fb closed" (one): how the next shown ads end.
struct AdEndingLine {
    std::optional<engine::AdNetworkId> network; // none: every network
    engine::AdEnding ending;
};
// One word is an ending for all networks; with two, the first has to be a known network. "fb
// closed" concerns fb alone, and an unknown first word makes the line invalid instead of widening
// it to all networks.
std::optional<AdEndingLine> ParseAdEndingLine(const std::string& text) {
    const auto blank = text.find(' ');
    std::optional<engine::AdNetworkId> network;
    std::string ending = text;
    if (blank != std::string::npos) {
        network = engine::ParseAdNetwork(text.substr(0, blank));
        ending = text.substr(blank + 1);
    }
    const auto how = engine::ParseAdEnding(ending);
    if (!how || (blank != std::string::npos && !network)) {
        return std::nullopt;
    }
    return AdEndingLine{network, *how};
}

std::string CheckAdEnding(const ScriptAction& action) {
    return ParseAdEndingLine(action.text)
               ? ""
               : "ad-ending takes [admob|fb|video] finished, skipped, failed or closed, not '" + action.text +
                     "'";
}

bool RunAdEnding(ScriptContext& context, const ScriptAction& action, std::string&) {
    const AdEndingLine line = *ParseAdEndingLine(action.text);
    engine::AdNetworks& ads = context.engine.GetAds();
    // Without a network in the line all plans get the ending, otherwise just the matching one.
    // Fill and load time stay as they were in each plan.
    for (engine::AdNetworkId id : engine::adNetworkIds) {
        if (!line.network || *line.network == id) {
            engine::AdPlan plan = ads.Plan(id);
            plan.ending = line.ending;
            ads.SetPlan(id, plan);
        }
    }
    return true;
}

// Having no ad on the screen is worth a warning but does not stop the run, so a script may close
// an ad that has already ended.
bool RunAdClose(ScriptContext& context, const ScriptAction& action, std::string&) {
    if (!context.engine.GetAds().Shown()) {
        engine::Log::Warning(action.location + ": no ad is on screen: nothing to close");
    }
    context.engine.GetAds().CloseShown();
    return true;
}

// The device's back key, as the window's Esc sends it.
bool RunBack(ScriptContext& context, const ScriptAction& action, std::string&) {
    // The manager and the scene are tested before the key is sent, since either can be missing.
    // All three cases, including a key that closed nothing, end in the same warning.
    GameManager* gm = GameManager::_instance;
    if (!gm || context.engine.ActiveScene() == nullptr || !gm->OnBackKey()) {
        engine::Log::Warning(action.location + ": the back key finds nothing to close");
    }
    return true;
}

// The second string is the placeholder in the usage line; the third completes the messages "needs
// ..." and "is not ...", which is why it starts with an article. The kind decides how the parser
// reads the words, and only Seconds adds to the script's length.
constexpr ActionArgument seconds{ArgumentKind::Seconds, "SECONDS", "a number of seconds of 0 or more"};
constexpr ActionArgument objectPath{ArgumentKind::Text, "OBJECT_PATH", "an object path"};
constexpr ActionArgument value{ArgumentKind::Number, "VALUE", "a value"};
constexpr ActionArgument file{ArgumentKind::OutputFile, "FILE", "a file name"};
constexpr ActionArgument item{ArgumentKind::Number, "ITEM", "an item number"};
constexpr ActionArgument x1{ArgumentKind::Number, "X1", "a screen x"};
constexpr ActionArgument y1{ArgumentKind::Number, "Y1", "a screen y"};
constexpr ActionArgument x2{ArgumentKind::Number, "X2", "a screen x"};
constexpr ActionArgument y2{ArgumentKind::Number, "Y2", "a screen y"};
constexpr ActionArgument x{ArgumentKind::Number, "X", "a screen x"};
constexpr ActionArgument y{ArgumentKind::Number, "Y", "a screen y"};
constexpr ActionArgument from{ArgumentKind::Number, "FROM", "a distance in pixels"};
constexpr ActionArgument to{ArgumentKind::Number, "TO", "a distance in pixels"};
constexpr ActionArgument setting{ArgumentKind::Text, "KEY=VALUE", "a service setting"};
constexpr ActionArgument onOff{ArgumentKind::Text, "SWITCH", "on or off"};
constexpr ActionArgument limit{ArgumentKind::Number, "LIMIT", "a number of seconds"};
// One text argument that spans two words: the parser sees a text before the load time, and
// ParseAdNetworkLine splits it.
constexpr ActionArgument adPlan{ArgumentKind::Text, "NETWORK FILL",
                                "a network (admob, fb, video) and fill or nofill"};
constexpr ActionArgument loadTime{ArgumentKind::Number, "LOAD_SECONDS", "a load time in seconds"};
// The brackets mark the network as optional. As this is a single text argument, one word is enough
// for the parser.
constexpr ActionArgument adEnding{ArgumentKind::Text, "[NETWORK] ENDING",
                                  "an ending: finished, skipped, failed or closed"};

} // namespace

// The table is built on the first call and not changed afterwards. Parsed actions keep pointers to
// its rows, so the rows must not move or be copied into a temporary list.
const std::vector<ScriptActionType>& ScriptActionTypes() {
    // A row is the name, the arguments, the help text, the handler and, where the values need it,
    // a check. Handlers index `numbers` by position, so reordering a row's arguments means
    // changing its handler and check too. The help lists the rows in this order.
    static const std::vector<ScriptActionType> types = {
        {"wait", {seconds}, "lets SECONDS of game time pass before the next line", RunWait},
        {"click",
         {objectPath},
         "clicks the button at OBJECT_PATH (or a field: GameManager.buyIsland[3])",
         RunClick,
         CheckTarget},
        {"slider",
         {objectPath, value},
         "moves the slider at OBJECT_PATH (or GameManager.sound) to VALUE",
         RunSlider,
         CheckTarget},
        {"dump", {file}, "writes the game's state as JSON to FILE", RunDump},
        {"tap",
         {item},
         "a finger's press and release on the item with number ITEM, even off screen",
         RunTap,
         CheckTap},
        {"press",
         {objectPath},
         "a finger's press on the object at OBJECT_PATH (Visitor#2, Water) where the pointer is",
         RunPress,
         CheckTarget},
        {"drag",
         {x1, y1, x2, y2, seconds},
         "one finger from (X1, Y1) to (X2, Y2), in pixels from the bottom left, over SECONDS",
         RunDrag},
        {"pinch",
         {x, y, from, to, seconds},
         "two fingers about (X, Y), their distance going from FROM to TO pixels over SECONDS",
         RunPinch,
         CheckPinch},
        {"service",
         {setting},
         "changes a service setting from now on (see Network and service settings)",
         RunService,
         CheckService},
        {"offline",
         {onOff},
         "SWITCH on: every network request fails at once; off: requests go out again",
         RunOffline,
         CheckOffline},
        {"wait-downloads",
         {limit},
         "waits, in real time and at most LIMIT seconds (0 to 600), until running downloads have finished; "
         "the "
         "game "
         "receives them at the next frame's start",
         RunWaitDownloads,
         CheckWaitDownloads},
        {"ad-network",
         {adPlan, loadTime},
         "from now on the ad NETWORK (admob, fb, video) answers each request after LOAD_SECONDS, with an ad "
         "(fill) or without (nofill)",
         RunAdNetwork,
         CheckAdNetwork},
        {"ad-ending",
         {adEnding},
         "the next ads shown (of NETWORK, or of all) end finished, skipped, failed or closed (early)",
         RunAdEnding,
         CheckAdEnding},
        {"ad-close", {}, "presses the close button of the ad on screen: it ends closed early", RunAdClose},
        {"back",
         {},
         "presses the device's back key (Esc in the window): the ad on screen closes early, else the panel "
         "on top, else the close-up camera",
         RunBack},
    };
    return types;
}

// Gives "slider OBJECT_PATH VALUE", or the bare name for an action without arguments such as back.
std::string ScriptActionType::Form() const {
    std::string form = name;
    for (const ActionArgument& a : arguments) {
        form += std::string(" ") + a.name;
    }
    return form;
}

// Names match exactly, including case. Null tells the parser to report an unknown action.
const ScriptActionType* FindScriptActionType(std::string_view name) {
    for (const ScriptActionType& type : ScriptActionTypes()) {
        if (name == type.name) {
            return &type;
        }
    }
    return nullptr;
}

// The first pass finds the longest form so that the second can line up the help texts. That is
// "ad-network NETWORK FILL LOAD_SECONDS" with 36 characters, so "wait SECONDS" with 12 is followed
// by 26 blanks and the longest by 2. `indent` must not be negative, as the cast would turn it into
// a huge count.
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

// Forms and help texts go in unescaped, so a vertical bar in either would split the table cell.
std::string ScriptActionsMarkdown() {
    std::string text = "| script line | what it does |\n|---|---|\n";
    for (const ScriptActionType& type : ScriptActionTypes()) {
        text += "| `" + type.Form() + "` | " + type.help + " |\n";
    }
    return text;
}

} // namespace parkhaven::app
