// Seeded random numbers: the same seed gives the same draws (and the generator's published
// sequence), integers stay inside their bounds and are spread evenly, points stay in the sphere.
#include "engine/core/Random.h"

#include <array>
#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <set>

namespace engine {
namespace {

// Checks Random in two ways: exactly, by comparing generators with each other and with fixed
// reference words, and statistically, by drawing many values and measuring their bounds and
// spread. Each draw moves the generator's state on, so two generators agree only while they make
// the same calls in the same order. The seeds are fixed, so the statistical tests see the same
// draws on each run and do not fail now and then by chance.
TEST(RandomTest, OneSeedFixesEveryDraw) {
    Random a(42), b(42), c(43);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000));
        ASSERT_EQ(a.Range(-2.0f, 2.0f), b.Range(-2.0f, 2.0f));
        ASSERT_EQ(a.InsideUnitSphere(), b.InsideUnitSphere());
    }
    Random d(42);
    int same = 0;
    for (int i = 0; i < 100; ++i) {
        same += c.NextBits() == d.NextBits() ? 1 : 0;
    }
    EXPECT_EQ(same, 0) << "another seed, other draws";

    // By now b has made thousands of draws. Seeding must replace its whole state, or it would
    // differ from a fresh generator.
    b.Seed(42);
    Random fresh(42);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(b.NextBits(), fresh.NextBits());
    }
}

TEST(RandomTest, BitsAreTheReferenceSequenceOnEveryMachine) {
    // xoshiro256** seeded through splitmix64.
    Random zero(0);
    // The three words are consecutive draws, so their order matters. They pin both the algorithm
    // and the way a seed fills its state, which comparing Random with itself cannot do.
    EXPECT_EQ(zero.NextBits(), 0x99ec5f36cb75f2b4ull);
    EXPECT_EQ(zero.NextBits(), 0xbf6e1f784956452aull);
    EXPECT_EQ(zero.NextBits(), 0x1a5f849d4933e6e0ull);
    Random other(12345);
    EXPECT_EQ(other.NextBits(), 0xbe6a36374160d49bull);
}

// An empty or reversed range is allowed and yields min: {3, 3} gives 3 and {5, 2} gives 5.
struct RangeCase {
    std::int32_t min, maxExclusive;
    std::int32_t low, high; // every draw in [low, high]
};

class RandomRangeTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(RandomRangeTest, StaysInsideItsBounds) {
    Random random(7);
    std::set<std::int32_t> seen;
    for (int i = 0; i < 2000; ++i) {
        const std::int32_t v = random.Range(GetParam().min, GetParam().maxExclusive);
        ASSERT_GE(v, GetParam().low);
        ASSERT_LE(v, GetParam().high);
        seen.insert(v);
    }
    // Widened to 64 bits because the widest row spans 4294967294, too much for 32. Only narrow
    // ranges are checked for full coverage, since 2000 draws cannot reach every value of a huge
    // one.
    if (GetParam().high - static_cast<std::int64_t>(GetParam().low) < 20) {
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(GetParam().high - GetParam().low + 1))
            << "every value comes up";
    }
}

INSTANTIATE_TEST_SUITE_P(Bounds, RandomRangeTest,
                         ::testing::Values(RangeCase{0, 1, 0, 0}, RangeCase{-5, 5, -5, 4},
                                           RangeCase{3, 3, 3, 3}, RangeCase{5, 2, 5, 5},
                                           RangeCase{INT32_MAX - 1, INT32_MAX, INT32_MAX - 1, INT32_MAX - 1},
                                           RangeCase{INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX - 1},
                                           RangeCase{INT32_MIN, INT32_MIN + 3, INT32_MIN, INT32_MIN + 2}));

TEST(RandomTest, IntegersAreSpreadEvenly) {
    Random random(2024);
    constexpr int buckets = 10, draws = 100000;
    std::array<int, buckets> counts{};
    for (int i = 0; i < draws; ++i) {
        ++counts[static_cast<std::size_t>(random.Range(0, buckets))];
    }
    double chiSquare = 0.0;
    for (int n : counts) {
        const double expected = draws / static_cast<double>(buckets);
        // Each bucket expects 10000 draws, so one holding 10100 adds 100 * 100 / 10000 = 1 to the
        // sum.
        chiSquare += (n - expected) * (n - expected) / expected;
    }
    EXPECT_LT(chiSquare, 27.88); // nine degrees of freedom, p = 0.001
}

TEST(RandomTest, FloatsStayInTheirRange) {
    Random random(3);
    // Each starts at the opposite end of the range, so the draws must pull it across.
    float lowest = 1.0f, highest = 0.0f;
    for (int i = 0; i < 10000; ++i) {
        const float v = random.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        const float r = random.Range(-3.0f, -1.0f);
        ASSERT_GE(r, -3.0f);
        ASSERT_LE(r, -1.0f);
    }
    EXPECT_LT(lowest, 0.01f);
    EXPECT_GT(highest, 0.99f);
}

TEST(RandomTest, PointsFillTheUnitSphere) {
    Random random(11);
    std::set<int> octants;
    glm::vec3 sum(0.0f);
    int outer = 0;
    constexpr int draws = 10000;
    for (int i = 0; i < draws; ++i) {
        const glm::vec3 p = random.InsideUnitSphere();
        const float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        ASSERT_LE(length, 1.0f + 1e-6f);
        outer += length > 0.9f ? 1 : 0;
        // Each positive axis sets one bit, numbering the octants 0 to 7: signs (+, -, +) give 1 +
        // 0 + 4 = 5.
        octants.insert((p.x > 0) + 2 * (p.y > 0) + 4 * (p.z > 0));
        sum += p;
    }
    EXPECT_EQ(octants.size(), 8u);
    // An even spread averages near zero on each axis; a lean to one side would add up in the sum.
    EXPECT_LT(std::abs(sum.x / draws), 0.03f);
    EXPECT_LT(std::abs(sum.y / draws), 0.03f);
    EXPECT_LT(std::abs(sum.z / draws), 0.03f);
    // A uniform ball has 27% of its volume beyond 0.9 of the radius.
    EXPECT_NEAR(outer / static_cast<double>(draws), 0.271, 0.03);
}

} // namespace
} // namespace engine
