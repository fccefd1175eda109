// The park's statistics and their saved form.
//
// Saved texts (both start with a version, so a later form can be told apart):
//   totals: "1|e0,e1,e2,e3,e4|s0,s1,s2,s3|parked,away,tickets,served,turned|best|play|rate|c0,..,c4|v1,v2,.."
//            coins as big-number digits; best, play, rate and the running minute as decimals;
//            visits per enclosure from 1 on; then "|campaign visitors" (a save from before
//            campaigns counted visitors has no such part, and reads as 0).
//   history: "1|m,m,m,m,m;m,m,m,m,m;..." the whole minutes of the last hour, oldest first.
// A year of play keeps the same size as an hour: only the last 60 minutes are kept.
#include "stats/ParkStatistics.h"

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "numbers/NumberFormatter.h"
#include "profile/SavedKeys.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string_view>

namespace parkhaven {

namespace {

// The first part of both saved texts; Load refuses a text that starts with anything else.
constexpr const char* kVersion = "1";

// A count goes up by one, and stays at the largest value it can hold there (a save can hold it).
void CountOne(std::int64_t& count) {
    if (count < std::numeric_limits<std::int64_t>::max()) {
        ++count;
    }
}

// Coins of a minute or a rate, approximate: they stop where a big number as a double does.
constexpr double kLargestCoins = 1e300;
void AddCoins(double& to, double coins) {
    to = std::min(to + coins, kLargestCoins);
}

// An empty text is not a number here, and a sign or a decimal point is refused.
bool IsDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A big number as a double (approximate; huge numbers become infinity, which is clamped).
double ToDouble(const std::string& digits) {
    const double d = std::strtod(digits.c_str(), nullptr);
    return std::isfinite(d) ? std::min(d, kLargestCoins) : kLargestCoins;
}

// The precision counts significant digits, not decimals. Large values come out with an exponent,
// such as "1e+300", which ParseDouble reads back.
std::string Decimal(double d, int precision) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*g", precision, d);
    return buf;
}

// Empty parts are kept: "a||b" gives three, and an empty text gives one empty part, not none. Load
// counts on this when it checks how many parts there are. The parts are views into the text, which
// must outlive them.
std::vector<std::string_view> Split(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = s.find(sep, start);
        parts.push_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) {
            return parts;
        }
        start = at + 1;
    }
}

bool ParseDouble(std::string_view s, double& out) {
    // The texts that Decimal writes for a save are well under 40 characters, so a longer one did
    // not come from here.
    if (s.empty() || s.size() > 40) {
        return false;
    }
    // strtod needs a terminating zero, which a part in the middle of a text does not have, hence
    // the copy.
    const std::string text(s);
    char* end = nullptr;
    const double d = std::strtod(text.c_str(), &end);
    // strtod also accepts "inf" and "nan" and stops at the first character it cannot use, so the
    // end and the value are both checked. The upper limit is the one AddCoins keeps.
    if (end != text.c_str() + text.size() || !std::isfinite(d) || d < 0 || d > kLargestCoins) {
        return false;
    }
    out = d;
    return true;
}

bool ParseInt(std::string_view s, std::int64_t& out) {
    // from_chars would take a minus sign for a signed type; the digit test keeps negative counts
    // out. A number too large for 64 bits is reported through ec and refused.
    if (!IsDigits(s)) {
        return false;
    }
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// Needs exactly N parts. On failure the values before the bad one are already in the output, so
// the caller must clear or drop it.
template <std::size_t N>
bool ParseDoubles(std::string_view s, std::array<double, N>& out) {
    const auto parts = Split(s, ',');
    if (parts.size() != N) {
        return false;
    }
    for (std::size_t i = 0; i < N; ++i) {
        if (!ParseDouble(parts[i], out[i])) {
            return false;
        }
    }
    return true;
}

template <typename Range>
std::string Join(const Range& values, auto&& format) {
    std::string s;
    for (const auto& v : values) {
        // The comma depends on text being there already, so the format has to give something for
        // each value. An empty first value would lose its comma and shift the rest.
        if (!s.empty()) {
            s += ',';
        }
        s += format(v);
    }
    return s;
}

} // namespace

const char* SourceName(IncomeSource source) {
    switch (source) {
    case IncomeSource::Parking:
        return "parking";
    case IncomeSource::Tickets:
        return "tickets";
    case IncomeSource::Visits:
        return "visits";
    case IncomeSource::Rewards:
        return "rewards";
    case IncomeSource::Investors:
        return "investors";
    }
    return "?";
}

