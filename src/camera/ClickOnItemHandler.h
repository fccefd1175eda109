// A tappable park item: a press and release less than 3 pixels apart opens the item's panel,
// unless a panel is open or the close-up camera is on. A longer travel is a pan, not a tap.
#pragma once

#include "engine/scene/Behaviour.h"

#include <cstdint>
#include <glm/vec3.hpp>

namespace parkhaven {

class ClickOnItemHandler final : public engine::BehaviourOf<ClickOnItemHandler> {
public:
    std::int32_t no = 0;           // the item number
    glm::vec3 clickPosition{0.0f}; // the pointer, in screen pixels, when the finger went down

    static constexpr float tapDistance = 3.0f; // this far or more is a drag

    void OnPointerDown() override;
    void OnPointerUp() override;
};

} // namespace parkhaven
