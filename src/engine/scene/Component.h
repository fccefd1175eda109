// Components: the parts an object is made of (widgets, sources, colliders, shapes) and the base
// of behaviours.
#pragma once

#include "engine/scene/InSceneHeap.h"

#include <memory>

namespace engine {

class Behaviour;
class Object;
class RefVisitor;

class Component : public InSceneHeap {
public:
    virtual ~Component() = default;

    Object* GetObject() const { return attachedTo; }

    // A copy of this component for a copied template; the scene attaches it to the copy's object.
    virtual std::unique_ptr<Component> Clone() const = 0;
    // Lists every object reference this component holds (see RefVisitor).
    virtual void VisitRefs(RefVisitor&) {}
    // This component as a behaviour, or nullptr: what a dynamic_cast tells, for the scene's walks
    // over components (enabling a subtree, destroying one), without its cost.
    virtual Behaviour* AsBehaviour() { return nullptr; }
    // One address for each component type made with ComponentOf (nullptr for others): telling a
    // type apart by it takes no comparison of type names, which a look-up by type does for every
    // component that is not the one looked for.
    virtual const void* KindKey() const { return nullptr; }

protected:
    Component() = default;
    Component(const Component&) = default;
    Component& operator=(const Component&) = default;

private:
    friend class Object;
    friend class Scene;
    // The object this is a part of, under a name that the components' own locals (`object`,
    // `owner`) do not hide.
    Object* attachedTo = nullptr;
};

// Gives a component type its Clone() by copy construction: `class Text : public ComponentOf<Text>`.
template <typename Derived, typename Base = Component>
class ComponentOf : public Base {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    const void* KindKey() const override { return &kindKey; }
    static constexpr char kindKey = 0; // its address is the type's KindKey
    using Kind = Derived;

protected:
    using Base::Base;
};

} // namespace engine
