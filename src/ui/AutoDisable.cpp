#include "ui/AutoDisable.h"

#include "engine/scene/Object.h"

namespace parkhaven {

void AutoDisable::OnEnable() {
    CancelInvoke("Wait");
    Invoke("Wait", time, [this] { Wait(); });
}

void AutoDisable::OnDisable() {
    // Hidden early: the next showing gets its full time again.
    CancelInvoke("Wait");
}

void AutoDisable::Wait() {
    GetObject()->SetActive(false);
}

} // namespace parkhaven
