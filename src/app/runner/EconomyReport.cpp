/*
 * Samples the balance, income and spending at regular game times and turns the rows into a CSV
 * file and a PNG chart. AfterFrame takes a sample when one is due. The newest row is held back as
 * `pending` until another arrives or Finish is called; Flush then passes it to the chart's points
 * and to CSV text gathered in memory. Rows hold what changed since the sample before, so the last
 * totals are kept between calls. Points are merged as the run grows, which bounds their number.
 * After a write error the CSV is given up, but sampling goes on and Finish returns the error.
 */
#include "app/runner/EconomyReport.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "game/GameManager.h"
#include "numbers/NumberFormatter.h"
#include "profile/Preferences.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <unistd.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_easy_font.h>
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace parkhaven::app {

namespace {

// This order is shared by Row::income, lastIncome and the CSV columns, so header and rows match as
// long as they all walk this array. Purchases is left out because it is spending and has its own
// columns.
constexpr std::array<CoinSource, 4> earning{CoinSource::Parking, CoinSource::Tickets, CoinSource::Visits,
                                            CoinSource::Rewards};

// Null when there is no active scene, no such object or no such component; Sample then takes the
// totals as "0".
const GameManager* Controller(engine::Engine& engine) {
    engine::Scene* scene = engine.ActiveScene();
    engine::Object* o = scene ? scene->Find("GameManager") : nullptr;
    return o ? o->GetComponent<GameManager>() : nullptr;
}

// now - before for tally totals; a tally that started again (a new game screen) counts from 0.
std::string Since(const std::string& now, const std::string& before) {
    const NumberFormatter& f = NumberFormatter::Instance();
    // With 500 before, a total of 620 gives 120, while a total of 90 is smaller and is taken
    // whole.
    return f.isSmaller(now, before) ? now : f.findDiff(now, before);
}

// strtod gives infinity for a number beyond a double's range. The 1e300 used instead leaves room
// for sums and for the axis arithmetic to stay finite.
double ToDouble(const std::string& digits) {
    const double v = std::strtod(digits.c_str(), nullptr);
    return std::isfinite(v) ? v : 1e300;
}

// An RGB image, three bytes a pixel, row by row from the top, white at first. Drawing ends in Dot
// and Fill, which drop what lies outside, so callers need not clip.
struct Canvas {
    int width, height;
    std::vector<unsigned char> rgb;
    Canvas(int w, int h) : width(w), height(h), rgb(static_cast<std::size_t>(w * h * 3), 255) {}
    void Dot(int x, int y, std::array<unsigned char, 3> c) {
        if (x < 0 || y < 0 || x >= width || y >= height) {
            return;
        }
        std::memcpy(&rgb[static_cast<std::size_t>((y * width + x) * 3)], c.data(), 3);
    }
    void Fill(int x0, int y0, int x1, int y1, std::array<unsigned char, 3> c) {
        for (int y = std::max(0, y0); y < std::min(height, y1); ++y) {
            for (int x = std::max(0, x0); x < std::min(width, x1); ++x) {
                Dot(x, y, c);
            }
        }
    }
    // A line two pixels wide.
    void Line(double x0, double y0, double x1, double y1, std::array<unsigned char, 3> c) {
        const int steps = static_cast<int>(std::max({std::abs(x1 - x0), std::abs(y1 - y0), 1.0}));
        for (int i = 0; i <= steps; ++i) {
            const double t = static_cast<double>(i) / steps;
            const int x = static_cast<int>(std::lround(x0 + (x1 - x0) * t));
            const int y = static_cast<int>(std::lround(y0 + (y1 - y0) * t));
            Fill(x, y, x + 2, y + 2, c);
        }
    }
    // Text with its top left at (x, y), each of the font's pixels `scale` pixels.
    void Text(double x, double y, const std::string& text, std::array<unsigned char, 3> c,
              double scale = 2.0) {
        // One buffer serves all calls, so Text must not run on two threads at once. At 64 bytes a
        // quad it holds 937 quads.
        static std::array<char, 60000> buffer;
        const int quads = stb_easy_font_print(0, 0, const_cast<char*>(text.c_str()), nullptr, buffer.data(),
                                              static_cast<int>(buffer.size()));
        const auto* v = reinterpret_cast<const float*>(buffer.data());
        for (int q = 0; q < quads; ++q) {
            const float* quad = v + q * 16; // four vertices of x, y, z and a colour
            // The vertices run round the quad, so the first (floats 0 and 1) and the third (8 and
            // 9) are opposite corners, enough to describe an upright rectangle.
            Fill(static_cast<int>(x + quad[0] * scale), static_cast<int>(y + quad[1] * scale),
                 static_cast<int>(x + quad[8] * scale), static_cast<int>(y + quad[9] * scale), c);
        }
    }
    static double TextWidth(const std::string& text, double scale = 2.0) {
        return stb_easy_font_width(const_cast<char*>(text.c_str())) * scale;
    }
};

std::string Short(double value) {
    std::string digits = std::to_string(static_cast<long long>(std::min(value, 9e18)));
    if (value >= 9e18) {
        char text[32];
        std::snprintf(text, sizeof text, "%.0f", value);
        digits = text;
    }
    std::string s = NumberFormatter::Instance().shortNotation(digits, false);
    // Trailing spaces would count in TextWidth and push the right-aligned axis labels away from
    // the axis.
    while (!s.empty() && s.back() == ' ') {
        s.pop_back();
    }
    return s;
}

// The axis end for values up to `v`: 1, 2 or 5 times a power of ten, at least 5, so that its
// fifths are whole numbers.
double AxisEnd(double v) {
    // Finds the first power of ten whose fivefold reaches v. For 30 that is 10, and of 10, 20 and
    // 50 the first to reach 30 is 50; for 70 it is 100, which is the end itself.
    double step = 1;
    while (step * 5 < v && step < 1e300) {
        step *= 10;
    }
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        if (step * m >= v) {
            return std::max(5.0, step * m);
        }
    }
    return std::max(5.0, v);
}

} // namespace

