#include "engine/nav/Navigation.h"

#include "engine/nav/NavAgent.h"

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
