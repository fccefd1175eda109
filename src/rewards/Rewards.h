// The bonuses a player is offered: the level-up reward (plain, or doubled by a rewarded video),
// the investor's coins the helicopter brings, and the group of visitors the ship brings; the
// helicopter's phases as the dump names them.
#pragma once

#include "economy/Purchases.h"
#include "park/ParkTable.h"
#include "rewards/HeliPhase.h"

#include <cstdint>
#include <string>

namespace engine {
class Random;
}

namespace parkhaven {

class Rewards {
public:
    Rewards(const ParkTable& park, const Purchases& purchases);

    // The reward of player level `level`: 300 coins a level, twice that when doubled.
    static std::string LevelReward(std::int32_t level, bool doubled);
    // The investor's offer at `balance` with `openIslands` open, after the offer `last` (the one
    // before, "0" at first): three quarters (of each whole four) of the difference, either way,
    // between the balance and the sum of `last` and the next level of each open enclosure, of the
    // parking lot and of the ticket office (each of these two priced at the other's level).
    std::string InvestorOffer(const std::string& balance, std::int32_t openIslands,
                              const std::string& last) const;
    // How many visitors the ship brings: 10 to 70.
    static std::int32_t ShipVisitors(engine::Random& random);

private:
    const ParkTable* park;
    const Purchases* purchases;
};

} // namespace parkhaven
