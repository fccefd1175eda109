// The walkable mesh, built with Recast from the walkable surfaces and obstacles of a scene, and
// searched with Detour: the nearest walkable point, and the way between two points.
//
// The mesh is a grid of square tiles. Only tiles with something walkable in them are built (open
// water costs nothing), and when surfaces come or go later only the tiles under them are built
// again (RebuildTiles), so that opening an island does not rebuild the park.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace engine {

class NavSurface;
class Scene;
struct NavGeometry;

struct NavMeshSettings {
    float cellSize = 0.4f;    // world units per cell, across (0.3: finer edges, twice the build)
    float cellHeight = 0.2f;  // world units per cell, up
    float agentRadius = 0.8f; // how far walkers keep from obstacles and edges (whole cells)
    float agentHeight = 2.0f; // the headroom a walker needs
    float agentClimb = 0.6f;  // the highest step a walker takes
    float maxSlope = 45.0f;   // degrees: steeper faces are not walkable
    int tileCells = 96;       // cells along a tile's side (96 cells of 0.4: 38.4 units)
    int buildThreads = 4;     // tiles built at once (at most the machine's cores; 1: on the caller's)
};

// A box in the world: where something changed.
struct NavBounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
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
    // The same from a list of surfaces (each on an object active in the hierarchy).
    bool Build(const std::vector<NavSurface*>& surfaces, const NavMeshSettings& settings);
    // Builds again, from `surfaces`, the tiles that geometry within the boxes `changes` reaches
    // (keeping the settings). Without a mesh, or when a change reaches past the grid of tiles or
    // its heights, it builds the whole mesh from `surfaces` instead.
    bool RebuildTiles(const std::vector<NavSurface*>& surfaces, const std::vector<NavBounds>& changes);
    void Clear();

    bool IsBuilt() const;
    std::uint64_t Version() const { return version; }
    std::size_t PolygonCount() const;
    std::size_t TileCount() const;
    // Time of the last Build or RebuildTiles, and how many tiles it built.
    double LastBuildMilliseconds() const { return buildMilliseconds; }
    std::size_t LastBuiltTiles() const { return lastBuiltTiles; }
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
    struct Grid;
    bool BuildAll(NavGeometry& geometry, const char* source);
    bool BuildTiles(const NavGeometry& geometry, const std::vector<glm::ivec2>& tiles, bool replace);
    std::unique_ptr<Detour> detour;
    NavMeshSettings settings;
    std::uint64_t version = 0;
    double buildMilliseconds = 0.0;
    std::size_t lastBuiltTiles = 0;
};

} // namespace engine
