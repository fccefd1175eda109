// Seeded random numbers. One seed fixes every draw, on every machine: the generator and the
// ways of turning its bits into numbers are our own, not the standard library's distributions.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 0) { Seed(seed); }

    void Seed(std::uint64_t seed);
    // A uniform integer in [min, maxExclusive); min when the range is empty.
    std::int32_t Range(std::int32_t min, std::int32_t maxExclusive);
    // A uniform float in [min, max].
    float Range(float min, float max);
    // A uniform float in [0, 1].
    float Value();
    // A uniform point inside the unit sphere.
    glm::vec3 InsideUnitSphere();

    std::uint64_t NextBits();

private:
    std::uint64_t state[4];
};

} // namespace engine
