// A scene object: a name, a tag, an active flag, a parent with ordered children, a transform
// and the components that make it up.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/InSceneHeap.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

class Scene;
class Behaviour;

// Aligned to a cache line, which then holds the transform and the parent that every move reads.
// Final: its destructor is not virtual, and the scene heap frees the size of the type deleted.
// A final component type made with ComponentOf<itself>: told apart by its KindKey.
template <typename T>
concept KeyedKind = std::is_final_v<T> && requires {
    typename T::Kind;
} && std::is_same_v<typename T::Kind, T>;

class alignas(64) Object final : public InSceneHeap {
public:
    Object(Scene& scene, ObjectId id, std::string name);
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object();

    Scene& GetScene() const { return *scene; }
    ObjectId Id() const { return id; }

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    const std::string& Tag() const { return tag; }
    void SetTag(std::string value) { tag = std::move(value); }
    bool CompareTag(std::string_view value) const { return tag == value; }

    // The object's own flag, and whether it and all its parents are active.
    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const;
    // Enables and disables the behaviours below as the change makes them active or not.
    void SetActive(bool active);

    // True from Destroy() on; the scene frees the object at the end of the frame.
    bool IsDestroyed() const { return destroyed; }

    Object* Parent() const { return parent; }
    // Moves the object under `newParent` (nullptr: to the scene root), as its last child, keeping
    // its local transform (so its place in the world follows the new parent).
    void SetParent(Object* newParent);
    std::size_t ChildCount() const { return children.size(); }
    Object* Child(std::size_t index) const { return index < children.size() ? children[index] : nullptr; }
    const std::vector<Object*>& Children() const { return children; }
    std::size_t SiblingIndex() const;
    // Moves the object after its siblings, so that it draws over them.
    void SetAsLastSibling();
    // The first of `objects` named `part`; "Name#k" names the k-th of several that share a name,
    // as state dumps write them.
    static Object* FindAmong(const std::vector<Object*>& objects, std::string_view part);
    // A descendant by a path of names separated by '/', e.g. "Panel/Buy".
    Object* Find(std::string_view path) const;
    // The path of names from the scene root, e.g. "Canvas/HUD/Coins".
    std::string Path() const;

    Transform transform;

private:
    Object* parent = nullptr; // beside the transform (see above)

public:
    glm::mat4 WorldMatrix() const;
    glm::vec3 WorldPosition() const { return parent ? WorldPositionUnderParent() : transform.position; }
    glm::quat WorldRotation() const;
    // Walkers are mostly roots and move every frame: the root case costs no call.
    void SetWorldPosition(const glm::vec3& world) {
        if (parent) {
            SetWorldPositionUnderParent(world);
        } else {
            transform.position = world;
        }
    }
    void SetWorldRotation(const glm::quat& world);

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    // `c` as a T, or nullptr. A final type needs no walk of the class tree: the exact type
    // decides (the coin display looks up its labels on every income).
    template <typename T>
    static T* As(Component* c) {
        if constexpr (KeyedKind<T>) {
            // Another type's key tells it is not a T at once; the same key is confirmed by the
            // type itself (the same type_info: no names compared then).
            return c->KindKey() == &T::kindKey && typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
        } else if constexpr (std::is_final_v<T>) {
            return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
        } else {
            return dynamic_cast<T*>(c);
        }
    }
    // The first component of type T, or nullptr.
    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components) {
            if (auto* typed = As<T>(c.get())) {
                return typed;
            }
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components) {
            if (auto* typed = As<T>(c.get())) {
                found.push_back(typed);
            }
        }
        return found;
    }
    // The first component of type T on this object or any descendant, depth first.
    template <typename T>
    T* GetComponentInChildren() const {
        if (T* own = GetComponent<T>()) {
            return own;
        }
        for (Object* child : children) {
            if (T* found = child->GetComponentInChildren<T>()) {
                return found;
            }
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

private:
    friend class Scene;
    void Attach(std::unique_ptr<Component> component);
    glm::vec3 WorldPositionUnderParent() const;
    void SetWorldPositionUnderParent(const glm::vec3& world);

    Scene* scene;
    ObjectId id;
    std::string name;
    std::string tag = "Untagged";
    bool activeSelf = true;
    bool destroyed = false;
    bool leaving = false; // its OnDestroy handlers have been called; freed at the end of this frame
    std::vector<Object*> children;
    std::vector<std::unique_ptr<Component>> components;
};

template <typename T>
T* Ref<T>::Get() const {
    Object* object = GetObject();
    if constexpr (std::is_same_v<T, Object>) {
        return object;
    } else {
        return object ? object->template GetComponent<T>() : nullptr;
    }
}

} // namespace engine
