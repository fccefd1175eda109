// The engine's walkable mesh and its agents: the mesh is built from a scene's walkable surfaces
// when the scene loads (and again on request), and the enabled agents walk once a frame, in the
// order they were enabled.
#pragma once

#include "engine/nav/NavMesh.h"

#include <cstddef>
#include <vector>

namespace engine {

class NavAgent;
class Scene;

class Navigation {
public:
    NavMesh& Mesh() { return mesh; }
    const NavMesh& Mesh() const { return mesh; }
    NavMeshSettings settings;

    // Builds the mesh from `scene` (agents find their place on the new mesh in their next step).
    bool Rebuild(const Scene& scene) { return mesh.Build(scene, settings); }

    void Add(NavAgent& agent);
    void Remove(NavAgent& agent);
    std::size_t AgentCount() const { return live; }
    // Moves every agent that was enabled when the call began by `dt` seconds.
    void Run(double dt);

private:
    NavMesh mesh;
    std::vector<NavAgent*> agents; // null where one left during a run
    std::size_t live = 0;
    bool holes = false;
};

} // namespace engine
