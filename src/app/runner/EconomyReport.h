// The economy report of a headless run (`--report DIR`): every minute of game time the balance,
// the coins each source brought in that minute and the purchases made, from the controller's
// coin tally. Each row goes to DIR/economy.csv as it comes; the chart, DIR/economy.png, of balance
// and income over time with the purchases marked, is drawn at the end from a bounded series of
// points: a row each while they fit, then the rows gathered into spans of more minutes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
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

    // What the chart keeps of one row or of a span of rows (a point's minutes, its last row last).
    struct Point {
        double seconds = 0;    // of the span's last row
        double balance = 0;    // at the span's last row
        double lowBalance = 0; // the lowest and the highest balance in the span
        double highBalance = 0;
        double income = 0;     // coins earned in the span, from every source
        std::int64_t rows = 0; // rows in the span
        std::int64_t purchases = 0;
        double IncomePerRow() const { return rows > 0 ? income / static_cast<double>(rows) : 0.0; }
    };
    // The chart's points stay below this many: when they reach it, neighbours are joined in pairs.
    static constexpr std::size_t maxPoints = 2048;

    // A report written to `folder` (made at the first row if missing; its parent must exist). An
    // empty folder writes no files.
    explicit EconomyReport(std::filesystem::path folder = {});

    // After every frame: a row at each full minute of game time.
    void AfterFrame(engine::Engine& engine);
    // The row of the run's end (its balance is the one the save keeps), then the chart. False with
    // `error` when a file could not be written (also a row written earlier).
    bool Finish(engine::Engine& engine, std::string& error);

    // A row as the minute's sample makes it: it is written when the next one comes, or at Finish
    // (the last minute's row may become the end's).
    void Record(Row row);
    const std::vector<Point>& Points() const { return points; }

    // Why `folder` cannot take the report, or empty; nothing is created.
    static std::string CheckFolder(const std::filesystem::path& folder);

    static std::string CsvHeader();
    static std::string CsvLine(const Row& row);
    // The chart as RGB pixels, `width` x `height`, top row first.
    static std::vector<unsigned char> Chart(const std::vector<Point>& points, int width, int height);
    static std::vector<unsigned char> Chart(const std::vector<Row>& rows, int width, int height);
    // The chart's points of `rows`, at most maxPoints of them.
    static std::vector<Point> PointsOf(const std::vector<Row>& rows);

private:
    void Sample(engine::Engine& engine);
    // The pending row goes to the file and to the chart's points.
    void Flush();
    // The rows gathered so far go to the file, in one piece; when that fails, the file is cut back to
    // the rows before and the run is told why.
    void WriteGathered();
    void AddPoint(const Row& row);

    std::filesystem::path folder;
    std::ofstream csv;
    std::string writeError; // the first failure to write the file
    bool opened = false;
    // Whole rows not yet written: a file killed or stopped by a full disk ends with a whole row.
    std::string gathered;
    std::int64_t gatheredRows = 0;
    std::uintmax_t writtenBytes = 0; // on disk: the header and whole rows
    std::int64_t writtenRows = 0;
    std::optional<Row> pending;
    std::vector<Point> points;
    std::int64_t rowsPerPoint = 1;
    double nextSample = 0;
    std::vector<std::string> lastIncome; // the tally's totals at the last row
    std::string lastSpent = "0";
    std::int64_t lastPurchases = 0;
};

} // namespace parkhaven::app
