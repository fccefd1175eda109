/*
 * Carries a run from its options to the exit code. PrepareRun reads the script, checks the files
 * to be written and starts the session; RunTimeline then alternates due script actions, an
 * optional player and engine frames until the time is up or a signal arrives. RunHeadless ties
 * these together and afterwards commits the store, writes the report and the state, and finishes
 * the session, in that order. The engine's clock decides when actions are due and when the run
 * ends, and StopSignal is asked both in the loop and at the end, where it replaces the exit code.
 */
#include "app/runner/Runner.h"
#include "engine/Engine.h"
#include "engine/scene/Scene.h"

#include "app/runner/Autoplay.h"
#include "app/runner/EconomyReport.h"
#include "app/runner/StateDump.h"
#include "app/runner/StopSignal.h"
#include "engine/core/Log.h"
#include "numbers/NumberFormatter.h"
#include "profile/Preferences.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace parkhaven::app {

// Changing one of the two frame lengths without the other stops the build here.
static_assert(ScriptFingers::defaultFrameSeconds == headlessFrame,
              "script fingers step in the runner's frames");

namespace {
std::string Seconds(double seconds) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", seconds);
    return text;
}
} // namespace

// On failure `error` says why: a failed check gets the script's location put before it here, while
// run fills in its own message.
bool RunAction(ScriptContext& context, const ScriptAction& action, std::string& error) {
    // A script's lines were checked when it was read; an action made in code is checked here.
    if (action.type->check) {
        if (std::string why = action.type->check(action); !why.empty()) {
            error = action.location + ": " + why;
            return false;
        }
    }
    return action.type->run(context, action, error);
}

// Runs `seconds` from the engine's present time, not from zero. False means that an action or the
// player failed; a stop by signal returns true, and the caller has to ask StopSignal. The signal
// is looked at once per round, so a frame is never cut short.
bool RunTimeline(engine::Engine& engine, const Script& script, double seconds,
                 const std::function<void(engine::Engine&)>& step, const std::function<void(double)>& onFrame,
                 std::string& error, const std::function<bool(ScriptContext&, std::string&)>& player) {
    const engine::Micros end = engine.Time().Now() + engine::ToMicros(seconds);
    ScriptContext context{engine, engine.Time().Now()};
    std::size_t next = 0;
    while (!StopSignal::Received()) {
        // Every action that is due runs before the next frame.
        while (next < script.actions.size() && context.due <= engine.Time().Now()) {
            // Nothing in this function moves context.due; only the actions and the player, which
            // receive the context, can. While it stays put, the following actions run at the same
            // moment, before any frame.
            const ScriptAction& action = script.actions[next++];
            engine::Log::Info(action.location + ", at " + Seconds(engine.Time().Time()) +
                              " s: " + action.source);
            if (!RunAction(context, action, error)) {
                return false;
            }
        }
        // Tested after the actions, so those due exactly at the end still run, and a run of 0
        // seconds performs its due actions without a single frame. The last frame may pass the
        // end, as frames are not shortened.
        if (engine.Time().Now() >= end) {
            break;
        }
        // The player comes after the script's actions and before the fingers and the step, so it
        // decides on the state from which the coming frame starts.
        if (player && !player(context, error)) {
            return false;
        }
        context.fingers.BeforeFrame(engine);
        step(engine);
        if (onFrame) {
            onFrame(engine.Time().Time());
        }
    }
    // Actions left over are no failure, only a line in the log. After a signal they are to be
    // expected, and StoppedOr tells of the stop.
    if (next < script.actions.size() && !StopSignal::Received()) {
        engine::Log::Info("the run ended before " + script.actions[next].location);
    }
    return true;
}