EconomyReport::EconomyReport(std::filesystem::path reportFolder) : folder(std::move(reportFolder)) {
}

void EconomyReport::AfterFrame(engine::Engine& engine) {
    // The tolerance accepts a clock that is a rounding error short of the due time. nextSample
    // moves by one period, not to the present, so the schedule does not drift; after a long frame
    // the overdue samples follow one a frame.
    if (engine.Time().Time() + 1e-9 >= nextSample) {
        Sample(engine);
        nextSample += sampleSeconds;
    }
}

void EconomyReport::Sample(engine::Engine& engine) {
    Row row;
    row.seconds = engine.Time().Time();
    row.balance = Preferences(engine.Store()).Score();
    const GameManager* gm = Controller(engine);
    lastIncome.resize(earning.size(), "0");
    for (std::size_t i = 0; i < earning.size(); ++i) {
        // Without a controller the row shows no income and the remembered total drops to "0", so
        // the next controller's tally is counted from its start.
        const std::string total = gm ? gm->tally.Of(earning[i]).coins : "0";
        row.income.push_back(Since(total, lastIncome[i]));
        lastIncome[i] = total;
    }
    const std::string spent = gm ? gm->tally.Of(CoinSource::Purchases).coins : "0";
    const std::int64_t purchases = gm ? gm->tally.Of(CoinSource::Purchases).count : 0;
    row.spent = Since(spent, lastSpent);
    // After 7 purchases a count of 9 gives 2; a count of 3 means the tally started again and gives
    // 3.
    row.purchases = purchases >= lastPurchases ? purchases - lastPurchases : purchases;
    lastSpent = spent;
    lastPurchases = purchases;
    Record(std::move(row));
}

// The newest row stays in `pending` so that Finish can still correct its balance; the one before
// it is final and goes out.
void EconomyReport::Record(Row row) {
    Flush();
    pending = std::move(row);
}

// Rows are written in pieces of about this many bytes.
constexpr std::size_t gatheredBytes = 8192;

