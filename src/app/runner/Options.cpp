/*
 * Turns the command line into an Options value or the one error that refuses it, and works out
 * where the save lives. ParseOptions walks the arguments once, left to right, and stops at the
 * first bad one; combinations are judged only after the walk, so the order of the options does not
 * matter to them. The parsers of numbers and insets and the table of path options are its helpers.
 * SaveFile and DataFolder keep no state: they read the options and the environment anew at each
 * call, so the help text, the fallback warning and the run agree while the environment stays the
 * same.
 */
#include "app/runner/Options.h"

#include "app/runner/Autoplay.h"
#include "app/runner/ScriptActionType.h"
#include "engine/device/ServiceSettings.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace parkhaven::app {

// The text is built at each call, because the default paths depend on the environment and the
// limit of --seconds is worded by MaxGameSecondsText(), as in the error messages. DataFolder() may
// have to ask for the working folder, which throws when that folder cannot be read.
std::string Usage() {
    return "Usage: parkhaven [options]\n"
           "\n"
           "Opens the game in a window. Options:\n"
           "  --headless          run without a window, with a fixed frame time, as fast as possible\n"
           "  --seconds N         run N seconds of game time, then exit; at most " +
           MaxGameSecondsText() +
           "\n"
           "  --save PATH         the save file (default: " +
           (DataFolder() / "save.db").string() +
           ";\n"
           "                      $XDG_DATA_HOME/parkhaven, else ~/.local/share/parkhaven, else "
           "./parkhaven-data)\n"
           "  --fresh             start from an empty store: with --save, PATH is emptied first\n"
           "                      (an existing save is copied to PATH.before-fresh-<UTC time>);\n"
           "                      without it, nothing is read or saved and your own save is left alone\n"
           "  --seed N            seed of every random draw (default 0)\n"
           "  --away SECONDS      the player was away this long since the save's last frame\n"
           "  --script FILE       actions to run in game time, one a line (- reads standard input):\n" +
           ScriptActionsUsage(24) +
           "  --state-out FILE    write the game's state as JSON at the end of the run\n"
           "  --screenshot FILE   run --seconds (or the script's length) in the window, write a PNG of\n"
           "                      the last frame, exit\n"
           "  --autoplay POLICY   (headless) plays by itself with taps and clicks: cheapest (the cheapest\n"
           "                      level or island first) or payback (what pays back soonest first);\n"
           "                      runs offline unless --online is given\n"
           "  --report DIR        (headless) writes DIR/economy.csv, the balance, income by source and\n"
           "                      purchases of every minute, and its chart DIR/economy.png\n"
           "  --summary           print a closing summary of the run on standard output\n"
           "  --offline           every network request fails at once (repeatable runs)\n"
           "  --online            with --autoplay: network requests go out (autoplay is offline otherwise)\n"
           "  --services FILE     the service settings file (default: " +
           (DataFolder() / std::string(engine::ServiceSettings::fileName)).string() +
           ", if it exists)\n"
           "  --service KEY=VALUE one service setting over the file's (repeatable; see README)\n"
           "  --safe-area T,R,B,L simulate a phone's cut-outs: pixels kept free at the top, right,\n"
           "                      bottom and left (e.g. 88,0,68,0); the HUD and panels fit inside\n"
           "  --log-level LEVEL   show log lines from LEVEL on: info, warning (default) or error\n"
           "  --help              show this text\n"
           "\n"
           "Exit codes: 0 the run completed, 1 it failed (the reason is printed), 2 bad arguments,\n"
           "3 no window can be opened (no display: run with --headless), 128 + N stopped by signal N\n"
           "(130 SIGINT, 143 SIGTERM, 129 SIGHUP; the game is saved first).\n";
}

// The cast drops the decimals: std::to_string of the double itself would give 315360000.000000. A
// year counts as 365 days, so 10 x 365 x 86400 s.
std::string MaxGameSecondsText() {
    return "ten years of game time (" + std::to_string(static_cast<long long>(maxGameSeconds)) + " s)";
}

// Only works out the path; nothing is created or checked here.
std::filesystem::path DataFolder() {
    // A variable set to an empty string counts as unset, else the result would be the relative
    // path "parkhaven". With XDG_DATA_HOME=/data the answer is /data/parkhaven, whatever HOME
    // says.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "parkhaven";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "parkhaven";
    }
    return std::filesystem::current_path() / "parkhaven-data";
}

