// The dim layer behind a modal panel: shown with the panel and hidden with it. The layer covers
// the whole screen under the panel and takes the presses there, so that nothing behind it (the
// heads-up display, a tutorial's dialog, the park's items) can be pressed while the panel is open.
// A press on the dim itself does nothing.
#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace parkhaven {

class PanelDim final : public engine::BehaviourOf<PanelDim> {
public:
    engine::Ref<engine::Object> dim; // the layer drawn just below this behaviour's panel

    void OnEnable() override { Show(true); }
    void OnDisable() override { Show(false); }

    void VisitRefs(engine::RefVisitor& v) override { v(dim); }

private:
    void Show(bool shown);
};

} // namespace parkhaven
