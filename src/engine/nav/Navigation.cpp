#include "engine/nav/Navigation.h"

#include "engine/core/Prefetch.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSurface.h"
#include "engine/scene/Object.h"

#include <algorithm>

namespace engine {

bool Navigation::Rebuild(const Scene& scene) {
    for (NavSurface* s : surfaces) {
        if (s) {
            s->inMesh = false; // the build marks the ones it takes
        }
    }
    changes.clear();
    tileRebuilds = 0;
    return mesh.Build(scene, settings);
}

void Navigation::Add(NavAgent& agent) {
    agent.slot = agents.size();
    agents.push_back(&agent);
    ++live;
}

void Navigation::Remove(NavAgent& agent) {
    if (agent.slot < agents.size() && agents[agent.slot] == &agent) {
        agents[agent.slot] = nullptr;
        holes = true;
        --live;
    }
}

void Navigation::MarkChanged(glm::vec3 min, glm::vec3 max) {
    // A box apart for each: a shop at the entrance and an island far off that open together
    // rebuild their own tiles, not all those between them.
    changes.push_back({min, max});
}

void Navigation::AddSurface(NavSurface& surface) {
    surface.slot = surfaces.size();
    surfaces.push_back(&surface);
    ++liveSurfaces;
    if (!surface.inMesh) {
        glm::vec3 min(0.0f);
        glm::vec3 max(0.0f);
        const glm::mat4 world = surface.GetObject()->WorldMatrix();
        for (int c = 0; c < 8; ++c) {
            const glm::vec3 local((c & 1) ? 0.5f : -0.5f, (c & 2) ? 0.5f : -0.5f, (c & 4) ? 0.5f : -0.5f);
            const glm::vec3 w(world * glm::vec4(local, 1.0f));
            min = c == 0 ? w : glm::min(min, w);
            max = c == 0 ? w : glm::max(max, w);
        }
        MarkChanged(min, max);
    }
}

void Navigation::RemoveSurface(NavSurface& surface) {
    if (surface.slot < surfaces.size() && surfaces[surface.slot] == &surface) {
        surfaces[surface.slot] = nullptr;
        --liveSurfaces;
    }
    if (surface.inMesh) {
        surface.inMesh = false;
        MarkChanged(surface.builtMin, surface.builtMax);
    }
}

void Navigation::RebuildChanged() {
    if (changes.empty()) {
        return;
    }
    std::erase(surfaces, nullptr);
    for (std::size_t i = 0; i < surfaces.size(); ++i) {
        surfaces[i]->slot = i;
    }
    ++tileRebuilds;
    const std::vector<NavBounds> now = std::move(changes);
    changes.clear();
    mesh.RebuildTiles(surfaces, now);
}

void Navigation::Run(double dt) {
    RebuildChanged();
    const float step = static_cast<float>(dt);
    const std::size_t count = agents.size(); // enabled during the run: from the next one
    for (std::size_t i = 0; i < count; ++i) {
        // Load the agents a few steps ahead, and the objects they move half as far ahead.
        if (i + prefetchAhead < count) {
            Prefetch(agents[i + prefetchAhead], 3);
        }
        if (i + prefetchAhead / 2 < count) {
            if (const NavAgent* soon = agents[i + prefetchAhead / 2]) {
                if (const Object* object = soon->GetObject()) {
                    // Its transform, and its parent beside it.
                    Prefetch(&object->transform);
                }
            }
        }
        if (NavAgent* a = agents[i]) {
            a->Tick(step);
        }
    }
    if (holes) {
        holes = false;
        std::erase(agents, nullptr);
        for (std::size_t i = 0; i < agents.size(); ++i) {
            agents[i]->slot = i;
        }
    }
}

} // namespace engine