const char* KindName(SpendKind kind) {
    switch (kind) {
    case SpendKind::Levels:
        return "levels";
    case SpendKind::Extras:
        return "extras";
    case SpendKind::Islands:
        return "islands";
    case SpendKind::Campaigns:
        return "campaigns";
    }
    return "?";
}

// Coin totals are big numbers kept as digits, so zero is the text "0" and not an empty one.
ParkStatistics::Tally::Tally() {
    earned.fill("0");
    spent.fill("0");
}

// Keeps an amount in two forms: exact digits for the totals, and an approximate double for the
// running minute and the rate. With inThisMinute false the amount still goes into the totals, and
// into the traffic if its source counts there, but not into the minute.
void ParkStatistics::Earned(IncomeSource source, const std::string& amount, bool inThisMinute) {
    if (!IsDigits(amount)) {
        return; // the balance code refuses such amounts too
    }
    // The enum's value is the index into the arrays and so the position in the saved text; a new
    // order would change what old saves mean.
    const std::size_t i = static_cast<std::size_t>(source);
    const NumberFormatter& n = NumberFormatter::Instance();
    session.earned[i] = n.findSum(session.earned[i], amount);
    allTime.earned[i] = n.findSum(allTime.earned[i], amount);
    const double coins = ToDouble(amount);
    if (inThisMinute) {
        AddCoins(current[i], coins);
    }
    // Only these sources make up the traffic rate. Rewards and investors would raise it without
    // any visitor coming.
    if (source == IncomeSource::Parking || source == IncomeSource::Tickets ||
        source == IncomeSource::Visits) {
        AddCoins(sessionTraffic, coins);
    }
    dirty = true;
}

void ParkStatistics::Spent(SpendKind kind, const std::string& amount) {
    if (!IsDigits(amount)) {
        return;
    }
    const std::size_t i = static_cast<std::size_t>(kind);
    const NumberFormatter& n = NumberFormatter::Instance();
    session.spent[i] = n.findSum(session.spent[i], amount);
    allTime.spent[i] = n.findSum(allTime.spent[i], amount);
    dirty = true;
}

// As with the other events, both tallies go up: the session's, which starts anew at each Load, and
// the all-time one, which is saved.
void ParkStatistics::CarParked() {
    CountOne(session.carsParked);
    CountOne(allTime.carsParked);
    dirty = true;
}
void ParkStatistics::CarTurnedAway() {
    CountOne(session.carsTurnedAway);
    CountOne(allTime.carsTurnedAway);
    dirty = true;
}
void ParkStatistics::TicketSold() {
    CountOne(session.ticketsSold);
    CountOne(allTime.ticketsSold);
    dirty = true;
}
void ParkStatistics::VisitorTurnedAway() {
    CountOne(session.visitorsTurnedAway);
    CountOne(allTime.visitorsTurnedAway);
    dirty = true;
}
void ParkStatistics::CampaignVisitor() {
    CountOne(session.campaignVisitors);
    CountOne(allTime.campaignVisitors);
    dirty = true;
}

// Enclosures count from 1, and the caller must have checked that: 0 would wrap round to a huge
// index. The list grows as needed, so a first visit to enclosure 3 makes it three long, with zeros
// for the two before.
void ParkStatistics::AddVisit(Tally& t, int enclosure) const {
    if (t.visits.size() < static_cast<std::size_t>(enclosure)) {
        t.visits.resize(static_cast<std::size_t>(enclosure), 0);
    }
    CountOne(t.visits[static_cast<std::size_t>(enclosure - 1)]);
}

void ParkStatistics::VisitorServed(int enclosure) {
    CountOne(session.visitorsServed);
    CountOne(allTime.visitorsServed);
    // A number out of range still counts as a visitor served, but gets no entry of its own. Load
    // refuses a list longer than maxEnclosures, so none may be made here.
    if (enclosure >= 1 && enclosure <= maxEnclosures) {
        AddVisit(session, enclosure);
        AddVisit(allTime, enclosure);
    }
    dirty = true;
}

