// The coins the park has brought in and spent since the game screen started, by source, with the
// number of payments of each. Kept in memory only; the state dump shows it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace parkhaven {

enum class CoinSource { Parking, Tickets, Visits, Rewards, Purchases };

class CoinTally {
public:
    struct Entry {
        std::string coins = "0"; // a big number
        std::int64_t count = 0;
    };
    static constexpr std::size_t sourceCount = 5;

    void Record(CoinSource source, const std::string& amount);
    const Entry& Of(CoinSource source) const { return entries[static_cast<std::size_t>(source)]; }
    // Everything earned less everything spent (a big number; "0" when spending ran ahead, with
    // `spentMore` set).
    std::string Net(bool* spentMore = nullptr) const;
    void Reset() { entries = {}; }

    static std::string_view Name(CoinSource source);

private:
    std::array<Entry, sourceCount> entries{};
};

} // namespace parkhaven
