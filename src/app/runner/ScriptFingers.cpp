#include "app/runner/ScriptFingers.h"

#include "engine/Engine.h"

#include <algorithm>
#include <cmath>

namespace parkhaven::app {

namespace {
glm::vec2 Screen(engine::Engine& engine) {
    return engine.GetInput().ScreenSize();
}
} // namespace

void ScriptFingers::Lift(engine::Engine& engine) {
    for (const Move& m : moves) {
        tracker.Up(m.finger, m.to);
        if (m.pointer && engine.ActiveScene()) {
            pointer.Up(*engine.ActiveScene(), m.to, Screen(engine));
        }
    }
    moves.clear();
}

void ScriptFingers::Tap(engine::Engine& engine, glm::vec2 point, engine::Object* target) {
    Lift(engine);
    const int finger = nextFinger++;
    tracker.Down(finger, point);
    tracker.Up(finger, point);
    engine::Scene* scene = engine.ActiveScene();
    if (!scene) {
        return;
    }
    if (target) {
        pointer.PressOn(*scene, *target, point, Screen(engine));
    } else {
        pointer.Down(*scene, point, Screen(engine));
    }
    pointer.Up(*scene, point, Screen(engine));
}

void ScriptFingers::Begin(engine::Engine& engine, std::vector<Move> gesture, double seconds) {
    Lift(engine);
    moves = std::move(gesture);
    // The first frame shows the fingers going down; each later one of the time moves them.
    const double frames = std::round(seconds / frame);
    steps = static_cast<int>(std::clamp(frames - 1.0, 1.0, 1e6));
    done = 0;
    for (Move& m : moves) {
        m.finger = nextFinger++;
        tracker.Down(m.finger, m.from);
        if (m.pointer && engine.ActiveScene()) {
            pointer.Down(*engine.ActiveScene(), m.from, Screen(engine));
        }
    }
}

void ScriptFingers::Drag(engine::Engine& engine, glm::vec2 from, glm::vec2 to, double seconds) {
    Begin(engine, {{0, from, to, true}}, seconds);
}

void ScriptFingers::Pinch(engine::Engine& engine, glm::vec2 centre, float from, float to, double seconds) {
    const glm::vec2 half0{from * 0.5f, 0.0f};
    const glm::vec2 half1{to * 0.5f, 0.0f};
    Begin(engine, {{0, centre - half0, centre - half1, false}, {0, centre + half0, centre + half1, false}},
          seconds);
}

void ScriptFingers::BeforeFrame(engine::Engine& engine) {
    // This frame shows what the last call set up; then the fingers take their next step (the
    // first frame of a gesture shows them going down, each later one a step of the way, and
    // the frame after the last step shows them lifted).
    std::vector<engine::Touch> touches = tracker.Frame();
    if (!moves.empty()) {
        if (done == steps) {
            Lift(engine);
        } else {
            ++done;
            const float t = static_cast<float>(done) / static_cast<float>(steps);
            for (const Move& m : moves) {
                tracker.Move(m.finger, At(m, t));
                if (m.pointer && engine.ActiveScene()) {
                    pointer.Move(*engine.ActiveScene(), At(m, t), Screen(engine));
                }
            }
        }
    }
    engine.GetInput().InjectTouches(std::move(touches));
}

} // namespace parkhaven::app
