/*
 * Computes coin rewards as text through NumberFormatter and draws the ship's visitor count; no
 * offer is stored, so the caller passes the last one back in.
 */
#include "rewards/Rewards.h"

#include "economy/Prices.h"
#include "engine/core/Random.h"
#include "numbers/NumberFormatter.h"
#include "profile/SavedKeys.h"

namespace parkhaven {

namespace {
constexpr const char* rewardPerLevel = "300";
}

const char* HeliPhaseName(HeliPhase phase) {
    switch (phase) {
    case HeliPhase::Waiting:
        return "waiting";
    case HeliPhase::Away:
        return "away";
    case HeliPhase::FlyingIn:
        return "flyingIn";
    case HeliPhase::Landed:
        return "landed";
    case HeliPhase::OfferOpen:
        return "offerOpen";
    case HeliPhase::Leaving:
        return "leaving";
    }
    return "";
}

Rewards::Rewards(const ParkTable& table, const Purchases& levels) : park(&table), purchases(&levels) {
}

std::string Rewards::LevelReward(std::int32_t level, bool doubled) {
    const NumberFormatter& n = NumberFormatter::Instance();
    // Level 7 gives 2100, and 4200 when doubled.
    const std::string plain = n.findmultiply(rewardPerLevel, std::to_string(level));
    return doubled ? n.findmultiply(plain, "2") : plain;
}

std::string Rewards::InvestorOffer(const std::string& balance, std::int32_t openIslands,
                                   const std::string& last) const {
    const NumberFormatter& n = NumberFormatter::Instance();
    const Prices prices(*park);
    std::string v = last;
    // Enclosures count from 1, and with none open the loop adds nothing.
    for (std::int32_t m = 1; m <= openIslands; ++m) {
        v = n.findSum(v, purchases->LevelPrice(m)); // the price of enclosure m's next level
    }
    // Each item's level price at the other item's level.
    v = n.findSum(v, prices.LevelPrice(items::parkingLot, purchases->Level(items::ticketOffice, 1)));
    v = n.findSum(v, prices.LevelPrice(items::ticketOffice, purchases->Level(items::parkingLot, 1)));
    v = n.findDiff(balance, v);
    // The division comes first and drops the remainder: a balance of 1003 against a sum of 600
    // leaves 403, a quarter is 100 and the offer 300.
    return n.findmultiply(n.findDivision(v, 4), "3");
}

std::int32_t Rewards::ShipVisitors(engine::Random& random) {
    // The upper bound is exclusive, so 71 lets 70 come up.
    return random.Range(10, 71);
}

} // namespace parkhaven
