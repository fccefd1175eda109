// The engine's walkable mesh and its agents: the mesh is built from a scene's walkable surfaces
// when the scene loads (and again on request), the tiles under surfaces that come or go later are
// built again before the agents' next step, and the enabled agents walk once a frame, in the
// order they were enabled.
#pragma once

#include "engine/core/SlotList.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSurface.h"

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

class Scene;

class Navigation {
public:
    NavMesh& Mesh() { return mesh; }
    const NavMesh& Mesh() const { return mesh; }
    NavMeshSettings settings;

    // Builds the whole mesh from `scene` (agents find their place on the new mesh in their next
    // step); changes waiting for a tile rebuild are part of it.
    bool Rebuild(const Scene& scene);

    void Add(NavAgent& agent) { agents.Add(agent); }
    void Remove(NavAgent& agent) { agents.Remove(agent); }
    std::size_t AgentCount() const { return agents.Count(); }

    // The enabled surfaces (NavSurface calls these as it is enabled and disabled). One that is
    // not in the mesh as it comes, or is in it as it goes, marks its place as changed; one that
    // comes back as the mesh has it, or goes again before it was built, takes its mark back.
    void AddSurface(NavSurface& surface);
    void RemoveSurface(NavSurface& surface);
    std::size_t SurfaceCount() const { return surfaces.Count(); }
    bool HasChanges() const { return liveChanges > 0; }
    // Builds the tiles under the changed places again, from the enabled surfaces; Run does this
    // before it moves the agents (nothing when every surface that came or went is as the mesh has
    // it). How many such rebuilds there were since the last whole build.
    void RebuildChanged();
    std::size_t TileRebuilds() const { return tileRebuilds; }

    // Moves every agent that was enabled when the call began by `dt` seconds.
    void Run(double dt);

private:
    struct Change {
        NavBounds box;
        bool live = true; // false once the surface that marked it took it back
    };
    // Marks a change and returns its mark for the surface (1 + its place).
    std::size_t MarkChanged(glm::vec3 min, glm::vec3 max);
    void TakeBack(std::size_t& mark);
    bool Pending(const NavSurface& surface) const { return surface.round == round; }
    void ForgetChanges();

    NavMesh mesh;
    SlotList<NavAgent, &NavAgent::slot> agents;
    SlotList<NavSurface, &NavSurface::slot> surfaces;
    std::vector<Change> changes; // the places where surfaces came or went, one box each
    std::size_t liveChanges = 0;
    std::uint64_t round = 1; // which list of changes the surfaces' marks refer to
    std::size_t tileRebuilds = 0;
};

} // namespace engine
