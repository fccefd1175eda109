// The time away that pays, against the clock, and the coins it brings.
#include "stats/AwayEarnings.h"

#include <gtest/gtest.h>

namespace parkhaven {
namespace {

// Each row gives the saved last-frame text, the present time and the seconds to be paid. Pay
// begins only past a full minute, but then covers all of it: 61 seconds pay 61, while 60 and 59
// pay nothing. Text that is no usable time pays nothing instead of failing, and even INT64_MAX
// ends at the cap.
TEST(AwayEarningsTest, PaysTheTimeAwayWithinItsBounds) {
    constexpr std::int64_t last = 1767225600;
    struct Case {
        const char* what;
        std::string lastFrame;
        std::int64_t now, paid;
    };
    const Case cases[] = {
        {"normal", std::to_string(last), last + 3600, 3600},
        {"just over a minute", std::to_string(last), last + 61, 61},
        {"under a minute", std::to_string(last), last + 60 - 1, 0},
        {"a minute exactly", std::to_string(last), last + 60, 0},
        {"the clock went backwards", std::to_string(last), last - 86400, 0},
        {"the same second", std::to_string(last), last, 0},
        {"far forward", std::to_string(last), last + 400LL * 86400, AwayEarnings::capSeconds},
        {"the end of time", std::to_string(last), INT64_MAX, AwayEarnings::capSeconds},
        {"first start", "", last, 0},
        {"not a time", "12x", last + 3600, 0},
        {"negative", "-5", last, 0},
        {"too large", "99999999999999999999999", last, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AwayEarnings::PaidSeconds(c.lastFrame, c.now), c.paid) << c.what;
    }
}

TEST(AwayEarningsTest, CoinsAreTheRateTimesTheTimeRoundedDown) {
    // 2.5 * 3601 is 9002.5, and the half coin is dropped.
    EXPECT_EQ(AwayEarnings::Coins(2.5, 3601), "9002");
    EXPECT_EQ(AwayEarnings::Coins(0.0, 3600), "0");
    EXPECT_EQ(AwayEarnings::Coins(-1.0, 3600), "0");
    // 0.0001 * 61 is 0.0061, less than one coin.
    EXPECT_EQ(AwayEarnings::Coins(0.0001, 61), "0");
    // The cap is thus 28800 seconds, and the sum is written in plain digits with no exponent.
    EXPECT_EQ(AwayEarnings::Coins(1e6, AwayEarnings::capSeconds), "28800000000");
}

} // namespace
} // namespace parkhaven
