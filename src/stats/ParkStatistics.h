// The park's statistics: coins earned by source and spent by kind, the traffic's counts, visits
// per enclosure and the income of each minute of play, for this start and for all time. Events
// come in through the narrow interface below; the all-time figures and the recent minutes are
// kept in the store (Save writes them in the frame's transaction, Load reads them back).
//
// Where the events come from:
//   Earned(Parking/Tickets/Visits), CarParked, TicketSold, VisitorServed: GameManager's
//     AddParkingAmount, AddTicketAmount and AddAnimalVisitAmount (game/GameManager.Income.cpp).
//   Spent: GameManager::Spend (levels, extras, campaigns) and OnClickBuyIsland (islands).
//   Earned(Rewards), Earned(Investors): the reward handlers that pay a watched video.
//   CarTurnedAway: the car spawner, where a car finds the parking lot full and drives on.
//   VisitorTurnedAway: the visitor spawner, where a visitor finds every queue place taken.
//   CampaignVisitor: GameManager::VisitorArrived, for each visitor that arrives (on foot, by car
//     or by ship) while a marketing campaign runs.
//   Each is one line: `GameManager::Statistics().CarTurnedAway();`.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class KeyValueStore;
}

namespace parkhaven {

enum class IncomeSource { Parking, Tickets, Visits, Rewards, Investors };
enum class SpendKind { Levels, Extras, Islands, Campaigns };
inline constexpr std::size_t incomeSourceCount = 5;
inline constexpr std::size_t spendKindCount = 4;
// The source's and the kind's names as the tab and the state dump show them.
const char* SourceName(IncomeSource source);
const char* KindName(SpendKind kind);

class ParkStatistics {
public:
    // Coins of one minute by source (approximate: for charts and rates, never for the balance).
    using Minute = std::array<double, incomeSourceCount>;

    // The figures of one span (this start, or all time). Coins are exact big numbers.
    struct Tally {
        std::array<std::string, incomeSourceCount> earned;
        std::array<std::string, spendKindCount> spent;
        std::int64_t carsParked = 0, carsTurnedAway = 0, ticketsSold = 0, visitorsServed = 0,
                     visitorsTurnedAway = 0;
        std::int64_t campaignVisitors = 0; // visitors who arrived while a marketing campaign ran
        std::vector<std::int64_t> visits;  // entry n - 1: visits to enclosure n
        double bestMinute = 0.0;           // the most coins earned in one whole minute of play
        Tally();
    };

    // How many whole minutes of history are kept: the last hour of play.
    static constexpr std::size_t historyMinutes = 60;
    // The most enclosures counted (larger numbers are ignored with no harm).
    static constexpr int maxEnclosures = 64;

    // `inThisMinute` false: coins earned over a span gone by (the earnings while away); they count
    // in the totals, not in the running minute (the chart, the best minute).
    void Earned(IncomeSource source, const std::string& amount, bool inThisMinute = true);
    void Spent(SpendKind kind, const std::string& amount);
    void CarParked();
    void CarTurnedAway();
    void TicketSold();
    void VisitorServed(int enclosure);
    void VisitorTurnedAway();
    void CampaignVisitor();

    // Play time passes: closes the minutes that end within it.
    void Advance(double seconds);

    const Tally& Session() const { return session; }
    const Tally& AllTime() const { return allTime; }
    // The whole minutes of the last hour, oldest first, and the minute running now.
    const std::vector<Minute>& History() const { return history; }
    const Minute& CurrentMinute() const { return current; }
    double PlaySeconds() const { return playSeconds; }
    // Coins per second that the traffic (parking, tickets, visits) brought in during this start,
    // once a minute of it has been played; before that, the rate the last start left.
    double TrafficRate() const;
    // The rate the previous start left in the store, read by Load (0 for a new game).
    double LastPlayRate() const { return lastPlayRate; }

    // Reads the all-time figures and the history. A damaged text is reported, kept under a key of
    // its own, and counts as empty.
    void Load(engine::KeyValueStore& store);
    // Writes what changed since the last Save (nothing when nothing did).
    void Save(engine::KeyValueStore& store);
    // Writes the figures as they are now, changed or not.
    void Write(engine::KeyValueStore& store);
    bool Dirty() const { return dirty; }

    // The saved texts (for tests of their size).
    std::string TotalsText() const;
    std::string HistoryText() const;

private:
    void AddVisit(Tally& t, int enclosure) const;
    void CloseMinute();

    Tally session, allTime;
    std::vector<Minute> history;
    Minute current{};
    double playSeconds = 0.0;    // all play, saved
    double sessionSeconds = 0.0; // play since this start
    double sessionTraffic = 0.0; // traffic coins since this start
    double lastPlayRate = 0.0;
    bool dirty = false;
    bool historyDirty = false;
};

} // namespace parkhaven