// Repeats the two tests of DataFolder(), so a change to one must be made in the other: PrepareRun
// relies on this answer for its warning.
bool DataFolderIsFallback() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    return !(xdg && *xdg) && !(home && *home);
}

// --save is looked at first, so --fresh with --save PATH still yields PATH. With no value,
// PrepareRun has no save to compare the run's output files with.
std::optional<std::filesystem::path> SaveFile(const Options& options) {
    if (options.save) {
        return *options.save;
    }
    if (options.fresh) {
        return std::nullopt;
    }
    return DataFolder() / "save.db";
}

namespace {
// Takes the whole text or nothing: "1.5" and "1e3" pass, "12s" and "5 " do not. `out` may be
// changed even when the result is false.
bool ParseNumber(const std::string& text, double& out) {
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    // strtod reports a number out of range only through errno and never clears it, so an older
    // error would be mistaken for one of this call.
    errno = 0;
    out = std::strtod(text.c_str(), &end);
    // The end pointer must reach the end of the text, which rejects trailing characters. strtod
    // also reads "inf" and "nan"; isfinite keeps them out, and NaN would otherwise slip through
    // the range checks of the callers, since each comparison with it is false.
    return errno == 0 && end == text.c_str() + text.size() && std::isfinite(out);
}

// Digits only, because strtoull itself takes a sign and turns "-1" into the largest value. Through
// errno it refuses what does not fit in 64 bits, from 18446744073709551616 on.
bool ParseSeed(const std::string& text, std::uint64_t& out) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    errno = 0;
    out = std::strtoull(text.c_str(), nullptr, 10);
    return errno == 0;
}
// "TOP,RIGHT,BOTTOM,LEFT": four numbers of pixels from 0 to maxInset.
bool ParseInsets(const std::string& text, engine::ScreenInsets& out) {
    constexpr double maxInset = 2000.0;
    double values[4] = {};
    std::size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        const std::size_t comma = text.find(',', start);
        // The first three numbers must be followed by a comma and the fourth must not: "1,2,3"
        // fails at the third number and "1,2,3,4,5" at the fourth.
        if ((i < 3) != (comma != std::string::npos)) {
            return false;
        }
        // For "88,0,68,0" the first round finds the comma at 2, takes "88" and goes on from 3; the
        // last round takes the rest of the text. An empty part, as in "1,,2,3", is refused by
        // ParseNumber.
        const std::string part = text.substr(start, i < 3 ? comma - start : std::string::npos);
        if (!ParseNumber(part, values[i]) || values[i] < 0 || values[i] > maxInset) {
            return false;
        }
        start = comma + 1;
    }
    // Assigned only once all four numbers are good, so a refused text leaves `out` as it was.
    out = {static_cast<float>(values[0]), static_cast<float>(values[1]), static_cast<float>(values[2]),
           static_cast<float>(values[3])};
    return true;
}

// The field that a path option (--save FILE and the like) fills, or null for another argument.
std::optional<std::filesystem::path>* PathOption(Options& o, const std::string& arg) {
    using Field = std::optional<std::filesystem::path> Options::*;
    // Pointers to members, so that one static table serves every Options object. A new path option
    // needs only its field and a line here, since ParseOptions treats them alike.
    static const std::pair<const char*, Field> options[] = {
        {"--save", &Options::save},          {"--script", &Options::script},
        {"--state-out", &Options::stateOut}, {"--screenshot", &Options::screenshot},
        {"--services", &Options::services},  {"--report", &Options::report},
    };
    for (const auto& [name, field] : options) {
        if (arg == name) {
            // Points into the caller's Options, so it is valid only as long as that object.
            return &(o.*field);
        }
    }
    return nullptr;
}
} // namespace

