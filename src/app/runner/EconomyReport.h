// The economy report of a headless run (`--report DIR`): every minute of game time the balance,
// the coins each source brought in that minute and the purchases made, from the controller's
// coin tally. Written at the end as DIR/economy.csv and a chart, DIR/economy.png, of balance and
// income over time with the purchases marked.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace parkhaven::app {

class EconomyReport {
public:
    static constexpr double sampleSeconds = 60.0;
    static constexpr const char* csvName = "economy.csv";
    static constexpr const char* chartName = "economy.png";

    struct Row {
        double seconds = 0;
        std::string balance;             // exact, as the save holds it
        std::vector<std::string> income; // coins of each earning source in the row's minute
        std::string spent;               // coins spent in the row's minute
        std::int64_t purchases = 0;      // purchases in the row's minute
    };

    // After every frame: a row at each full minute of game time.
    void AfterFrame(engine::Engine& engine);
    // The row of the run's end (its balance is the one the save keeps), then both files.
    // False with `error` when a file cannot be written.
    bool Finish(engine::Engine& engine, const std::filesystem::path& folder, std::string& error);

    // Why `folder` cannot take the report, or empty; nothing is created.
    static std::string CheckFolder(const std::filesystem::path& folder);

    const std::vector<Row>& Rows() const { return rows; }
    static std::string Csv(const std::vector<Row>& rows);
    // The chart as RGB pixels, `width` x `height`, top row first.
    static std::vector<unsigned char> Chart(const std::vector<Row>& rows, int width, int height);

private:
    void Sample(engine::Engine& engine);

    std::vector<Row> rows;
    double nextSample = 0;
    std::vector<std::string> lastIncome; // the tally's totals at the last row
    std::string lastSpent = "0";
    std::int64_t lastPurchases = 0;
};

} // namespace parkhaven::app
