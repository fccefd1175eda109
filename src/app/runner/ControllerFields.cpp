/*
 * Resolves a script address to the object that a GameManager field refers to. FindControllerField
 * cuts off the prefix, splits off an index if there is one, and lets the scene's controller
 * present its fields to a FindField visitor that keeps the one with the wanted name. A failure
 * returns null with a message that starts with the address.
 */
#include "app/runner/ControllerFields.h"

#include "engine/scene/Scene.h"
#include "game/GameManager.h"

#include <charconv>
#include <optional>

namespace parkhaven::app {

namespace {

// Holds a view of the name and pointers to the controller's references, so it must not outlive
// either. The list of pointers is copied because the visit only lends it.
class FindField final : public engine::FieldVisitor {
public:
    explicit FindField(std::string_view wanted) : name(wanted) {}
    void Field(std::string_view field, const engine::RefBase& ref) override {
        if (field == name) {
            single = &ref;
            found = true;
        }
    }
    void List(std::string_view field, const std::vector<const engine::RefBase*>& refs) override {
        if (field == name) {
            list = refs;
            isList = found = true;
        }
    }

    std::string_view name;
    bool found = false;
    bool isList = false;
    const engine::RefBase* single = nullptr;
    std::vector<const engine::RefBase*> list;
};

} // namespace

bool IsControllerField(std::string_view address) {
    return address.starts_with(controllerPrefix);
}

engine::Object* FindControllerField(const engine::Scene& scene, std::string_view address,
                                    std::string& error) {
    const std::string quoted = std::string(address);
    // The prefix is cut off by length without being compared, so callers must have asked
    // IsControllerField first.
    std::string_view field = address.substr(controllerPrefix.size());
    std::optional<std::size_t> index;
    if (const auto open = field.find('['); open != std::string_view::npos) {
        // For "buyIsland[3]" the bracket is at 9 and the size is 12, which leaves 12 - 9 - 2 = 1
        // digit.
        const std::string_view digits = field.substr(open + 1, field.size() - open - 2);
        std::size_t value = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // from_chars stops at the first character that is no digit, so the end is compared too:
        // "3x" is refused, as is a number too large for the type.
        if (field.back() != ']' || digits.empty() || ec != std::errc() ||
            end != digits.data() + digits.size()) {
            error = quoted + ": an entry is written [N], N a whole number from 0";
            return nullptr;
        }
        index = value;
        field = field.substr(0, open);
    }
    engine::Object* controller = scene.Find("GameManager");
    const GameManager* gm = controller ? controller->GetComponent<GameManager>() : nullptr;
    if (!gm) {
        error = quoted + ": the scene has no GameManager";
        return nullptr;
    }
    FindField finder(field);
    gm->VisitFields(finder);
    if (!finder.found) {
        error = quoted + ": GameManager has no field " + std::string(field);
        return nullptr;
    }
    const engine::RefBase* ref = finder.single;
    if (finder.isList) {
        if (!index) {
            error = quoted + ": " + std::string(field) + " is a list: name an entry, e.g. " + quoted + "[0]";
            return nullptr;
        }
        if (*index >= finder.list.size()) {
            error = quoted + ": " + std::string(field) + " has " + std::to_string(finder.list.size()) +
                    " entries";
            return nullptr;
        }
        ref = finder.list[*index];
    } else if (index) {
        error = quoted + ": " + std::string(field) + " is not a list";
        return nullptr;
    }
    engine::Object* object = ref->GetObject();
    if (!object) {
        error = quoted + " refers to no object";
    }
    return object;
}

} // namespace parkhaven::app