// Leaves the loop at the first error; the fields set before it stay set, so the caller has to look
// at `error` first. An option given twice keeps its last value, except --service, which collects
// them.
ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument as the option's value, whatever it looks like: "--save --fresh"
        // saves to a file named --fresh. `arg` stays bound to the option's own name when i moves
        // on, so later messages still name the option.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                result.error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--fresh") {
            o.fresh = true;
        } else if (arg == "--summary") {
            o.summary = true;
        } else if (arg == "--offline") {
            o.offline = true;
        } else if (arg == "--online") {
            o.online = true;
        } else if (arg == "--service") {
            if (!value(v)) {
                break;
            }
            // A throwaway object that only tests the text, so that a bad setting is an argument
            // error here; the text itself is kept, in the order given.
            engine::ServiceSettings check;
            if (!check.SetFromArgument(v, result.error)) {
                result.error = "--service: " + result.error;
                break;
            }
            o.serviceSettings.push_back(v);
        } else if (arg == "--autoplay") {
            if (!value(v)) {
                break;
            }
            // Only known names get past this point, and RunHeadless depends on it: it uses the
            // policy it finds without checking.
            if (!FindAutoplayPolicy(v)) {
                result.error = "--autoplay takes " + AutoplayPolicyNames() + ", not '" + v + "'";
                break;
            }
            o.autoplay = v;
        } else if (arg == "--seconds") {
            double seconds = 0;
            if (!value(v)) {
                break;
            }
            if (!ParseNumber(v, seconds) || seconds < 0) {
                result.error = "--seconds takes a number of seconds of 0 or more, not '" + v + "'";
                break;
            }
            // Apart from the test above, so that a number too large gets a message that names the
            // limit. Exactly 315360000 is still accepted, and so is 0.
            if (seconds > maxGameSeconds) {
                result.error = "--seconds takes at most " + MaxGameSecondsText() + ", not '" + v + "'";
                break;
            }
            o.seconds = seconds;
        } else if (arg == "--away") {
            double seconds = 0;
            if (!value(v)) {
                break;
            }
            if (!ParseNumber(v, seconds) || seconds < 0 || seconds > maxGameSeconds) {
                result.error = "--away takes a number of seconds from 0 to " + MaxGameSecondsText() +
                               ", not '" + v + "'";
                break;
            }
            o.away = seconds;
        } else if (arg == "--log-level") {
            if (!value(v)) {
                break;
            }
            if (v == "info") {
                o.logLevel = engine::LogLevel::Info;
            } else if (v == "warning") {
                o.logLevel = engine::LogLevel::Warning;
            } else if (v == "error") {
                o.logLevel = engine::LogLevel::Error;
            } else {
                result.error = "--log-level takes info, warning or error, not '" + v + "'";
                break;
            }
        } else if (arg == "--safe-area") {
            if (!value(v)) {
                break;
            }
            if (!ParseInsets(v, o.safeArea)) {
                result.error = "--safe-area takes TOP,RIGHT,BOTTOM,LEFT in pixels (four numbers from 0 to "
                               "2000), not '" +
                               v + "'";
                break;
            }
        } else if (arg == "--seed") {
            if (!value(v)) {
                break;
            }
            if (!ParseSeed(v, o.seed)) {
                result.error = "--seed takes a whole number of 0 or more, not '" + v + "'";
                break;
            }
        } else if (std::optional<std::filesystem::path>* path = PathOption(o, arg)) {
            if (!value(v)) {
                break;
            }
            // An empty value, as from an unset shell variable in quotes, would otherwise count as
            // a path that was given.
            if (v.empty()) {
                result.error = arg + " needs a path";
                break;
            }
            *path = std::filesystem::path(v);
        } else {
            result.error = "unknown argument '" + arg + "'";
            break;
        }
    }
    // From here on the options are judged together. Each check runs only while there is no error,
    // so the first one found is the one reported.
    if (result.error.empty() && (o.autoplay || o.report) && !o.headless) {
        result.error = std::string(o.autoplay ? "--autoplay" : "--report") + " needs --headless";
    }
    if (result.error.empty() && o.autoplay && o.script) {
        result.error = "--autoplay plays by itself: leave out --script";
    }
    if (result.error.empty() && o.online && o.offline) {
        result.error = "--online and --offline contradict each other: give one";
    }
    // An autoplay run checks the offers' connectivity every few minutes of game time: each check
    // would wait on the network, which slows a run several times over and changes nothing in it.
    if (result.error.empty() && o.autoplay && !o.online) {
        // Set here rather than where the network is used, so the rest of the program has only
        // `offline` to look at for this.
        o.offline = true;
    }
    if (result.error.empty() && o.screenshot && o.headless) {
        result.error = "--screenshot needs the window: leave out --headless";
    }
    // A screenshot run needs an end: its --seconds, else its script's length (checked once the
    // script is read).
    if (result.error.empty() && o.screenshot && (o.seconds ? *o.seconds <= 0 : !o.script)) {
        // Seconds that were given win over the script: --seconds 0 is refused even beside a
        // --script.
        result.error = "--screenshot needs a positive --seconds N, or a --script to take its length from";
    }
    return result;
}

} // namespace parkhaven::app