void ParkStatistics::Advance(double seconds) {
    // The negated test refuses NaN too, which would otherwise stay in the play time for good.
    if (!(seconds > 0.0) || !std::isfinite(seconds)) {
        return;
    }
    const double before = playSeconds;
    playSeconds += seconds;
    sessionSeconds += seconds;
    // Each minute boundary crossed closes a minute (a long step closes several, the later empty).
    const double firstMinute = std::floor(before / 60.0);
    // Minutes are cut on the total play time, not the session's, so a minute begun before a save
    // goes on after it. From 30 seconds a step of 200 leads to 230: the minute number goes from 0
    // to 3 and three minutes close, the first with the coins so far and two empty.
    const double lastMinute = std::floor(playSeconds / 60.0);
    // One close more than the history holds is enough: the running minute goes in and is pushed
    // out again by empty ones. Further closes would change nothing but the time taken.
    const double closes = std::min(lastMinute - firstMinute, static_cast<double>(historyMinutes + 1));
    for (double i = 0; i < closes; ++i) {
        CloseMinute();
    }
    // Play time alone asks for a save only when a whole second has passed, not at every frame.
    if (std::floor(before) != std::floor(playSeconds)) {
        dirty = true;
    }
}

void ParkStatistics::CloseMinute() {
    double total = 0.0;
    for (double c : current) {
        total += c;
    }
    // The best minute is taken over all sources together, and before the minute is cleared below.
    session.bestMinute = std::max(session.bestMinute, total);
    allTime.bestMinute = std::max(allTime.bestMinute, total);
    history.push_back(current);
    // The oldest minutes are at the front, so those are the ones dropped.
    if (history.size() > historyMinutes) {
        history.erase(history.begin(),
                      history.begin() + static_cast<std::ptrdiff_t>(history.size() - historyMinutes));
    }
    current.fill(0.0);
    // Apart from a new minute nothing changes the history, so this is the one place that asks for
    // its text to be written again.
    dirty = historyDirty = true;
}

double ParkStatistics::TrafficRate() const {
    // Under a minute of play is too short for a fair average, so the rate read from the save
    // stands in. After that, 600 coins of traffic in 120 seconds give 5 a second.
    if (sessionSeconds >= 60.0) {
        return sessionTraffic / sessionSeconds;
    }
    return lastPlayRate;
}

std::string ParkStatistics::TotalsText() const {
    const auto self = [](const std::string& s) { return s; };
    const auto count = [](std::int64_t v) { return std::to_string(v); };
    const auto minute = [](double v) { return Decimal(v, 9); };
    std::string s = kVersion;
    s += '|' + Join(allTime.earned, self);
    s += '|' + Join(allTime.spent, self);
    // Load reads these five back by position, so its list of fields must keep the same order.
    s += '|' +
         Join(std::array<std::int64_t, 5>{allTime.carsParked, allTime.carsTurnedAway, allTime.ticketsSold,
                                          allTime.visitorsServed, allTime.visitorsTurnedAway},
              count);
    s += '|' + Decimal(allTime.bestMinute, 12);
    s += '|' + Decimal(playSeconds, 15);
    // A session shorter than a minute writes the earlier rate again, so a brief visit does not
    // wipe it out.
    s += '|' + Decimal(TrafficRate(), 12);
    s += '|' + Join(current, minute);
    // With no visits yet this part is empty but its separator stays, which keeps the number of
    // parts the same.
    s += '|' + Join(allTime.visits, count);
    s += '|' + count(allTime.campaignVisitors);
    return s;
}

std::string ParkStatistics::HistoryText() const {
    std::string s = kVersion;
    s += '|';
    for (std::size_t i = 0; i < history.size(); ++i) {
        if (i > 0) {
            s += ';';
        }
        s += Join(history[i], [](double v) { return Decimal(v, 7); });
    }
    return s;
}

void ParkStatistics::Save(engine::KeyValueStore& store) {
    if (!dirty) {
        return;
    }
    store.SetString(keys::statsTotals, TotalsText());
    // The history is the longer text and changes once a minute at most, so it is left alone when
    // only the totals have moved.
    if (historyDirty) {
        store.SetString(keys::statsHistory, HistoryText());
    }
    dirty = historyDirty = false;
}

// Writes both texts whether or not anything has changed, unlike Save.
void ParkStatistics::Write(engine::KeyValueStore& store) {
    store.SetString(keys::statsTotals, TotalsText());
    store.SetString(keys::statsHistory, HistoryText());
    dirty = historyDirty = false;
}

