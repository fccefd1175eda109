// The walkable mesh, built with Recast from the walkable surfaces and obstacles of a scene, and
// searched with Detour: the nearest walkable point, and the way between two points.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace engine {

class Scene;

struct NavMeshSettings {
    float cellSize = 0.4f;    // world units per cell, across (0.3: finer edges, three times the build)
    float cellHeight = 0.2f;  // world units per cell, up
    float agentRadius = 0.5f; // how far walkers keep from obstacles and edges
    float agentHeight = 2.0f; // the headroom a walker needs
    float agentClimb = 0.6f;  // the highest step a walker takes
    float maxSlope = 45.0f;   // degrees: steeper faces are not walkable
};

// Every area: the mask for SamplePosition and FindPath that accepts them all.
inline constexpr std::uint32_t allAreas = 0xffffffffu;

class NavMesh {
public:
    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Builds the mesh from the NavSurface objects of `scene` that are active in the hierarchy.
    // A scene without walkable surfaces leaves the mesh empty; a failure logs why and leaves it
    // empty too. Either way the version changes, so agents look for their place again.
    bool Build(const Scene& scene, const NavMeshSettings& settings = {});
    void Clear();

    bool IsBuilt() const;
    std::uint64_t Version() const { return version; }
    std::size_t PolygonCount() const;
    double LastBuildMilliseconds() const { return buildMilliseconds; }
    const NavMeshSettings& Settings() const { return settings; }

    // The walkable point nearest to `point` no farther than `maxDistance`, in one of the areas of
    // `areaMask` (bit a for area a). False when there is none.
    bool SamplePosition(glm::vec3 point, float maxDistance, std::uint32_t areaMask, glm::vec3& found) const;
    // The corners of the shortest walk from `from` to `to` (both snapped onto the mesh), start and
    // end included. When `to` cannot be reached, the walk ends at the reachable point nearest to
    // it. False when either end is off the mesh.
    bool FindPath(glm::vec3 from, glm::vec3 to, std::uint32_t areaMask,
                  std::vector<glm::vec3>& corners) const;

private:
    struct Detour;
    std::unique_ptr<Detour> detour;
    NavMeshSettings settings;
    std::uint64_t version = 0;
    double buildMilliseconds = 0.0;
};

} // namespace engine
