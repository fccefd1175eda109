// Handles to scene objects and their components. A handle never dangles: once its object is
// destroyed it reads as empty.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Scene;
class Object;

// Identifies one object of one scene: a pool slot and the generation of that slot.
struct ObjectId {
    std::uint32_t index = UINT32_MAX;
    std::uint32_t generation = 0;
    friend bool operator==(const ObjectId&, const ObjectId&) = default;
};

class RefBase {
public:
    RefBase() = default;
    RefBase(Object* object);

    Object* GetObject() const;
    bool IsEmpty() const { return GetObject() == nullptr; }

    Scene* scene = nullptr;
    std::uint64_t sceneSerial = 0; // tells a later scene at the same address from this one
    ObjectId id;
};

// A handle to an object (T = Object) or to the first component of type T on an object.
template <typename T = Object>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(Object* object) : RefBase(object) {}
    template <typename C>
    requires(!std::is_same_v<C, Object> && requires(C * c) { c->GetObject(); }) Ref(C* component)
        : RefBase(component ? component->GetObject() : nullptr) {}

    T* Get() const;
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
};

// Lists the object references a component holds, so that a copy of a template can point the
// references that lead into the copied subtree at the copy's own objects.
class RefVisitor {
public:
    virtual ~RefVisitor() = default;
    virtual void Visit(RefBase& ref) = 0;

    template <typename T>
    void operator()(Ref<T>& ref) {
        Visit(ref);
    }
    template <typename T>
    void operator()(std::vector<Ref<T>>& refs) {
        for (auto& r : refs) {
            Visit(r);
        }
    }
    template <typename First, typename Second, typename... Rest>
    void operator()(First& first, Second& second, Rest&... rest) {
        (*this)(first);
        (*this)(second);
        ((*this)(rest), ...);
    }
};

} // namespace engine

// Object.h defines Ref<T>::Get, which needs the whole Object.
#include "engine/scene/Object.h"