// Reads the balance and level from the engine's store, so RunHeadless calls it before the session
// is finished.
std::string Summary(engine::Engine& engine) {
    const Preferences profile(engine.Store());
    // A score of "950" that comes back as "950 " loses its blank, equals the exact score again and
    // is printed without brackets.
    std::string balance = NumberFormatter::Instance().shortNotation(profile.Score(), true);
    if (!balance.empty() && balance.back() == ' ') {
        balance.pop_back(); // below 10,000 there is no magnitude name after the blank
    }
    // The exact balance follows in brackets when the short notation rounds it, however long it is.
    const std::string exact = balance == profile.Score() ? "" : " (" + profile.Score() + ")";
    char time[96];
    std::snprintf(time, sizeof time, "%.1f s of game time, %llu frames", engine.Time().Time(),
                  static_cast<unsigned long long>(engine.Time().FrameCount()));
    // The balance comes from the save: what is not UTF-8 in it is written replaced.
    return engine::ValidUtf8(std::string(time) + ": balance " + balance + " coins" + exact +
                             ", player level " + std::to_string(profile.Level()) + "\n");
}

namespace {

// Draws a bar on standard error, over itself with a carriage return, and only when the whole
// percentage changes, so calling it after every frame costs little.
class ProgressBar {
public:
    // Off when standard error is not a terminal, where carriage returns would fill a log file. A
    // length of 0 also turns it off, which keeps Show from dividing by zero.
    explicit ProgressBar(double seconds) : total(seconds), enabled(seconds > 0 && isatty(STDERR_FILENO)) {}
    ~ProgressBar() { End(); }
    void Show(double now) {
        if (!enabled) {
            return;
        }
        // Capped at 1 because the last frame may pass the end.
        const int percent = static_cast<int>(std::floor(100.0 * std::min(1.0, now / total)));
        if (percent == last) {
            return;
        }
        last = percent;
        drawn = true;
        const int width = 40;
        // At 37 percent, 37 * 40 / 100 gives 14 marks and 26 blanks, so the closing bracket stays
        // in place. The width must not exceed the number of marks in the text below, from which
        // the first `filled` are printed.
        const int filled = percent * width / 100;
        std::fprintf(stderr, "\r[%.*s%*s] %3d%%  %.0f / %.0f s", filled,
                     "########################################", width - filled, "", percent, now, total);
        std::fflush(stderr);
    }
    // Ends the bar's line, so that what is printed next starts on a line of its own.
    void End() {
        // Clearing the flag makes a second call harmless: RunHeadless ends the bar itself before
        // it prints errors, and the destructor then adds no empty line.
        if (drawn) {
            std::fputs("\n", stderr);
            drawn = false;
        }
    }

private:
    double total;
    bool enabled;
    bool drawn = false;
    // Starts at a value no percentage has, so that 0 % is drawn too.
    int last = -1;
};

} // namespace

namespace {
// Empty when `file` can be written (without creating it), else why not.
std::string CheckWritable(const std::filesystem::path& file) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A missing file is an ordinary answer here, and with the error code no call throws; the
    // folder is then looked at instead.
    const fs::file_status status = fs::status(file, ec);
    if (fs::is_directory(status)) {
        return file.string() + " is a folder, not a file";
    }
    if (fs::exists(status)) {
        return ::access(file.c_str(), W_OK) == 0
                   ? ""
                   : "cannot write " + file.string() + ": " + std::strerror(errno);
    }
    // A bare name such as "out.json" has no parent path; its folder is the working folder.
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const fs::file_status folderStatus = fs::status(folder, ec);
    if (!fs::exists(folderStatus)) {
        return "cannot write " + file.string() + ": the folder " + folder.string() + " does not exist";
    }
    if (!fs::is_directory(folderStatus)) {
        return "cannot write " + file.string() + ": " + folder.string() + " is not a folder";
    }
    // Creating a file takes both write and search permission on its folder.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        return "cannot write " + file.string() + ": " + std::strerror(errno);
    }
    return {};
}

