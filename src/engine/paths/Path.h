// A path: an object whose children, in order, are its waypoints. The follower moves along a
// smooth curve through them (a centripetal Catmull-Rom spline) at a constant speed along its
// length; the curve is built once per path and shared by every follower on it.
#pragma once

#include "engine/core/Prefetch.h"
#include "engine/scene/Component.h"

#include <algorithm>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace engine {

class Object;

// The curve through a path's waypoints, in world space, measured along its length.
class PathSpline {
public:
    explicit PathSpline(std::vector<glm::vec3> waypoints);

    std::size_t WaypointCount() const { return points.size(); }
    const glm::vec3& Waypoint(std::size_t index) const { return points[index]; }
    // Distance along the curve from the first waypoint to waypoint `index`.
    float WaypointDistance(std::size_t index) const { return waypointDistances[index]; }
    float Length() const { return waypointDistances.empty() ? 0.0f : waypointDistances.back(); }

    // The point at `distance` along the curve and the curve's direction there (not normalised).
    // `hint` is a sample index kept by the caller between calls: it makes nearby look-ups cheap.
    // Inline: every walker on a path calls it every frame.
    void Evaluate(float distance, std::size_t& hint, glm::vec3& position, glm::vec3& direction) const;

    // The curve is measured at points about this far apart, so that the speed along it holds
    // to within a fraction of a percent however sharply it bends.
    static constexpr float sampleSpacing = 0.25f;

    // Start loading what Evaluate() near `hint` reads: the samples there, and (once they have
    // arrived) their segment. The walks over thousands of followers call these a few ahead.
    [[gnu::always_inline]] void PrefetchSamples(std::size_t hint) const {
        if (hint < samples.size()) {
            engine::Prefetch(&samples[hint], 1);
        }
    }
    [[gnu::always_inline]] void PrefetchSegment(std::size_t hint) const {
        if (hint < samples.size()) {
            engine::Prefetch(&segments[samples[hint].segment], 1);
        }
    }

private:
    struct Segment { // p(t) = ((a t + b) t + c) t + d, t in 0..1
        glm::vec3 a, b, c, d;
    };
    struct Sample {
        float distance; // along the curve from its start
        float t;        // on `segment`
        std::uint32_t segment;
    };
    std::vector<glm::vec3> points;
    std::vector<float> waypointDistances;
    std::vector<Segment> segments;
    std::vector<Sample> samples; // each segment from t = 0 to t = 1
};

inline void PathSpline::Evaluate(float distance, std::size_t& hint, glm::vec3& position,
                                 glm::vec3& direction) const {
    if (segments.empty()) {
        position = points.empty() ? glm::vec3(0.0f) : points.front();
        direction = glm::vec3(0.0f);
        return;
    }
    const std::size_t last = samples.size() - 2; // the last sample that starts an interval
    distance = std::clamp(distance, 0.0f, Length());
    std::size_t k = std::min(hint, last);
    while (k > 0 && samples[k].distance > distance) {
        --k;
    }
    while (k < last && samples[k + 1].distance < distance) {
        ++k;
    }
    hint = k;
    const float from = samples[k].distance;
    const float span = samples[k + 1].distance - from;
    const float u = span > 0.0f ? (distance - from) / span : 0.0f;
    // Within one segment the two samples share it; across a join (no length) the first one counts.
    const Sample& a = samples[k];
    const Sample& b = samples[k + 1];
    const bool sameSegment = a.segment == b.segment;
    const Segment& s = segments[a.segment];
    const float t = sameSegment ? a.t + (b.t - a.t) * u : a.t;
    position = ((s.a * t + s.b) * t + s.c) * t + s.d;
    direction = (3.0f * s.a * t + 2.0f * s.b) * t + s.c;
}

class Path final : public ComponentOf<Path> {
public:
    // The path component of `object`, added when the object has none yet.
    static Path& Of(Object& object);

    // The curve through the waypoints as they stand now; rebuilt when a waypoint has moved or
    // the waypoints changed. Followers keep the curve they started on.
    std::shared_ptr<const PathSpline> Spline();

private:
    std::vector<glm::vec3> built; // the waypoints `spline` was made from
    std::shared_ptr<const PathSpline> spline;
};

} // namespace engine
