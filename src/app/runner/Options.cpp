#include "app/runner/Options.h"

#include "app/runner/ScriptActionType.h"
#include "engine/device/ServiceSettings.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace parkhaven::app {

std::string Usage() {
    return "Usage: parkhaven [options]\n"
           "\n"
           "Opens the game in a window. Options:\n"
           "  --headless          run without a window, with a fixed frame time, as fast as possible\n"
           "  --seconds N         run N seconds of game time, then exit (at most " +
           MaxGameSecondsText() +
           ")\n"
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
           "  --script FILE       actions to run in game time, one a line:\n" +
           ScriptActionsUsage(24) +
           "  --state-out FILE    write the game's state as JSON at the end of the run\n"
           "  --screenshot FILE   run --seconds (or the script's length) in the window, write a PNG of\n"
           "                      the last frame, exit\n"
           "  --summary           print a closing summary of the run on standard output\n"
           "  --offline           every network request fails at once (repeatable runs)\n"
           "  --services FILE     the service settings file (default: " +
           (DataFolder() / std::string(engine::ServiceSettings::fileName)).string() +
           ", if it exists)\n"
           "  --service KEY=VALUE one service setting over the file's (repeatable; see README)\n"
           "  --log-level LEVEL   show log lines from LEVEL on: info, warning (default) or error\n"
           "  --help              show this text\n"
           "\n"
           "Exit codes: 0 the run completed, 1 it failed (the reason is printed), 2 bad arguments,\n"
           "3 no window can be opened (no display: run with --headless), 128 + N stopped by signal N\n"
           "(130 SIGINT, 143 SIGTERM, 129 SIGHUP; the game is saved first).\n";
}

std::string MaxGameSecondsText() {
    return "ten years of game time (" + std::to_string(static_cast<long long>(maxGameSeconds)) + " s)";
}

std::filesystem::path DataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "parkhaven";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "parkhaven";
    }
    return std::filesystem::current_path() / "parkhaven-data";
}

bool DataFolderIsFallback() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    return !(xdg && *xdg) && !(home && *home);
}

namespace {
bool ParseNumber(const std::string& text, double& out) {
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    out = std::strtod(text.c_str(), &end);
    return errno == 0 && end == text.c_str() + text.size() && std::isfinite(out);
}

bool ParseSeed(const std::string& text, std::uint64_t& out) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    errno = 0;
    out = std::strtoull(text.c_str(), nullptr, 10);
    return errno == 0;
}
} // namespace

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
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
        } else if (arg == "--service") {
            if (!value(v)) {
                break;
            }
            engine::ServiceSettings check;
            if (!check.SetFromArgument(v, result.error)) {
                result.error = "--service: " + result.error;
                break;
            }
            o.serviceSettings.push_back(v);
        } else if (arg == "--seconds") {
            double seconds = 0;
            if (!value(v)) {
                break;
            }
            if (!ParseNumber(v, seconds) || seconds < 0) {
                result.error = "--seconds takes a number of seconds of 0 or more, not '" + v + "'";
                break;
            }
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
        } else if (arg == "--seed") {
            if (!value(v)) {
                break;
            }
            if (!ParseSeed(v, o.seed)) {
                result.error = "--seed takes a whole number of 0 or more, not '" + v + "'";
                break;
            }
        } else if (arg == "--services") {
            if (!value(v)) {
                break;
            }
            if (v.empty()) {
                result.error = arg + " needs a path";
                break;
            }
            o.services = std::filesystem::path(v);
        } else if (arg == "--save" || arg == "--script" || arg == "--state-out" || arg == "--screenshot") {
            if (!value(v)) {
                break;
            }
            if (v.empty()) {
                result.error = arg + " needs a path";
                break;
            }
            (arg == "--save"        ? o.save
             : arg == "--script"    ? o.script
             : arg == "--state-out" ? o.stateOut
                                    : o.screenshot) = std::filesystem::path(v);
        } else {
            result.error = "unknown argument '" + arg + "'";
            break;
        }
    }
    if (result.error.empty() && o.screenshot && o.headless) {
        result.error = "--screenshot needs the window: leave out --headless";
    }
    // A screenshot run needs an end: its --seconds, else its script's length (checked once the
    // script is read).
    if (result.error.empty() && o.screenshot && (o.seconds ? *o.seconds <= 0 : !o.script)) {
        result.error = "--screenshot needs a positive --seconds N, or a --script to take its length from";
    }
    return result;
}

} // namespace parkhaven::app
