#pragma once
// A scene fixture with the solids the walkable mesh is built from: a shaped object that is a
// walkable surface or an obstacle.
#include "engine/scene/SceneTestSupport.h"

#include "engine/nav/NavSurface.h"
#include "engine/render/Shape.h"

#include <string>

namespace engine::test {

class NavFixture : public SceneFixture {
protected:
    Object* Solid(const std::string& name, glm::vec3 at, glm::vec3 size, NavSurfaceKind nav,
                  ShapeKind kind = ShapeKind::Box) {
        Object* o = Make(name);
        o->transform.position = at;
        o->transform.scale = size;
        o->AddComponent<Shape>(kind, glm::vec4(1.0f));
        o->AddComponent<NavSurface>(nav);
        return o;
    }
};

} // namespace engine::test
