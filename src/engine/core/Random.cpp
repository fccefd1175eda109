/*
 * Turns one 64-bit seed into a stream of bits and shapes those bits into integers, floats and
 * points. Every draw advances the same four words of state through NextBits, so a sequence repeats
 * only if the same draws are made in the same order.
 */
#include "engine/core/Random.h"

namespace engine {

namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
// `k` must be 1 to 63: with 0 the right shift would be by 64, which is undefined.
std::uint64_t Rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
} // namespace

void Random::Seed(std::uint64_t seed) {
    // The expanded words cannot all be zero, even for seed 0; an all-zero state would give zeros
    // for ever.
    for (auto& s : state) {
        s = SplitMix(seed);
    }
}

// xoshiro256**
std::uint64_t Random::NextBits() {
    const std::uint64_t result = Rotl(state[1] * 5, 7) * 9;
    const std::uint64_t t = state[1] << 17;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= t;
    state[3] = Rotl(state[3], 45);
    return result;
}

std::int32_t Random::Range(std::int32_t min, std::int32_t maxExclusive) {
    if (maxExclusive <= min) {
        return min;
    }
    // Widened before subtracting, since the full int32 range has a span of 4294967295, which
    // overflows 32 bits.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Lemire's multiply-shift on 32 random bits, rejecting the 2^32 mod span low products that
    // would make some values more likely than others.
    const std::uint64_t limit = (std::uint64_t{1} << 32) % span;
    for (;;) {
        const std::uint64_t bits = NextBits() >> 32;
        const std::uint64_t product = bits * span;
        // For a span of 6 the limit is 4: bits of 0 give a low half of 0 and are redrawn, while
        // 2^31 + 1 gives high half 3 and low half 6, so the result is min + 3.
        if ((product & 0xFFFFFFFFull) >= limit) {
            return static_cast<std::int32_t>(min + static_cast<std::int64_t>(product >> 32));
        }
    }
}

float Random::Value() {
    // The top 24 bits fit a float exactly, and dividing by 2^24 - 1 makes both 0 and 1 reachable.
    return static_cast<float>(NextBits() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

glm::vec3 Random::InsideUnitSphere() {
    // Points are drawn in the enclosing cube and redrawn when outside the sphere, which keeps the
    // density even; about 52% are accepted.
    for (;;) {
        glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) {
            return p;
        }
    }
}

} // namespace engine
