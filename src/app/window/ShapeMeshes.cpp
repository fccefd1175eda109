#include "app/window/ShapeMeshes.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <numbers>

namespace parkhaven {

namespace {

constexpr float pi = std::numbers::pi_v<float>;

// Sides round the round solids, and rings of a sphere's and a capsule's half dome, by level.
constexpr int sidesByLevel[detailLevels] = {24, 12, 6};
constexpr int sphereStepsByLevel[detailLevels] = {14, 8, 4}; // even: a ring at the equator
constexpr int domeStepsByLevel[detailLevels] = {6, 3, 2};

using gl::MeshData;

// The normal may have any length except zero, as it is normalized here. The returned index is what
// Triangle and Quad take.
std::uint16_t Add(MeshData& mesh, glm::vec3 position, glm::vec3 normal) {
    mesh.vertices.push_back({position, glm::normalize(normal)});
    return static_cast<std::uint16_t>(mesh.vertices.size() - 1);
}

void Triangle(MeshData& mesh, std::uint16_t a, std::uint16_t b, std::uint16_t c) {
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// A quad a-b-c-d given counter-clockwise from outside.
void Quad(MeshData& mesh, std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
    Triangle(mesh, a, b, c);
    Triangle(mesh, a, c, d);
}

// The minus sign makes growing angles run counter-clockwise seen from above: a quarter turn leads
// from +x to -z. The winding in Cap and Revolve depends on it.
glm::vec3 Around(float angle, float radius, float y) {
    return {radius * std::cos(angle), y, -radius * std::sin(angle)};
}

MeshData Box() {
    MeshData mesh;
    // Each face gets four corners of its own, 24 in all, because a shared corner could hold only
    // one normal and the edges would look rounded.
    const glm::vec3 normals[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& n : normals) {
        // Two axes across the face, chosen so that u x v = n.
        const glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(-n.z, 0, n.x);
        // For the top face n = (0, 1, 0) and u = (1, 0, 0), which gives v = (0, 0, -1), and u x v
        // is n again. Corners taken in the order -u-v, +u-v, +u+v, -u+v therefore run
        // counter-clockwise from outside.
        const glm::vec3 v = glm::cross(n, u);
        const glm::vec3 c = n * 0.5f;
        const std::uint16_t a = Add(mesh, c - u * 0.5f - v * 0.5f, n);
        const std::uint16_t b = Add(mesh, c + u * 0.5f - v * 0.5f, n);
        const std::uint16_t d = Add(mesh, c + u * 0.5f + v * 0.5f, n);
        const std::uint16_t e = Add(mesh, c - u * 0.5f + v * 0.5f, n);
        Quad(mesh, a, b, d, e);
    }
    return mesh;
}

MeshData Plane() {
    MeshData mesh;
    const glm::vec3 up{0, 1, 0};
    const std::uint16_t a = Add(mesh, {-0.5f, 0, 0.5f}, up);
    const std::uint16_t b = Add(mesh, {0.5f, 0, 0.5f}, up);
    const std::uint16_t c = Add(mesh, {0.5f, 0, -0.5f}, up);
    const std::uint16_t d = Add(mesh, {-0.5f, 0, -0.5f}, up);
    Quad(mesh, a, b, c, d);
    return mesh;
}

// A flat disc at height y facing up (or down), of `segments` sides.
void Cap(MeshData& mesh, float y, bool up, int segments) {
    const glm::vec3 n{0, up ? 1.0f : -1.0f, 0};
    const std::uint16_t centre = Add(mesh, {0, y, 0}, n);
    const std::uint16_t first = static_cast<std::uint16_t>(mesh.vertices.size());
    for (int i = 0; i < segments; ++i) {
        Add(mesh, Around(2 * pi * static_cast<float>(i) / segments, 0.5f, y), n);
    }
    for (int i = 0; i < segments; ++i) {
        const auto a = static_cast<std::uint16_t>(first + i);
        const auto b = static_cast<std::uint16_t>(first + (i + 1) % segments);
        if (up) {
            Triangle(mesh, centre, a, b);
        } else {
            Triangle(mesh, centre, b, a);
        }
    }
}

// Rings of vertices given by (radius, y, normal's radial part, normal's y) from bottom to top,
// joined into a surface of revolution.
struct Ring {
    float radius, y, normalRadial, normalY;
};

void Revolve(MeshData& mesh, const std::vector<Ring>& rings, int segments) {
    const auto base = static_cast<std::uint16_t>(mesh.vertices.size());
    for (const Ring& ring : rings) {
        for (int i = 0; i <= segments; ++i) {
            const float angle = 2 * pi * static_cast<float>(i) / segments;
            const glm::vec3 n = Around(angle, ring.normalRadial, ring.normalY);
            Add(mesh, Around(angle, ring.radius, ring.y),
                glm::length(n) > 0 ? n : glm::vec3(0, ring.normalY, 0));
        }
    }
    const int stride = segments + 1;
    for (std::size_t r = 0; r + 1 < rings.size(); ++r) {
        for (int i = 0; i < segments; ++i) {
            const auto a = static_cast<std::uint16_t>(base + r * stride + i);
            const auto b = static_cast<std::uint16_t>(a + 1);
            const auto c = static_cast<std::uint16_t>(b + stride);
            const auto d = static_cast<std::uint16_t>(a + stride);
            Quad(mesh, a, b, c, d);
        }
    }
}

MeshData Cylinder(int segments) {
    MeshData mesh;
    Revolve(mesh, {{0.5f, -0.5f, 1, 0}, {0.5f, 0.5f, 1, 0}}, segments);
    Cap(mesh, 0.5f, true, segments);
    Cap(mesh, -0.5f, false, segments);
    return mesh;
}

MeshData Cone(int segments) {
    MeshData mesh;
    // The side's normal leans up by the slope: radius 0.5 over height 1.
    const glm::vec2 n = glm::normalize(glm::vec2(1.0f, 0.5f));
    Revolve(mesh, {{0.5f, -0.5f, n.x, n.y}, {0.0f, 0.5f, n.x, n.y}}, segments);
    Cap(mesh, -0.5f, false, segments);
    return mesh;
}

// An ellipsoid band: the sphere's rings from latitude `from` to `to`, radius a across and b up,
// centred at height `centre`.
void Dome(std::vector<Ring>& rings, float from, float to, int steps, float a, float b, float centre) {
    for (int i = 0; i <= steps; ++i) {
        const float lat = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
        const float c = std::cos(lat);
        const float s = std::sin(lat);
        // The normal divides by the radii where the position multiplies by them, as an ellipsoid
        // needs. At 45 degrees with a = 0.5 and b = 0.25 it is about (1.41, 2.83), leaning towards
        // the flatter axis.
        rings.push_back({a * c, centre + b * s, c / a, s / b});
    }
}

MeshData Sphere(int segments, int steps) {
    MeshData mesh;
    std::vector<Ring> rings;
    Dome(rings, -pi / 2, pi / 2, steps, 0.5f, 0.5f, 0.0f);
    Revolve(mesh, rings, segments);
    return mesh;
}

MeshData Capsule(int segments, int steps) {
    MeshData mesh;
    std::vector<Ring> rings;
    Dome(rings, -pi / 2, 0, steps, 0.5f, 0.25f, -0.25f);
    Dome(rings, 0, pi / 2, steps, 0.5f, 0.25f, 0.25f);
    Revolve(mesh, rings, segments);
    return mesh;
}

} // namespace

bool HasDetailLevels(engine::ShapeKind kind) {
    return kind != engine::ShapeKind::Box && kind != engine::ShapeKind::Plane;
}

int DetailLevelFor(float pixels) {
    // A polygon of n sides round a circle of radius r strays r (1 - cos(pi / n)) from it: under a
    // pixel for 24 sides up to 116 pixels across, 12 sides up to 58, 6 sides up to 15.
    return pixels > 58.0f ? 0 : pixels > 15.0f ? 1 : 2;
}

gl::MeshData BuildShapeMesh(engine::ShapeKind kind, int level) {
    const auto at = static_cast<std::size_t>(std::clamp(level, 0, detailLevels - 1));
    const int sides = sidesByLevel[at];
    switch (kind) {
    case engine::ShapeKind::Box:
        return Box();
    case engine::ShapeKind::Cylinder:
        return Cylinder(sides);
    case engine::ShapeKind::Sphere:
        return Sphere(sides, sphereStepsByLevel[at]);
    case engine::ShapeKind::Cone:
        return Cone(sides);
    case engine::ShapeKind::Capsule:
        return Capsule(sides, domeStepsByLevel[at]);
    case engine::ShapeKind::Plane:
        return Plane();
    }
    return Box();
}

} // namespace parkhaven