void EconomyReport::Flush() {
    if (!pending) {
        return;
    }
    AddPoint(*pending);
    if (!folder.empty() && writeError.empty()) {
        if (!opened) {
            // Set once for the whole run, since opening again would truncate the rows already
            // written.
            opened = true;
            std::error_code ec;
            std::filesystem::create_directories(folder, ec);
            if (ec) {
                writeError = "--report: cannot make the folder " + folder.string() + ": " + ec.message();
            } else {
                errno = 0;
                // Has to come before the open to take effect. With no buffer in the stream, a
                // failed write shows in WriteGathered at once instead of at some later flush.
                csv.rdbuf()->pubsetbuf(nullptr, 0); // the rows are gathered here, whole
                csv.open(folder / csvName, std::ios::binary | std::ios::trunc);
                if (!csv) {
                    writeError = "--report: cannot write " + (folder / csvName).string() +
                                 (errno != 0 ? std::string(": ") + std::strerror(errno) : std::string());
                }
                gathered = CsvHeader();
            }
        }
        if (writeError.empty()) {
            gathered += CsvLine(*pending);
            ++gatheredRows;
            if (gathered.size() >= gatheredBytes) {
                WriteGathered();
            }
        }
    }
    pending.reset();
}

void EconomyReport::WriteGathered() {
    if (gathered.empty() || !writeError.empty()) {
        return;
    }
    errno = 0;
    csv.write(gathered.data(), static_cast<std::streamsize>(gathered.size()));
    csv.flush();
    if (csv) {
        // Advanced after a successful write, so both counts describe a part of the file that ends
        // with a whole row. The header is in the bytes but not in the rows.
        writtenBytes += gathered.size();
        writtenRows += gatheredRows;
    } else {
        // Saved first, because closing the file can change errno.
        const int why = errno;
        csv.close();
        const std::filesystem::path file = folder / csvName;
        writeError = "--report: cannot write " + file.string() +
                     (why != 0 ? std::string(": ") + std::strerror(why) : std::string());
        // What reached the disk of the rows that failed goes: the file ends with a whole row.
        std::error_code ec;
        // If 8200 bytes are written and the next piece fails after 3000, the file is cut from
        // 11200 back to 8200. A target that is no regular file, such as a device, is left as it
        // is.
        if (std::filesystem::is_regular_file(file, ec)) {
            std::filesystem::resize_file(file, writtenBytes, ec);
            if (!ec) {
                writeError += " (it keeps the first " + std::to_string(writtenRows) + " rows)";
            }
        }
        engine::Log::Warning(writeError + "; the run goes on without its report");
    }
    gathered.clear();
    gatheredRows = 0;
}

namespace {

// Joins a span of rows into the one before it (b follows a).
EconomyReport::Point Joined(const EconomyReport::Point& a, const EconomyReport::Point& b) {
    // Starting from b keeps its time and closing balance as those of the whole span, so the
    // arguments must be in time order. Ranges 10 to 40 and 25 to 90 join into 10 to 90.
    EconomyReport::Point joined = b;
    joined.lowBalance = std::min(a.lowBalance, b.lowBalance);
    joined.highBalance = std::max(a.highBalance, b.highBalance);
    joined.income = a.income + b.income;
    joined.rows = a.rows + b.rows;
    joined.purchases = a.purchases + b.purchases;
    return joined;
}

} // namespace

void EconomyReport::AddPoint(const Row& row) {
    Point point;
    point.seconds = row.seconds;
    point.balance = point.lowBalance = point.highBalance = ToDouble(row.balance);
    for (const std::string& coins : row.income) {
        point.income += ToDouble(coins);
    }
    point.rows = 1;
    point.purchases = row.purchases;
    // With rowsPerPoint at 4, a last point of 3 rows takes this one and is full; the next row then
    // starts a new point.
    if (!points.empty() && points.back().rows < rowsPerPoint) {
        points.back() = Joined(points.back(), point);
        return;
    }
    if (points.size() == maxPoints) {
        // Every point is full: pairs of them become one, and each point takes twice the rows.
        for (std::size_t k = 0; k < maxPoints / 2; ++k) {
            // Merging in place works because the pair read is at or after k, so no point is
            // overwritten before its turn. maxPoints has to be even, or the last point would have
            // no partner.
            points[k] = Joined(points[2 * k], points[2 * k + 1]);
        }
        points.resize(maxPoints / 2);
        rowsPerPoint *= 2;
    }
    points.push_back(point);
}

// Replays the rows through Record, so that they are merged just as in a run. The closing Flush
// adds the last row, which Record still holds back.
std::vector<EconomyReport::Point> EconomyReport::PointsOf(const std::vector<Row>& rows) {
    EconomyReport report;
    for (const Row& row : rows) {
        report.Record(row);
    }
    report.Flush();
    return report.points;
}

