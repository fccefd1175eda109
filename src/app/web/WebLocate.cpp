/*
 * Answers where on the screen something can be tapped, as JSON text. "item N" looks for a
 * ClickOnItemHandler with that number and projects its collider's centre through the main camera;
 * other text names a controller field or an object path, placed by the canvas layout. Both ways
 * give a point, the screen size and a "shown" flag, while a failure gives an object holding just
 * "error".
 */
#include "app/web/WebLocate.h"

#include "app/runner/ControllerFields.h"
#include "camera/ClickOnItemHandler.h"
#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/CameraMath.h"
#include "engine/render/Shape.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasLayout.h"

#include <nlohmann/json.hpp>

namespace parkhaven::app {

namespace {

// Searches depth first, an object before its children. Handlers that are not active and enabled
// are passed over, so with a repeated number the first live one in tree order wins.
ClickOnItemHandler* FindItem(engine::Object& o, int no) {
    for (ClickOnItemHandler* handler : o.GetComponents<ClickOnItemHandler>()) {
        if (handler->no == no && handler->IsActiveAndEnabled()) {
            return handler;
        }
    }
    for (engine::Object* child : o.Children()) {
        if (ClickOnItemHandler* found = FindItem(*child, no)) {
            return found;
        }
    }
    return nullptr;
}

std::string Error(const std::string& why) {
    return nlohmann::json({{"error", why}}).dump();
}

} // namespace

std::string Locate(engine::Engine& engine, const std::string& what) {
    engine::Scene* scene = engine.ActiveScene();
    if (!scene) {
        return Error("no scene is running");
    }
    const glm::vec2 screen = engine.GetInput().ScreenSize();
    nlohmann::json answer = {{"width", screen.x}, {"height", screen.y}};
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. The prefix has five characters, hence substr(5): "item 12" leaves "12".
    if (what.rfind("item ", 0) == 0) {
        int no = 0;
        try {
            no = std::stoi(what.substr(5));
        } catch (const std::exception&) {
            return Error("not an item number: " + what);
        }
        ClickOnItemHandler* item = nullptr;
        for (engine::Object* root : scene->Roots()) {
            if ((item = FindItem(*root, no)) != nullptr) {
                break;
            }
        }
        const engine::Camera* camera = engine::CameraMath::Main(*scene);
        const auto* collider = item ? item->GetObject()->GetComponent<engine::BoxCollider>() : nullptr;
        if (!item || !collider || !camera) {
            return Error("no item " + std::to_string(no) + " to tap");
        }
        // The collider's centre is local to the object; the 1 as fourth component makes the matrix
        // apply its translation too.
        const glm::vec3 centre =
            glm::vec3(item->GetObject()->WorldMatrix() * glm::vec4(collider->center, 1.0f));
        const glm::vec3 at = engine::CameraMath::WorldToScreenPoint(*camera, screen, centre);
        answer["x"] = at.x;
        answer["y"] = at.y;
        // The z test drops points behind the camera, which could still project inside the screen.
        // The far edges are excluded: at width 800, x = 799 is shown and 800 is not.
        answer["shown"] = at.z > 0.0f && at.x >= 0.0f && at.y >= 0.0f && at.x < screen.x && at.y < screen.y;
        return answer.dump();
    }
    std::string error;
    engine::Object* o =
        IsControllerField(what) ? FindControllerField(*scene, what, error) : scene->FindPath(what);
    if (!o) {
        return Error(error.empty() ? "no object at " + what : error);
    }
    const auto placed = engine::CanvasLayout::Place(*o, screen);
    if (!placed) {
        return Error(what + " is not a widget");
    }
    const engine::Rect r = placed->ScreenBounds();
    answer["x"] = r.x + r.width * 0.5f;
    answer["y"] = r.y + r.height * 0.5f;
    // Here "shown" means active in the hierarchy; unlike for items, the point is not compared with
    // the screen's edges.
    answer["shown"] = o->ActiveInHierarchy();
    return answer.dump();
}

} // namespace parkhaven::app
