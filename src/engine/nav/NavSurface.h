// Marks an object's solid as part of the walkable mesh: a surface to walk on (its faces that
// are flat enough), or an obstacle that cuts a hole in whatever lies beneath it. The solid is the
// object's Shape (a unit solid scaled by the object's transform), or a unit box without one.
// Objects without a NavSurface are left out: water, say, is simply not walkable.
//
// A surface that becomes active or inactive after the mesh was built (an island's boardwalk when
// the island is bought, a shop that opens) has the mesh's tiles under it rebuilt before the agents'
// next step; one that goes and comes back as it was before that step (a model switched off and on
// again) rebuilds nothing. A surface that moves is not followed: rebuild the mesh for that.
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
    // Whether the surface, on its object as it stands, is what the mesh was last built from.
    bool AsBuilt() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct NavGeometry;
    friend class Navigation;
    bool inMesh = false;
    glm::vec3 builtMin{0.0f};
    glm::vec3 builtMax{0.0f};
    // What the mesh was built from: a surface that comes back the same need not be built again.
    glm::mat4 builtWorld{1.0f};
    NavSurfaceKind builtKind = NavSurfaceKind::Walkable;
    int builtArea = 0;
    int builtShape = -1;
    Navigation* registry = nullptr;
    std::size_t slot = 0;
    // The changes this surface waits on (1 + the place in the list of changes, 0 for none), valid
    // while the list is the one of `round`: its coming (not in the mesh yet) or its going (the
    // mesh still has it as it was built).
    std::uint64_t round = 0;
    std::size_t arrival = 0;
    std::size_t departure = 0;
};

} // namespace engine