std::string EconomyReport::CheckFolder(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A folder that does not exist yet is judged by its parent, where it would be made; a bare
    // name such as "report" has no parent path and is judged by the current folder.
    const fs::path existing = fs::exists(folder, ec)         ? folder
                              : folder.parent_path().empty() ? "."
                                                             : folder.parent_path();
    if (!fs::is_directory(existing, ec)) {
        return existing == folder ? folder.string() + " is not a folder"
                                  : "the folder " + existing.string() + " does not exist";
    }
    // Making an entry in a folder needs both write and search permission on it.
    if (::access(existing.c_str(), W_OK | X_OK) != 0) {
        return "cannot write in " + existing.string() + ": " + std::strerror(errno);
    }
    return {};
}

std::string EconomyReport::CsvHeader() {
    std::string csv = "seconds,balance";
    for (CoinSource s : earning) {
        csv += "," + std::string(CoinTally::Name(s));
    }
    csv += ",spent,purchases\n";
    return csv;
}

// Fields follow the order of CsvHeader. Coin amounts are copied as digit strings, so large ones
// lose no digits to a double; the time is rounded to whole seconds.
std::string EconomyReport::CsvLine(const Row& r) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.0f", r.seconds);
    std::string line = seconds + ("," + r.balance);
    for (const std::string& coins : r.income) {
        line += "," + coins;
    }
    line += "," + r.spent + "," + std::to_string(r.purchases) + "\n";
    return line;
}

std::vector<unsigned char> EconomyReport::Chart(const std::vector<Row>& rows, int width, int height) {
    return Chart(PointsOf(rows), width, height);
}

