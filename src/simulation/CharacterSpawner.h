// Sends walk-in visitors into the park at an interval. Enabled by the traffic switch; until the
// arrivals are built it sends nobody.
#pragma once

#include "engine/scene/Behaviour.h"

namespace parkhaven {

class CharacterSpawner final : public engine::BehaviourOf<CharacterSpawner> {};

} // namespace parkhaven
