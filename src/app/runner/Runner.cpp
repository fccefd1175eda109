#include "app/runner/Runner.h"

#include "app/runner/StateDump.h"
#include "engine/core/Log.h"
#include "numbers/NumberFormatter.h"
#include "profile/Preferences.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <unistd.h>

namespace parkhaven::app {

static_assert(ScriptFingers::defaultFrameSeconds == headlessFrame,
              "script fingers step in the runner's frames");

bool RunAction(ScriptContext& context, const ScriptAction& action, std::string& error) {
    return action.type->run(context, action, error);
}

bool RunTimeline(engine::Engine& engine, const Script& script, double seconds,
                 const std::function<void(engine::Engine&)>& step, const std::function<void(double)>& onFrame,
                 std::string& error) {
    const engine::Micros end = engine.Time().Now() + engine::ToMicros(seconds);
    ScriptContext context{engine, engine.Time().Now()};
    std::size_t next = 0;
    for (;;) {
        // Every action that is due runs before the next frame.
        while (next < script.actions.size() && context.due <= engine.Time().Now()) {
            if (!RunAction(context, script.actions[next++], error)) {
                return false;
            }
        }
        if (engine.Time().Now() >= end) {
            break;
        }
        context.fingers.BeforeFrame(engine);
        step(engine);
        if (onFrame) {
            onFrame(engine.Time().Time());
        }
    }
    if (next < script.actions.size()) {
        engine::Log::Info("the run ended before script line " + std::to_string(script.actions[next].line));
    }
    return true;
}

std::string Summary(engine::Engine& engine) {
    const Preferences profile(engine.Store());
    std::string balance = NumberFormatter::Instance().shortNotation(profile.Score(), true);
    if (!balance.empty() && balance.back() == ' ') {
        balance.pop_back(); // below 10,000 there is no magnitude name after the blank
    }
    char line[256];
    std::snprintf(line, sizeof line,
                  "%.1f s of game time, %llu frames: balance %s coins (%s), player level %d\n",
                  engine.Time().Time(), static_cast<unsigned long long>(engine.Time().FrameCount()),
                  profile.Score().c_str(), balance.c_str(), profile.Level());
    return line;
}

namespace {

class ProgressBar {
public:
    explicit ProgressBar(double total) : total(total), enabled(total > 0 && isatty(STDERR_FILENO)) {}
    ~ProgressBar() {
        if (enabled && drawn) {
            std::fputs("\n", stderr);
        }
    }
    void Show(double now) {
        if (!enabled) {
            return;
        }
        const int percent = static_cast<int>(std::floor(100.0 * std::min(1.0, now / total)));
        if (percent == last) {
            return;
        }
        last = percent;
        drawn = true;
        const int width = 40;
        const int filled = percent * width / 100;
        std::fprintf(stderr, "\r[%.*s%*s] %3d%%  %.0f / %.0f s", filled,
                     "########################################", width - filled, "", percent, now, total);
        std::fflush(stderr);
    }

private:
    double total;
    bool enabled;
    bool drawn = false;
    int last = -1;
};

} // namespace

std::optional<PreparedRun> PrepareRun(const Options& options, engine::EngineOptions engineOptions) {
    PreparedRun run;
    if (options.script) {
        run.script = LoadScript(*options.script);
        if (!run.script.error.empty()) {
            std::fprintf(stderr, "parkhaven: %s\n", run.script.error.c_str());
            return std::nullopt;
        }
    }
    std::string error;
    run.session = Session::Start(options, error, engineOptions);
    if (!run.session) {
        std::fprintf(stderr, "parkhaven: %s\n", error.c_str());
        return std::nullopt;
    }
    return run;
}

int RunHeadless(const Options& options) {
    auto run = PrepareRun(options);
    if (!run) {
        return 1;
    }
    const Script& script = run->script;
    const double seconds = options.seconds ? *options.seconds : options.script ? script.Length() : 60.0;
    std::string error;
    Session& session = *run->session;
    engine::Engine& engine = session.GetEngine();
    ProgressBar bar(seconds);
    const auto started = std::chrono::steady_clock::now();
    const bool ok = RunTimeline(
        engine, script, seconds, [](engine::Engine& e) { e.Step(headlessFrame); },
        [&bar](double now) { bar.Show(now); }, error);
    if (!ok) {
        std::fprintf(stderr, "parkhaven: %s\n", error.c_str());
        return 1;
    }
    if (options.stateOut && !WriteState(engine, *options.stateOut, error)) {
        std::fprintf(stderr, "parkhaven: %s\n", error.c_str());
        return 1;
    }
    const std::string summary = Summary(engine);
    if (!session.Finish(error)) {
        std::fprintf(stderr, "parkhaven: %s\n", error.c_str());
        return 1;
    }
    if (options.summary) {
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::printf("Parkhaven headless run: %s", summary.c_str());
        std::printf("Saved to %s; ran in %.2f s of wall time.\n", session.SaveDescription().c_str(), wall);
    }
    return 0;
}

} // namespace parkhaven::app
