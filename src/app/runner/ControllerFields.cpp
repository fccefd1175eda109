/*
 * Turns a script address such as "GameManager.buyIsland[3]" into the object that controller field
 * refers to, or into an error text. The address is split into field and entry, a visitor looks the
 * name up among the fields GameManager reports, and the address form is checked against the kind
 * found. The check before a scene runs and the lookup in a live scene share these steps, so both
 * refuse a malformed address with the same words.
 */
#include "app/runner/ControllerFields.h"

#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Scene.h"
#include "game/GameManager.h"

#include <charconv>
#include <optional>

namespace parkhaven::app {

namespace {

// Catches the field called `name` while VisitFields hands over the controller's fields. It keeps
// pointers to the visited references and a view of the address, so both must outlive it.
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

namespace {
// "buyIsland[3]" as its field and entry; false with `error` when the entry is not written [N].
bool SplitAddress(std::string_view address, std::string_view& field, std::optional<std::size_t>& index,
                  std::string& error) {
    // The prefix is cut off unchecked: an address shorter than it makes substr throw
    // std::out_of_range.
    field = address.substr(controllerPrefix.size());
    index.reset();
    if (const auto open = field.find('['); open != std::string_view::npos) {
        // For "buyIsland[3]" `open` is 9 and the size 12, so one character is taken. For
        // "buyIsland[" the count wraps round to a huge value and substr yields an empty text,
        // which the test below refuses.
        const std::string_view digits = field.substr(open + 1, field.size() - open - 2);
        std::size_t value = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // from_chars stops at the first character that is no digit, so "[3x]" is caught by `end`,
        // while "[-1]" and a number too large for size_t are caught by `ec`.
        if (field.back() != ']' || digits.empty() || ec != std::errc() ||
            end != digits.data() + digits.size()) {
            error = std::string(address) + ": an entry is written [N], N a whole number from 0";
            return false;
        }
        index = value;
        field = field.substr(0, open);
    }
    return true;
}

// Whether `finder` found the field and the address names it the way its kind asks (an entry of a
// list, none of a single reference); `error` says what is wrong otherwise.
bool FitsTheField(std::string_view address, std::string_view field, const std::optional<std::size_t>& index,
                  const FindField& finder, std::string& error) {
    const std::string quoted = std::string(address);
    if (!finder.found) {
        error = quoted + ": GameManager has no field " + std::string(field);
        return false;
    }
    if (finder.isList && !index) {
        error = quoted + ": " + std::string(field) + " is a list: name an entry, e.g. " + quoted + "[0]";
        return false;
    }
    if (!finder.isList && index) {
        error = quoted + ": " + std::string(field) + " is not a list";
        return false;
    }
    return true;
}
} // namespace

bool IsControllerField(std::string_view address) {
    return address.starts_with(controllerPrefix);
}

bool CheckControllerField(std::string_view address, std::string& error) {
    std::string_view field;
    std::optional<std::size_t> index;
    if (!SplitAddress(address, field, index, error)) {
        return false;
    }
    // The fields are the controller's own, the same in every scene; only what they refer to (and
    // how many entries a list has) comes with the scene.
    static const GameManager fields;
    FindField finder(field);
    fields.VisitFields(finder);
    // The entry number is not held against a list's length here; FindControllerField does that
    // with the scene's own list.
    return FitsTheField(address, field, index, finder, error);
}

engine::Object* FindControllerField(const engine::Scene& scene, std::string_view address,
                                    std::string& error) {
    const std::string quoted = std::string(address);
    std::string_view field;
    std::optional<std::size_t> index;
    if (!SplitAddress(address, field, index, error)) {
        return nullptr;
    }
    engine::Object* controller = scene.Find("GameManager");
    const GameManager* gm = controller ? controller->GetComponent<GameManager>() : nullptr;
    if (!gm) {
        error = quoted + ": the scene has no GameManager";
        return nullptr;
    }
    FindField finder(field);
    gm->VisitFields(finder);
    if (!FitsTheField(address, field, index, finder, error)) {
        return nullptr;
    }
    const engine::RefBase* ref = finder.single;
    if (finder.isList) {
        // FitsTheField has made sure that a list comes with an index, so it can be dereferenced. A
        // list of 4 entries takes 0 to 3.
        if (*index >= finder.list.size()) {
            error = quoted + ": " + std::string(field) + " has " + std::to_string(finder.list.size()) +
                    " entries";
            return nullptr;
        }
        ref = finder.list[*index];
    }
    engine::Object* object = ref->GetObject();
    if (!object) {
        error = quoted + " refers to no object";
    }
    return object;
}

} // namespace parkhaven::app