// True when writing `file` would write over the save or one of the files beside it (by any of
// their names).
bool IsPartOfTheSave(const std::filesystem::path& file, const std::filesystem::path& save) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Finds the same file under another name, such as a link. When a file does not exist yet this
    // is false, and the comparison of names below decides.
    if (fs::equivalent(file, save, ec)) {
        return true;
    }
    std::error_code fileError;
    std::error_code saveError;
    // weakly_canonical also takes paths whose last parts do not exist yet: with a save at
    // /d/save.db, the file /d/./save.db-wal becomes /d/save.db-wal and matches the second suffix.
    const fs::path written = fs::weakly_canonical(file, fileError);
    const std::string saved = fs::weakly_canonical(save, saveError).string();
    if (fileError || saveError) {
        return false;
    }
    // The first three suffixes that are not empty are those SQLite gives to the files it keeps
    // beside a database.
    for (const char* suffix : {"", "-wal", "-shm", "-journal", ".lock"}) {
        if (written == fs::path(saved + suffix)) {
            return true;
        }
    }
    return false;
}
} // namespace

// Skips a message that the log already holds as an error, so a failure logged where it arose and
// also handed back in `error` is shown once.
void ReportError(const std::string& message) {
    if (!engine::Log::Instance().Contains(engine::LogLevel::Error, engine::ValidUtf8(message))) {
        engine::Log::Error(message);
    }
}

// Without a value, exitCode is what the process should return: 1 for a failure, 2 for bad
// arguments, or the code of beforeSave. On success it is left at 1 and means nothing. The session
// starts last, after every check that can refuse the run.
std::optional<PreparedRun> PrepareRun(const Options& options, int& exitCode,
                                      engine::EngineOptions engineOptions,
                                      const std::function<int(const Script&)>& beforeSave) {
    PreparedRun run;
    exitCode = 1;
    if (options.script) {
        run.script = LoadScript(*options.script);
        if (!run.script.error.empty()) {
            ReportError(run.script.error);
            return std::nullopt;
        }
    }
    // ParseOptions lets --screenshot without --seconds through only with a script, so
    // options.script is set here.
    if (options.screenshot && !options.seconds && run.script.Length() <= 0) {
        std::fprintf(stderr,
                     "parkhaven: --screenshot: the script %s lets no game time pass; give --seconds N\n\n%s",
                     options.script->string().c_str(), Usage().c_str());
        exitCode = 2;
        return std::nullopt;
    }
    // Every file the run writes is checked before the run, so that a long run does not fail at
    // its end over a path that was wrong from the start.
    auto outputs = run.script.OutputFiles();
    for (const auto& [option, file] :
         {std::pair{"--state-out", options.stateOut}, {"--screenshot", options.screenshot}}) {
        if (file) {
            outputs.emplace_back(option, *file);
        }
    }
    const std::optional<std::filesystem::path> save = SaveFile(options);
    for (const auto& [where, file] : outputs) {
        if (save && IsPartOfTheSave(file, *save)) {
            ReportError(where + ": " + file.string() + " is the save " + save->string() +
                        " (or a file beside it): it is never written over; choose another file");
            return std::nullopt;
        }
        if (const std::string why = CheckWritable(file); !why.empty()) {
            ReportError(where + ": " + why);
            return std::nullopt;
        }
    }
    if (beforeSave) {
        // The caller's chance to refuse once the script and the output files have been checked; a
        // code other than 0 ends the preparation with no message from here.
        if (const int code = beforeSave(run.script); code != 0) {
            exitCode = code;
            return std::nullopt;
        }
    }
    if (options.report) {
        if (const std::string why = EconomyReport::CheckFolder(*options.report); !why.empty()) {
            ReportError("--report: " + why);
            return std::nullopt;
        }
    }
    if (!options.save && !options.fresh && DataFolderIsFallback()) {
        engine::Log::Warning("neither XDG_DATA_HOME nor HOME is set: the save is kept in " +
                             DataFolder().string() + " (--save PATH chooses another)");
    }
    std::string error;
    run.session = Session::Start(options, error, engineOptions);
    if (!run.session) {
        ReportError(error);
        return std::nullopt;
    }
    return run;
}

