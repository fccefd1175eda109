// The first-run tutorial dialogs.
#pragma once

#include "engine/scene/Behaviour.h"

namespace parkhaven {

class Tutorials final : public engine::BehaviourOf<Tutorials> {
public:
    // Shows tutorial dialog `no`. The dialogs come with the tutorials; until then nothing shows.
    void ShowText(int no) { lastShown = no; }
    // Closes the open dialog.
    void OnClose() {}

    int lastShown = -1; // the last dialog asked for, -1 before any
};

} // namespace parkhaven
