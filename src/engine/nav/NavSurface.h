// Marks an object's solid as part of the walkable mesh: a surface to walk on (its faces that
// are flat enough), or an obstacle that cuts a hole in whatever lies beneath it. The solid is the
// object's Shape (a unit solid scaled by the object's transform), or a unit box without one.
// Objects without a NavSurface are left out: water, say, is simply not walkable.
#pragma once

#include "engine/scene/Component.h"

namespace engine {

enum class NavSurfaceKind { Walkable, Obstacle };

class NavSurface final : public ComponentOf<NavSurface> {
public:
    NavSurface() = default;
    explicit NavSurface(NavSurfaceKind k, int areaIndex = 0) : kind(k), area(areaIndex) {}

    NavSurfaceKind kind = NavSurfaceKind::Walkable;
    int area = 0; // the walkable area 0..15 (0: ground); a mask bit 1 << area selects it
};

} // namespace engine
