// Marks an object's solid as part of the walkable mesh: a surface to walk on (its faces that
// are flat enough), or an obstacle that cuts a hole in whatever lies beneath it. The solid is the
// object's Shape (a unit solid scaled by the object's transform), or a unit box without one.
// Objects without a NavSurface are left out: water, say, is simply not walkable.
//
// A surface that becomes active or inactive after the mesh was built (an island's boardwalk when
// the island is bought, a shop that opens) has the mesh's tiles under it rebuilt before the agents'
// next step. A surface that moves is not followed: rebuild the mesh for that.
#pragma once

#include "engine/scene/Behaviour.h"

#include <cstdint>
#include <glm/glm.hpp>

namespace engine {

class Navigation;
struct NavGeometry;

enum class NavSurfaceKind { Walkable, Obstacle };

class NavSurface final : public BehaviourOf<NavSurface> {
public:
    NavSurface() = default;
    explicit NavSurface(NavSurfaceKind k, int areaIndex = 0) : kind(k), area(areaIndex) {}
    // A copy is in no mesh until it is enabled.
    NavSurface(const NavSurface& other)
        : BehaviourOf<NavSurface>(other), kind(other.kind), area(other.area) {}

    NavSurfaceKind kind = NavSurfaceKind::Walkable;
    int area = 0; // the walkable area 0..15 (0: ground); a mask bit 1 << area selects it

    // Whether the mesh as it stands was built with this surface, and the world bounds it had then.
    bool InMesh() const { return inMesh; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct NavGeometry;
    friend class Navigation;
    bool inMesh = false;
    glm::vec3 builtMin{0.0f};
    glm::vec3 builtMax{0.0f};
    Navigation* registry = nullptr;
    std::size_t slot = 0;
};

} // namespace engine
