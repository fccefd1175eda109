// Types its label's text out: each time its object is shown, the label starts empty and the
// text it held appears over 2 seconds, rich-text tags kept whole.
#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <string>

namespace engine {
class Text;
} // namespace engine

namespace parkhaven {

class TypingHandler final : public engine::BehaviourOf<TypingHandler> {
public:
    std::string str;                // the label's full text, taken when the object is shown
    engine::Ref<engine::Text> text; // the label on this object

    static constexpr double typingSeconds = 2.0;

    void OnEnable() override;
    void OnDisable() override;
    void VisitRefs(engine::RefVisitor& v) override { v(text); }

private:
    std::uint64_t tween = 0;
};

} // namespace parkhaven
