#include "engine/nav/Navigation.h"

#include "engine/core/Prefetch.h"
#include "engine/nav/NavAgent.h"
#include "engine/scene/Object.h"

#include <algorithm>

namespace engine {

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

void Navigation::Run(double dt) {
    const float step = static_cast<float>(dt);
    const std::size_t count = agents.size(); // enabled during the run: from the next one
    for (std::size_t i = 0; i < count; ++i) {
        // Load the agents a few steps ahead, and the objects they move half as far ahead.
        if (i + prefetchAhead < count) {
            Prefetch(agents[i + prefetchAhead], 4);
        }
        if (i + prefetchAhead / 2 < count) {
            if (const NavAgent* soon = agents[i + prefetchAhead / 2]) {
                if (const Object* object = soon->GetObject()) {
                    Prefetch(&object->transform, 2); // and the parent after it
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
