/*
 * Works out the offer in two steps: the saved time and the clock give the seconds that pay, and
 * these with the rate give the coins. Both steps answer zero for input they cannot use.
 */
#include "stats/AwayEarnings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace parkhaven {

std::int64_t AwayEarnings::PaidSeconds(const std::string& lastFrame, std::int64_t now) {
    std::int64_t last = 0;
    const auto [end, ec] = std::from_chars(lastFrame.data(), lastFrame.data() + lastFrame.size(), last);
    // The end is compared too, because from_chars stops quietly at the first other character:
    // "12x" would read as 12.
    if (lastFrame.empty() || ec != std::errc() || end != lastFrame.data() + lastFrame.size() || last < 0) {
        return 0; // a new game, or a time that is not one
    }
    if (now <= last) {
        return 0;
    }
    // now - last cannot overflow: both are non-negative.
    const std::int64_t away = now - last;
    // 60 seconds away pay 0, 61 pay 61, and 30000 pay the cap of 28800.
    return away <= minSeconds ? 0 : std::min(away, capSeconds);
}

std::string AwayEarnings::Coins(double ratePerSecond, std::int64_t seconds) {
    // Written as a negated test so that NaN is refused as well.
    if (!(ratePerSecond > 0.0) || !std::isfinite(ratePerSecond) || seconds <= 0) {
        return "0";
    }
    const double coins = std::floor(ratePerSecond * static_cast<double>(seconds));
    if (!std::isfinite(coins) || coins < 1.0) {
        return "0";
    }
    // The largest double has 309 digits before the point, so the text fits.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.0f", coins);
    return buf;
}

} // namespace parkhaven
