#include "engine/nav/Navigation.h"

#include "engine/core/Prefetch.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSurface.h"
#include "engine/scene/Object.h"

namespace engine {

void Navigation::ForgetChanges() {
    changes.clear();
    liveChanges = 0;
    ++round; // every surface's marks refer to the list just emptied
}

bool Navigation::Rebuild(const Scene& scene) {
    for (NavSurface* s : surfaces.Members()) {
        s->inMesh = false; // the build marks the ones it takes
    }
    ForgetChanges();
    tileRebuilds = 0;
    return mesh.Build(scene, settings);
}

std::size_t Navigation::MarkChanged(glm::vec3 min, glm::vec3 max) {
    // A box apart for each: a shop at the entrance and an island far off that open together
    // rebuild their own tiles, not all those between them.
    changes.push_back({{min, max}});
    ++liveChanges;
    return changes.size();
}

void Navigation::TakeBack(std::size_t& mark) {
    if (mark > 0 && changes[mark - 1].live) {
        changes[mark - 1].live = false;
        --liveChanges;
    }
    mark = 0;
}

void Navigation::AddSurface(NavSurface& surface) {
    surfaces.Add(surface);
    if (!Pending(surface)) {
        surface.round = round;
        surface.arrival = 0;
        surface.departure = 0;
    }
    if (surface.departure > 0 && surface.AsBuilt()) {
        // Gone and back before the mesh was built again, as it was: the mesh still has it.
        TakeBack(surface.departure);
        surface.inMesh = true;
        return;
    }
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
        surface.arrival = MarkChanged(min, max);
    }
}

void Navigation::RemoveSurface(NavSurface& surface) {
    surfaces.Remove(surface);
    if (!Pending(surface)) {
        surface.round = round;
        surface.arrival = 0;
        surface.departure = 0;
    }
    if (surface.arrival > 0) {
        TakeBack(surface.arrival); // it came and went before the mesh was built with it
        return;
    }
    if (surface.inMesh) {
        surface.inMesh = false;
        surface.departure = MarkChanged(surface.builtMin, surface.builtMax);
    }
}

void Navigation::RebuildChanged() {
    if (changes.empty()) {
        return;
    }
    std::vector<NavBounds> now;
    for (const Change& c : changes) {
        if (c.live) {
            now.push_back(c.box);
        }
    }
    ForgetChanges();
    if (now.empty()) {
        return; // every surface that came or went is as the mesh has it
    }
    ++tileRebuilds;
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
