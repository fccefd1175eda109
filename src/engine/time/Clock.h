// Game time. Kept in whole microseconds so that timers fall due on exactly the frame they
// should, however many frames a run adds up.
#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

using Micros = std::int64_t;

inline Micros ToMicros(double seconds) {
    return static_cast<Micros>(std::llround(seconds * 1e6));
}
inline double ToSeconds(Micros micros) {
    return static_cast<double>(micros) / 1e6;
}

class Clock {
public:
    static constexpr Micros fixedStep = 20000; // one physics step: 0.02 s

    Micros Now() const { return now; }
    double Time() const { return ToSeconds(now); }
    double DeltaTime() const { return deltaSeconds; }
    double FixedDeltaTime() const { return ToSeconds(fixedStep); }
    std::uint64_t FrameCount() const { return frames; }

    // Starts a frame that is `dt` long.
    void Advance(Micros dt) {
        deltaSeconds = ToSeconds(dt); // read by every animator and walker each frame
        now += dt;
        ++frames;
    }

private:
    Micros now = 0;
    double deltaSeconds = 0.0; // the frame's length
    std::uint64_t frames = 0;
};

} // namespace engine
