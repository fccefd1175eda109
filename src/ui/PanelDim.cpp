/*
 * Switches the dim layer on or off, skipping a missing or destroyed one.
 */
#include "ui/PanelDim.h"

#include "engine/scene/Object.h"

namespace parkhaven {

void PanelDim::Show(bool shown) {
    if (engine::Object* layer = dim.Get(); layer && !layer->IsDestroyed()) {
        layer->SetActive(shown);
    }
}

} // namespace parkhaven
