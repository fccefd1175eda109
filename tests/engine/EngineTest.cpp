// The engine's frame: physics steps for the time owed (bounded after a stall), switching scenes,
// at once or by a background load whose switch is held back, and the store's commits, every
// frame or paced by the wall clock.
#include "engine/Engine.h"
#include "engine/scene/SceneTestSupport.h"

#include "engine/core/Log.h"
#include "engine/store/MirroredStore.h"
#include "engine/time/Timers.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Widgets.h"

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace engine::test {
namespace {

struct PhysicsCase {
    const char* name;
    int maxCatchUpSteps;
    std::vector<double> frames;
    std::uint64_t steps;
};

class PhysicsStepTest : public ::testing::TestWithParam<PhysicsCase> {};

TEST_P(PhysicsStepTest, RunsOneStepPerFixedStepOwed) {
    MemoryStore store;
    EngineOptions options;
    options.maxCatchUpSteps = GetParam().maxCatchUpSteps;
    Engine engine(store, options);
    for (double dt : GetParam().frames) {
        engine.Step(dt);
    }
    EXPECT_EQ(engine.PhysicsSteps(), GetParam().steps);
}

INSTANTIATE_TEST_SUITE_P(Frames, PhysicsStepTest,
                         ::testing::Values(PhysicsCase{"CarriesTheRemainderOver", 0, {0.05, 0.05}, 5},
                                           PhysicsCase{"ShortFramesAddUp", 0, {0.01, 0.01, 0.01}, 1},
                                           PhysicsCase{"ExactSteps", 0, {0.02, 0.02, 0.02}, 3},
                                           PhysicsCase{"UnboundedCatchesUpInFull", 0, {1.0}, 50},
                                           PhysicsCase{"AStallIsBoundedAndTheRestDropped", 5, {1.0, 0.02}, 6},
                                           PhysicsCase{"AStallKeepsThePartStep", 5, {1.01, 0.01}, 6},
                                           PhysicsCase{"ABoundNotReachedChangesNothing", 5, {0.05, 0.05}, 5},
                                           PhysicsCase{"NegativeFramesOweNothing", 0, {-1.0, 0.02}, 1}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// A running scene "Test" with the recorder "Old", and a scene "Next" the engine can build.
class SceneSwitchTest : public SceneFixture {
protected:
    SceneSwitchTest() {
        old = Recorded("Old");
        engine->RegisterScene("Next", [this](Engine&) {
            ++built;
            auto next = std::make_unique<Scene>("Next");
            next->Create("New")->AddComponent<Recorder>(&journal);
            return next;
        });
        Run();
        Frames(1);
        Take();
    }

    Recorder* old;
    int built = 0;
};

TEST_F(SceneSwitchTest, LoadSceneSwitchesAtOnce) {
    ASSERT_TRUE(engine->LoadScene("Next"));
    EXPECT_EQ(engine->ActiveScene()->Name(), "Next");
    EXPECT_EQ(Take(), (Journal{"Old.OnDisable", "Old.OnDestroy", "New.OnEnable"}));
    Frames(1);
    EXPECT_EQ(Take(), (Journal{"New.Start", "New.Update"}));
}

TEST_F(SceneSwitchTest, LoadSceneFromInsideAFrameSwitchesAtItsEnd) {
    // The old scene is being walked while its behaviour asks: it must live to the frame's end.
    old->onUpdate = [this](Recorder&) { engine->LoadScene("Next"); };
    Frames(1);
    EXPECT_EQ(engine->ActiveScene()->Name(), "Next");
    EXPECT_EQ(Take(), (Journal{"Old.Update", "Old.OnDisable", "Old.OnDestroy", "New.OnEnable"}));
}

TEST_F(SceneSwitchTest, AnAsyncLoadIsHeldBackUntilActivationIsAllowed) {
    AsyncOperation* op = engine->LoadSceneAsync("Next");
    ASSERT_NE(op, nullptr);
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_FALSE(op->allowSceneActivation);
    EXPECT_EQ(built, 1);
    Frames(3);
    EXPECT_EQ(engine->ActiveScene()->Name(), "Test");
    EXPECT_EQ(Take(), (Journal{"Old.Update", "Old.Update", "Old.Update"}));
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);

    // Allowed during a frame: the switch comes at the end of that same frame.
    old->onUpdate = [op](Recorder&) { op->allowSceneActivation = true; };
    Frames(1);
    EXPECT_EQ(engine->ActiveScene()->Name(), "Next");
    EXPECT_EQ(Take(), (Journal{"Old.Update", "Old.OnDisable", "Old.OnDestroy", "New.OnEnable"}));
    EXPECT_TRUE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    Frames(1);
    EXPECT_EQ(Take(), (Journal{"New.Start", "New.Update"}));
    EXPECT_EQ(built, 1);
}

TEST_F(SceneSwitchTest, TheOldScenesTimersAndTweensEndWithIt) {
    bool fired = false;
    old->Invoke("late", 1.0, [&] { fired = true; });
    scene->Destroy(scene->Create("Doomed"), 1.0);
    Image* image = old->GetObject()->AddComponent<Image>();
    engine->GetTweens().Fill(*image, 0.0f, 1.0, [&] { fired = true; });
    ASSERT_GT(engine->GetTimers().Count(), 0u);
    ASSERT_GT(engine->GetTweens().Count(), 0u);

    engine->LoadSceneAsync("Next")->allowSceneActivation = true;
    Frames(1);
    EXPECT_EQ(engine->ActiveScene()->Name(), "Next");
    EXPECT_EQ(engine->GetTimers().Count(), 0u);
    EXPECT_EQ(engine->GetTweens().Count(), 0u);
    Frames(100);
    EXPECT_FALSE(fired);
}

TEST_F(SceneSwitchTest, UnknownScenesAreRefusedAndTheSceneRunsOn) {
    Log::Instance().Clear();
    EXPECT_FALSE(engine->LoadScene("Missing"));
    EXPECT_EQ(engine->LoadSceneAsync("Missing"), nullptr);
    EXPECT_TRUE(Log::Instance().Contains(LogLevel::Error, "Missing"));
    Frames(1);
    EXPECT_EQ(engine->ActiveScene()->Name(), "Test");
    EXPECT_EQ(Take(), (Journal{"Old.Update"}));
    EXPECT_EQ(built, 0);
}

// A store that keeps what each commit made durable, and counts the commits that had writes and
// the attempts that failed (while `failing`, as a full disk would: the writes stay pending).
class LedgerStore final : public MirroredStore {
public:
    void Save() override { Commit(); }
    void Commit() override {
        if (dirty && failing) {
            ++failures;
        } else if (dirty) {
            durable = values;
            ++commits;
            dirty = false;
        }
    }
    bool LastCommitFailed() const override { return dirty && failing; }
    int Durable(const std::string& key) const {
        auto it = durable.find(key);
        return it == durable.end() ? -1 : std::get<std::int32_t>(it->second);
    }

    ValueMap durable;
    int commits = 0;
    int failures = 0;
    bool failing = false;

private:
    void Changed(Entry&) override { dirty = true; }
    bool dirty = false;
};

// An engine on a ledger store whose commit clock the test moves by hand (in microseconds), with
// the scene "Test" running the recorder "Old" and a scene "Next" to switch to.
class CommitPacingTest : public ::testing::Test {
protected:
    void Start(double interval) {
        EngineOptions options;
        options.commitInterval = interval;
        options.commitClock = [this] { return now; };
        engine = std::make_unique<Engine>(store, options);
        auto test = std::make_unique<Scene>("Test");
        old = test->Create("Old")->AddComponent<Recorder>();
        engine->RegisterScene("Next", [](Engine&) { return std::make_unique<Scene>("Next"); });
        engine->LoadScene(std::move(test));
    }
    // `count` frames, each writing the frame's number to "frame" and taking `wall` µs.
    void WritingFrames(int count, std::int64_t wall) {
        for (int i = 0; i < count; ++i) {
            store.SetInt("frame", ++written);
            now += wall;
            engine->Step(0.02);
        }
    }

    LedgerStore store;
    std::int64_t now = 1'000'000;
    int written = 0;
    std::unique_ptr<Engine> engine;
    Recorder* old = nullptr;
};

struct PacingCase {
    const char* name;
    double interval;   // wall seconds; 0: every frame
    std::int64_t wall; // µs of wall time each frame takes
    int frames;
    int commits; // commits of those frames
};

class CommitPacingCaseTest : public CommitPacingTest, public ::testing::WithParamInterface<PacingCase> {};

TEST_P(CommitPacingCaseTest, CommitsAtMostOncePerInterval) {
    const PacingCase& c = GetParam();
    Start(c.interval);
    const int atStart = store.commits;
    WritingFrames(c.frames, c.wall);
    EXPECT_EQ(store.commits - atStart, c.commits);
    if (c.commits > 0) {
        // The last commit holds the last frame that ended an interval, whole.
        const std::int64_t perCommit = c.frames / c.commits;
        EXPECT_EQ(store.Durable("frame"), static_cast<int>(c.commits * perCommit));
    }
}

INSTANTIATE_TEST_SUITE_P(Clocks, CommitPacingCaseTest,
                         ::testing::Values(PacingCase{"NoIntervalCommitsEveryFrame", 0.0, 0, 10, 10},
                                           PacingCase{"FastFramesShareACommit", 0.02, 5'000, 100, 25},
                                           PacingCase{"SlowFramesEachCommit", 0.02, 50'000, 10, 10},
                                           PacingCase{"AFrozenClockHoldsEveryWriteBack", 0.02, 0, 100, 0}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(CommitPacingTest, TheEngineEndCommitsWhatIsPending) {
    Start(0.02);
    WritingFrames(3, 0);
    EXPECT_EQ(store.Durable("frame"), -1);
    old->onDestroy = [this](Recorder&) { store.SetInt("ended", 1); };
    engine.reset();
    EXPECT_EQ(store.Durable("frame"), 3);
    EXPECT_EQ(store.Durable("ended"), 1) << "what the scene wrote as it ended";
}

TEST_F(CommitPacingTest, AnExplicitSaveIsNotHeldBack) {
    Start(0.02);
    old->onUpdate = [this](Recorder&) {
        store.SetInt("bought", 1);
        engine->Store().Save();
        store.SetInt("after", 1);
    };
    WritingFrames(1, 0);
    EXPECT_EQ(store.Durable("bought"), 1);
    EXPECT_EQ(store.Durable("after"), -1) << "written after the save: waits for the interval";
}

TEST_F(CommitPacingTest, AClockThatGoesBackCountsTheIntervalFromWhereItWent) {
    Start(0.02);
    WritingFrames(4, 5'000); // one commit
    const int before = store.commits;
    now -= 10'000'000; // ten seconds back
    WritingFrames(5, 5'000);
    EXPECT_EQ(store.commits, before + 1) << "not held back until the clock catches up";
    EXPECT_EQ(store.Durable("frame"), written);
}

TEST_F(CommitPacingTest, BlockingWorkCommitsWhatIsPendingBeforeItWaits) {
    Start(0.02);
    WritingFrames(2, 0);
    ASSERT_EQ(store.Durable("frame"), -1);
    EXPECT_EQ(engine->RunBlocking([this] { return store.Durable("frame"); }), 2)
        << "durable while the work runs";
}

TEST_F(CommitPacingTest, BlockingWorkInsideAFrameCommitsNoHalfFrame) {
    Start(0.02);
    WritingFrames(2, 0);
    int durableDuringTheWait = 0;
    old->onUpdate = [&](Recorder&) {
        store.SetInt("frame", 99); // the first half of this frame
        durableDuringTheWait = engine->RunBlocking([this] { return store.Durable("frame"); });
        store.SetInt("second half", 1);
    };
    engine->Step(0.02);
    EXPECT_EQ(durableDuringTheWait, -1) << "nothing of the frame in flight is committed by the wait";
}

TEST_F(CommitPacingTest, AFailedCommitIsRetriedAtTheNextInterval) {
    Start(0.02);
    store.failing = true;
    WritingFrames(4, 5'000); // the fourth ends the interval: its commit fails
    EXPECT_EQ(store.failures, 1);
    EXPECT_TRUE(store.LastCommitFailed());
    store.failing = false;
    WritingFrames(3, 5'000);
    EXPECT_EQ(store.Durable("frame"), -1) << "the failed attempt started the interval again";
    WritingFrames(1, 5'000);
    EXPECT_EQ(store.Durable("frame"), 8) << "the retry saves the failed frames and those since";
    EXPECT_FALSE(store.LastCommitFailed());

    // Still failing when the engine ends: the writes stay pending for whoever owns the store.
    store.failing = true;
    WritingFrames(1, 0);
    engine.reset();
    EXPECT_EQ(store.failures, 2);
    EXPECT_TRUE(store.LastCommitFailed());
    EXPECT_EQ(store.Durable("frame"), 8);
}

TEST_F(CommitPacingTest, ASceneSwitchCommitsFirst) {
    for (const bool async : {false, true}) {
        SCOPED_TRACE(async ? "async" : "at once");
        store.durable.clear();
        Start(0.02);
        old->onDisable = [this](Recorder&) { store.SetInt("left", written); };
        old->onUpdate = [this, async](Recorder&) {
            if (async) {
                engine->LoadSceneAsync("Next")->allowSceneActivation = true;
            } else {
                engine->LoadScene("Next");
            }
        };
        WritingFrames(1, 0);
        ASSERT_EQ(engine->ActiveScene()->Name(), "Next");
        EXPECT_EQ(store.Durable("frame"), written);
        EXPECT_EQ(store.Durable("left"), written) << "what the old scene wrote as it ended";
        // The switch starts the interval again: the next frame, in the same wall instant, waits.
        WritingFrames(1, 0);
        EXPECT_EQ(store.Durable("frame"), written - 1);
        engine.reset();
    }
}

TEST(BlockingWorkTest, TheFrontEndIsPumpedWhileTheGameWaits) {
    MemoryStore store;
    Engine engine(store);
    std::atomic<int> pumps{0};
    engine.SetPump([&pumps] { ++pumps; });
    // The work ends once it has seen three pumps (or after ten seconds without them): a loaded
    // machine makes the wait longer, never the test's answer different.
    const int answer = engine.RunBlocking([&pumps] {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (pumps < 3 && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return 42;
    });
    EXPECT_EQ(answer, 42);
    EXPECT_GE(pumps, 3) << "the front end is pumped while the work runs";

    engine.SetPump({});
    EXPECT_EQ(engine.RunBlocking([] { return std::string("headless"); }), "headless")
        << "no pump: just waits";
}

} // namespace
} // namespace engine::test