// Everything, the session included, starts anew before the store is read. The two texts are judged
// apart, so a bad history does not cost the totals, nor the other way round.
void ParkStatistics::Load(engine::KeyValueStore& store) {
    *this = ParkStatistics();
    const std::string totals = store.GetString(keys::statsTotals, "");
    if (!totals.empty()) {
        const auto parts = Split(totals, '|');
        // The totals are read into a spare tally, so that a text that breaks off halfway leaves
        // nothing of itself in allTime.
        Tally t;
        bool ok = (parts.size() == 9 || parts.size() == 10) && parts[0] == kVersion;
        if (ok) {
            const auto earned = Split(parts[1], ',');
            const auto spent = Split(parts[2], ',');
            const auto counts = Split(parts[3], ',');
            ok = earned.size() == incomeSourceCount && spent.size() == spendKindCount && counts.size() == 5;
            // Coins as canonical big numbers (leading zeros dropped), so that their sums stay exact.
            const auto coins = [&ok](std::string_view text, std::string& into) {
                std::optional<std::string> digits = CanonicalDigits(text);
                // This overwrites ok instead of adding to it, which works because both loops test
                // ok before each call and stop at the first failure.
                ok = digits.has_value();
                into = digits ? std::move(*digits) : std::string();
            };
            for (std::size_t i = 0; ok && i < incomeSourceCount; ++i) {
                coins(earned[i], t.earned[i]);
            }
            for (std::size_t i = 0; ok && i < spendKindCount; ++i) {
                coins(spent[i], t.spent[i]);
            }
            std::int64_t* fields[] = {&t.carsParked, &t.carsTurnedAway, &t.ticketsSold, &t.visitorsServed,
                                      &t.visitorsTurnedAway};
            for (std::size_t i = 0; ok && i < 5; ++i) {
                ok = ParseInt(counts[i], *fields[i]);
            }
            // Unlike the tally, playSeconds, lastPlayRate and current are filled directly, so the
            // failure branch below has to clear them.
            ok = ok && ParseDouble(parts[4], t.bestMinute) && ParseDouble(parts[5], playSeconds) &&
                 ParseDouble(parts[6], lastPlayRate) && ParseDoubles(parts[7], current);
            // An empty part means no visits yet. Splitting it would give one empty entry, which
            // ParseInt refuses.
            if (ok && !parts[8].empty()) {
                const auto visits = Split(parts[8], ',');
                ok = visits.size() <= static_cast<std::size_t>(maxEnclosures);
                for (std::size_t i = 0; ok && i < visits.size(); ++i) {
                    std::int64_t v = 0;
                    ok = ParseInt(visits[i], v);
                    t.visits.push_back(v);
                }
            }
            if (ok && parts.size() == 10) {
                ok = ParseInt(parts[9], t.campaignVisitors);
            }
        }
        if (ok) {
            allTime = std::move(t);
        } else {
            // The next save writes over the totals' own key, so the text is copied to another one
            // first.
            store.SetString(keys::statsTotalsUnreadable, totals);
            engine::Log::Warning(std::string("The saved statistics (") + keys::statsTotals +
                                 ") cannot be read; they start again from zero, and the text is kept as " +
                                 keys::statsTotalsUnreadable);
            playSeconds = lastPlayRate = 0.0;
            current.fill(0.0);
        }
    }
    const std::string saved = store.GetString(keys::statsHistory, "");
    if (!saved.empty()) {
        const auto parts = Split(saved, '|');
        bool ok = parts.size() == 2 && parts[0] == kVersion;
        std::vector<Minute> minutes;
        // "1|" is a valid history with no minute closed yet, so an empty second part is not split.
        if (ok && !parts[1].empty()) {
            const auto entries = Split(parts[1], ';');
            ok = entries.size() <= historyMinutes;
            for (std::size_t i = 0; ok && i < entries.size(); ++i) {
                Minute m{};
                ok = ParseDoubles(entries[i], m);
                // A minute that failed to parse is added too, but then ok is false and the whole
                // list is dropped.
                minutes.push_back(m);
            }
        }
        if (ok) {
            history = std::move(minutes);
        } else {
            // Only the history is given up here; totals read above stay as they are.
            store.SetString(keys::statsHistoryUnreadable, saved);
            engine::Log::Warning(std::string("The saved income history (") + keys::statsHistory +
                                 ") cannot be read; it starts again empty, and the text is kept as " +
                                 keys::statsHistoryUnreadable);
        }
    }
}

} // namespace parkhaven
