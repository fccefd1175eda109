// A walkable surface or obstacle joins the engine's list of them while it is enabled; one that
// comes or goes after the mesh was built marks the mesh's tiles under it for a rebuild.
#include "engine/nav/NavSurface.h"

#include "engine/nav/Navigation.h"
#include "engine/render/Shape.h"
#include "engine/scene/Object.h"

namespace engine {

void NavSurface::OnEnable() {
    if (!registry) {
        registry = &GetNavigation();
        registry->AddSurface(*this);
    }
}

bool NavSurface::AsBuilt() const {
    const Object* object = GetObject();
    const Shape* shape = object->GetComponent<Shape>();
    return kind == builtKind && area == builtArea &&
           (shape ? static_cast<int>(shape->kind) : -1) == builtShape && object->WorldMatrix() == builtWorld;
}

void NavSurface::OnDisable() {
    if (registry) {
        registry->RemoveSurface(*this);
        registry = nullptr;
    }
}

} // namespace engine
