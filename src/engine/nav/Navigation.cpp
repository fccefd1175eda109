#include "engine/nav/Navigation.h"

#include "engine/core/Prefetch.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSurface.h"
#include "engine/scene/Object.h"

namespace engine {

bool Navigation::Rebuild(const Scene& scene) {
    for (NavSurface* s : surfaces.Members()) {
        s->inMesh = false; // the build marks the ones it takes
    }
    changes.clear();
    tileRebuilds = 0;
    return mesh.Build(scene, settings);
}

void Navigation::MarkChanged(glm::vec3 min, glm::vec3 max) {
    // A box apart for each: a shop at the entrance and an island far off that open together
    // rebuild their own tiles, not all those between them.
    changes.push_back({min, max});
}

void Navigation::AddSurface(NavSurface& surface) {
    surfaces.Add(surface);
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
    surfaces.Remove(surface);
    if (surface.inMesh) {
        surface.inMesh = false;
        MarkChanged(surface.builtMin, surface.builtMax);
    }
}

void Navigation::RebuildChanged() {
    if (changes.empty()) {
        return;
    }
    ++tileRebuilds;
    const std::vector<NavBounds> now = std::move(changes);
    changes.clear();
    mesh.RebuildTiles(surfaces.Members(), now);
}

void Navigation::Run(double dt) {
    RebuildChanged();
    const float step = static_cast<float>(dt);
    agents.Walk([this, step](std::size_t i) {
        // Load the agents a few steps ahead, and the objects they move half as far ahead.
        Prefetch(agents.Peek(i + prefetchAhead), 3);
        if (const NavAgent* soon = agents.Peek(i + prefetchAhead / 2)) {
            if (const Object* object = soon->GetObject()) {
                Prefetch(&object->transform); // and its parent, beside it
            }
        }
        if (NavAgent* a = agents.Peek(i)) {
            a->Tick(step);
        }
    });
}

} // namespace engine