std::vector<unsigned char> EconomyReport::Chart(const std::vector<Point>& points, int width, int height) {
    Canvas c(width, height);
    constexpr std::array<unsigned char, 3> ink{40, 44, 52}, grid{225, 228, 234}, balanceBlue{38, 110, 200},
        balanceRange{178, 204, 238}, incomeGreen{40, 160, 80}, purchaseOrange{240, 140, 20};
    // The margins hold the axis labels at the sides, the legend above and the time labels below.
    // At 1200 by 600 the plot spans x from 150 to 1050 and y from 60 to 530.
    const int left = 150, right = width - 150, top = 60, bottom = height - 70;
    // The floor of 1 keeps the time scale from dividing by zero when there are no points or the
    // run has just begun.
    const double end = points.empty() ? 1.0 : std::max(1.0, points.back().seconds);
    double maxBalance = 1, maxIncome = 1;
    for (const Point& p : points) {
        maxBalance = std::max(maxBalance, p.highBalance);
        maxIncome = std::max(maxIncome, p.IncomePerRow());
    }
    maxBalance = AxisEnd(maxBalance);
    maxIncome = AxisEnd(maxIncome);
    auto x = [&](double seconds) { return left + (right - left) * seconds / end; };
    // Pixel rows count downwards, so values are subtracted from the bottom. With an axis end of
    // 2000 and the plot from 60 to 530, a balance of 1500 lands at 177.5.
    auto yBalance = [&](double v) { return bottom - (bottom - top) * v / maxBalance; };
    auto yIncome = [&](double v) { return bottom - (bottom - top) * v / maxIncome; };

    // Grid: a line every hour (or every tenth of the run when it is shorter), five levels.
    const double hour = 3600.0;
    // Past 12 hours the spacing widens to whole multiples of an hour, keeping the labels apart: a
    // 30 hour run gives ceil(2.5), a line every 3 hours. A run of one hour gets a line every 6
    // minutes.
    const double tick = end >= 2 * hour ? hour * std::ceil(end / hour / 12.0) : end / 10.0;
    for (double t = 0; t <= end + 1e-6; t += tick) {
        c.Fill(static_cast<int>(x(t)), top, static_cast<int>(x(t)) + 1, bottom, grid);
        char label[32];
        if (end >= 2 * hour) {
            std::snprintf(label, sizeof label, "%.0f h", t / hour);
        } else {
            std::snprintf(label, sizeof label, "%.0f min", t / 60.0);
        }
        c.Text(x(t) - Canvas::TextWidth(label) / 2, bottom + 12, label, ink);
    }
    for (int i = 0; i <= 5; ++i) {
        const double f = i / 5.0;
        const int y = static_cast<int>(bottom - (bottom - top) * f);
        c.Fill(left, y, right, y + 1, grid);
        const std::string b = Short(maxBalance * f), in = Short(maxIncome * f);
        c.Text(left - 10 - Canvas::TextWidth(b), y - 7, b, balanceBlue);
        c.Text(right + 10, y - 7, in, incomeGreen);
    }
    c.Fill(left, bottom, right, bottom + 2, ink);
    c.Fill(left, top, left + 2, bottom, ink);
    c.Fill(right - 1, top, right + 1, bottom, ink);

    // The balance's range in a span of minutes, how low and how high it went, pale and under the
    // lines and marks.
    for (const Point& p : points) {
        if (p.lowBalance < p.highBalance) {
            c.Line(x(p.seconds), yBalance(p.lowBalance), x(p.seconds), yBalance(p.highBalance), balanceRange);
        }
    }
    // Purchases: a mark at the foot of the chart, its height growing with their number.
    for (const Point& p : points) {
        if (p.purchases > 0) {
            const int px = static_cast<int>(x(p.seconds));
            // One purchase gives 12 pixels; from 13 on the mark stays at 60.
            const int h = static_cast<int>(std::min<std::int64_t>(8 + 4 * p.purchases, 60));
            c.Fill(px - 1, bottom - h, px + 2, bottom, purchaseOrange);
        }
    }
    const auto incomeLine = [&] {
        // Income per minute (the mean of a span's minutes).
        for (std::size_t i = 1; i < points.size(); ++i) {
            c.Line(x(points[i - 1].seconds), yIncome(points[i - 1].IncomePerRow()), x(points[i].seconds),
                   yIncome(points[i].IncomePerRow()), incomeGreen);
        }
    };
    const auto balanceLine = [&] {
        // The balance at the end of each span.
        for (std::size_t i = 1; i < points.size(); ++i) {
            c.Line(x(points[i - 1].seconds), yBalance(points[i - 1].balance), x(points[i].seconds),
                   yBalance(points[i].balance), balanceBlue);
        }
    };
    // A row a point draws the balance over the income. Spans of minutes have the balance's ends
    // jump up and down across them: their income goes on top, or the line would hide it.
    if (std::any_of(points.begin(), points.end(), [](const Point& p) { return p.rows > 1; })) {
        balanceLine();
        incomeLine();
    } else {
        incomeLine();
        balanceLine();
    }

    // The legend.
    double lx = left;
    for (const auto& [name, colour] : {std::pair{"balance (left)", balanceBlue},
                                       {"income per minute (right)", incomeGreen},
                                       {"purchases", purchaseOrange}}) {
        c.Fill(static_cast<int>(lx), 24, static_cast<int>(lx) + 24, 36, colour);
        c.Text(lx + 32, 22, name, ink);
        lx += 32 + Canvas::TextWidth(name) + 40;
    }
    // A member of a local is not moved by a plain return, so without std::move the whole image
    // would be copied.
    return std::move(c.rgb);
}

bool EconomyReport::Finish(engine::Engine& engine, std::string& error) {
    // If the last sample was taken at this very time, a second row would repeat it, so its balance
    // alone is read again. Otherwise a last row covers the time since that sample, which may be
    // shorter than a full period.
    if (pending && pending->seconds + 1e-9 >= engine.Time().Time()) {
        pending->balance = Preferences(engine.Store()).Score(); // the minute's row is the end's
    } else {
        Sample(engine);
    }
    Flush();
    if (folder.empty()) {
        return true;
    }
    WriteGathered();
    // Closing can itself fail, so the stream is tested again before the CSV counts as written. The
    // chart is drawn after that, and a CSV error leaves no new chart.
    if (writeError.empty()) {
        csv.close();
        if (!csv) {
            writeError = "--report: cannot write " + (folder / csvName).string();
        }
    }
    if (!writeError.empty()) {
        error = writeError;
        return false;
    }
    constexpr int width = 1200, height = 600;
    const std::vector<unsigned char> pixels = Chart(points, width, height);
    const std::filesystem::path pngFile = folder / chartName;
    if (!stbi_write_png(pngFile.c_str(), width, height, 3, pixels.data(), width * 3)) {
        error = "--report: cannot write " + pngFile.string();
        return false;
    }
    return true;
}

} // namespace parkhaven::app