// A received signal replaces `code`. The message claims that the game is saved, so this may be
// called only after the session has finished successfully. The time and frames come in as values
// because the engine is not asked again by then.
int StoppedOr(int code, double gameTime, std::uint64_t frames, const Options& options,
              const Session& session) {
    const int signal = StopSignal::Received();
    if (signal == 0) {
        return code;
    }
    // The same condition under which SaveFile() gives no file.
    const std::string saved = options.fresh && !options.save
                                  ? "nothing is saved in a fresh run without --save"
                                  : "the game is saved to " + engine::ValidUtf8(session.SaveDescription());
    std::fprintf(stderr, "parkhaven: stopped by %s after %s s of game time (%llu frames); %s\n",
                 StopSignal::Name(signal).c_str(), Seconds(gameTime).c_str(),
                 static_cast<unsigned long long>(frames), saved.c_str());
    return StopSignal::ExitCode(signal);
}

int RunHeadless(const Options& options) {
    int exitCode = 1;
    auto run = PrepareRun(options, exitCode);
    if (!run) {
        return exitCode;
    }
    const Script& script = run->script;
    // --seconds wins even over a longer script: with 5 given, a script of 12 s is cut off after 5.
    // With neither, the run lasts a minute.
    const double seconds = options.seconds ? *options.seconds : options.script ? script.Length() : 60.0;
    std::string error;
    Session& session = *run->session;
    engine::Engine& engine = session.GetEngine();
    engine::Log::Info("the run starts: " + Seconds(seconds) + " s of game time on " +
                      session.SaveDescription());
    ProgressBar bar(seconds);
    const auto started = std::chrono::steady_clock::now();
    std::optional<Autoplay> autoplay;
    if (options.autoplay) {
        autoplay.emplace(*FindAutoplayPolicy(*options.autoplay));
    }
    // Made in every run; without --report its folder is empty and the calls below are skipped.
    EconomyReport report(options.report.value_or(std::filesystem::path()));
    const bool ok = RunTimeline(
        engine, script, seconds, [](engine::Engine& e) { e.Step(headlessFrame); },
        [&](double now) {
            bar.Show(now);
            if (options.report) {
                report.AfterFrame(engine);
            }
        },
        error,
        autoplay ? std::function<bool(ScriptContext&, std::string&)>(
                       [&autoplay](ScriptContext& c, std::string& e) { return autoplay->BeforeFrame(c, e); })
                 : nullptr);
    bar.End();
    // What the run played is in the save before the files that describe it are written.
    engine.CommitStore();
    // A run stopped by a signal is not a failure and goes on to its report, state and save. After
    // a failed action the store is already committed, but neither the report's end nor the state
    // is written.
    if (!ok) {
        ReportError(error);
        return 1;
    }
    if (options.report && !report.Finish(engine, error)) {
        ReportError(error);
        return 1;
    }
    if (options.stateOut && !WriteState(engine, *options.stateOut, error)) {
        ReportError(error);
        return 1;
    }
    // The summary, time and frames are copied before the session finishes; after that the engine
    // is no longer used.
    const std::string summary = Summary(engine);
    const double time = engine.Time().Time();
    const auto frames = engine.Time().FrameCount();
    if (!session.Finish(error)) {
        ReportError(error);
        return 1;
    }
    if (options.summary) {
        // Counts from just before the first frame to here, so it includes writing the files but
        // not the preparation.
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::printf("Parkhaven headless run: %s", summary.c_str());
        std::printf("Saved to %s; ran in %.2f s of wall time.\n",
                    engine::ValidUtf8(session.SaveDescription()).c_str(), wall);
        // Puts the summary out before StoppedOr writes to standard error, which does not wait for
        // this buffer.
        std::fflush(stdout);
    }
    return StoppedOr(0, time, frames, options, session);
}

} // namespace parkhaven::app
