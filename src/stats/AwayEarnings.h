// What the park earned while the player was away: the last play's traffic income per second
// times the time away, the time away measured by the wall clock and capped.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace parkhaven {

class AwayEarnings {
public:
    // The most time away that pays: eight hours.
    static constexpr std::int64_t capSeconds = 8 * 3600;
    // Absences of this long or shorter offer nothing (the player must be away for more).
    static constexpr std::int64_t minSeconds = 60;

    // The time away that pays, from the saved time of the last frame (digits; empty when the game
    // has never run a frame: a new game) and the wall clock now. A clock that went backwards pays
    // nothing (how long the player was away cannot be known); one far forward pays the cap.
    static std::int64_t PaidSeconds(const std::string& lastFrame, std::int64_t now);
    // The coins for `seconds` at `ratePerSecond`, as big-number digits ("0" for none).
    static std::string Coins(double ratePerSecond, std::int64_t seconds);
};

} // namespace parkhaven
