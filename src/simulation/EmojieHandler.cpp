/*
 * Reveals child objects one by one on a repeating timer, then hands over to a timed sequence that
 * hides them and starts the timer again. The two take turns: NextThing cancels the timer before it
 * starts Wait, and Wait calls Cycle as its last step.
 */
#include "simulation/EmojieHandler.h"

#include "engine/scene/Object.h"
#include "engine/time/Sequence.h"

namespace parkhaven {

void EmojieHandler::Start() {
    x = 0;
    Cycle();
}

void EmojieHandler::OnEnable() {
    if (Started() && !holding && !IsInvoking("NextThing")) {
        HideAll();
        x = 0;
        Cycle();
    }
}

void EmojieHandler::OnDisable() {
    holding = false;
}

void EmojieHandler::HideAll() {
    engine::Object* group = GetObject();
    for (std::size_t i = 0; i < group->ChildCount(); ++i) {
        group->Child(i)->SetActive(false);
    }
}

void EmojieHandler::Cycle() {
    InvokeRepeating("NextThing", 0.0, time, [this] { NextThing(); });
}

void EmojieHandler::NextThing() {
    engine::Object* group = GetObject();
    // The hold starts on the tick after the last icon: 3 children at 0.2 seconds show at 0, 0.2
    // and 0.4, and the hold begins at 0.6.
    if (x < 0 || static_cast<std::size_t>(x) >= group->ChildCount()) {
        CancelInvoke("NextThing");
        StartSequence(Wait());
        return;
    }
    group->Child(static_cast<std::size_t>(x))->SetActive(true);
    ++x;
}

engine::Sequence EmojieHandler::Wait() {
    holding = true;
    co_await engine::Wait(holdSeconds);
    holding = false;
    x = 0;
    HideAll();
    Cycle();
}

} // namespace parkhaven
