// The fingers of a script: taps, drags and pinches played out over the frames of their time.
// Their touches join the frame's input after the front end's own (so a script also drives a
// window), and the first finger of a tap or a drag is the pointer, pressing and releasing what
// it lands on through the engine's pointer dispatch, as a finger would.
#pragma once

#include "engine/input/PointerDispatch.h"
#include "engine/input/TouchTracker.h"
#include "engine/time/Clock.h"

#include <glm/vec2.hpp>
#include <vector>

namespace engine {
class Engine;
class Object;
} // namespace engine

namespace parkhaven::app {

class ScriptFingers {
public:
    // The runner's fixed frame time, in which the fingers' steps are counted.
    static constexpr double defaultFrameSeconds = 1.0 / 50.0;
    explicit ScriptFingers(double frameSeconds) : frame(frameSeconds) {}

    // A press and release at `point` in one go: on `target` itself when given (whatever the
    // camera shows there), else on whatever is under the point.
    void Tap(engine::Engine& engine, glm::vec2 point, engine::Object* target = nullptr);
    // One finger from `from` to `to` over `seconds`: down now, moved in every frame of that
    // time, lifted after.
    void Drag(engine::Engine& engine, glm::vec2 from, glm::vec2 to, double seconds);
    // Two fingers on a level line through `centre`, their distance going from `from` to `to`.
    void Pinch(engine::Engine& engine, glm::vec2 centre, float from, float to, double seconds);

    // Before every frame: moves the fingers of the gesture under way and hands the frame's
    // touches to the engine.
    void BeforeFrame(engine::Engine& engine);
    bool Busy() const { return !moves.empty(); }

private:
    struct Move {
        int finger;
        glm::vec2 from, to;
        bool pointer; // this finger is the pointer
    };
    void Begin(engine::Engine& engine, std::vector<Move> gesture, double seconds);
    void Lift(engine::Engine& engine);
    glm::vec2 At(const Move& m, float t) const { return m.from + (m.to - m.from) * t; }

    double frame;
    engine::TouchTracker tracker;
    engine::PointerDispatch pointer;
    std::vector<Move> moves; // of the gesture under way
    int steps = 0;           // frames of movement it has
    int done = 0;            // of those, shown so far
    int nextFinger = 0;
};

} // namespace parkhaven::app
