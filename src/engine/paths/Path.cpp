/*
 * Builds a smooth curve through waypoints and measures it along its length. The PathSpline
 * constructor first turns each pair of neighbouring waypoints into a cubic, then walks the cubics
 * in order to fill the table of running distances that Evaluate searches. Path::Spline collects
 * the world positions of the owner's children that are not destroyed, and keeps the last curve
 * until those positions differ.
 */
#include "engine/paths/Path.h"

#include "engine/scene/Object.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Square root of the distance between two points, never quite zero: the knot spacing of a
// centripetal Catmull-Rom spline, which neither overshoots nor loops at uneven waypoints.
float Knot(const glm::vec3& from, const glm::vec3& to) {
    // The floor keeps the divisions by knots finite when two waypoints coincide.
    return std::max(std::sqrt(glm::length(to - from)), 1e-4f);
}

} // namespace

PathSpline::PathSpline(std::vector<glm::vec3> waypoints) : points(std::move(waypoints)) {
    const std::size_t n = points.size();
    if (n == 0) {
        return;
    }
    if (n == 1) {
        waypointDistances.push_back(0.0f);
        return;
    }
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const glm::vec3& p1 = points[i];
        const glm::vec3& p2 = points[i + 1];
        // Mirror the end points, so that the curve starts and ends heading along the path.
        const glm::vec3 p0 = i > 0 ? points[i - 1] : 2.0f * p1 - p2;
        const glm::vec3 p3 = i + 2 < n ? points[i + 2] : 2.0f * p2 - p1;
        const float t01 = Knot(p0, p1);
        const float t12 = Knot(p1, p2);
        const float t23 = Knot(p2, p3);
        const glm::vec3 m1 = (p2 - p1) + t12 * ((p1 - p0) / t01 - (p2 - p0) / (t01 + t12));
        const glm::vec3 m2 = (p2 - p1) + t12 * ((p3 - p2) / t23 - (p3 - p1) / (t12 + t23));
        // Cubic coefficients for the tangents m1 and m2: t = 0 gives p1, and at t = 1 the four add
        // up to p2, so neighbouring segments meet.
        segments.push_back({2.0f * (p1 - p2) + m1 + m2, 3.0f * (p2 - p1) - 2.0f * m1 - m2, m1, p1});
    }
    waypointDistances.push_back(0.0f);
    float total = 0.0f;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const Segment& s = segments[i];
        const float chord = glm::length(points[i + 1] - points[i]);
        // A chord of 10 gives 1.5 * 10 / 0.25 = 60 steps; the 1.5 leaves room for a curve longer
        // than its chord, and coincident waypoints still get 4.
        const std::size_t steps = std::clamp<std::size_t>(
            static_cast<std::size_t>(std::ceil(1.5f * chord / sampleSpacing)), 4, 4096);
        const auto segment = static_cast<std::uint32_t>(i);
        samples.push_back({total, 0.0f, segment});
        glm::vec3 last = s.d;
        for (std::size_t j = 1; j <= steps; ++j) {
            const float t = static_cast<float>(j) / static_cast<float>(steps);
            const glm::vec3 p = ((s.a * t + s.b) * t + s.c) * t + s.d;
            total += glm::length(p - last);
            last = p;
            samples.push_back({total, t, segment});
        }
        waypointDistances.push_back(total);
    }
}

Path& Path::Of(Object& object) {
    if (Path* own = object.GetComponent<Path>()) {
        return *own;
    }
    return *object.AddComponent<Path>();
}

std::shared_ptr<const PathSpline> Path::Spline() {
    const Object* owner = GetObject();
    std::vector<glm::vec3> now;
    if (owner) {
        now.reserve(owner->ChildCount());
        for (const Object* waypoint : owner->Children()) {
            if (!waypoint->IsDestroyed()) {
                now.push_back(waypoint->WorldPosition());
            }
        }
    }
    // The null test matters for a path without waypoints, where `now` equals the empty `built` on
    // the first call. Positions are compared exactly, so even a tiny move rebuilds the curve.
    if (!spline || now != built) {
        built = now;
        spline = std::make_shared<const PathSpline>(std::move(now));
    }
    return spline;
}

} // namespace engine
