// Timers by name: due times in whole microseconds, repeats that catch up one period at a time,
// cancelling from inside a handler, timers set by a handler waiting for the next run, and the
// timers of a destroyed behaviour never firing.
#include "engine/time/Timers.h"
#include "engine/Engine.h"
#include "engine/scene/SceneTestSupport.h"

#include <tuple>

namespace engine::test {
namespace {

class TimersTest : public ::testing::Test {
protected:
    // Time moves only through these calls, so a test picks the exact moment of each run and can
    // jump far ahead to leave timers behind.
    void RunAt(double seconds) { timers.Run(ToMicros(seconds)); }
    Timers::Handler Note(std::string what) {
        // The text is captured by value because the handler runs long after Note has returned.
        return [this, what] { fired.push_back(what); };
    }

    Timers timers;
    // Only the addresses serve, as owner keys for setting and cancelling timers; the numbers are
    // never read by the tests.
    int a = 0, b = 0; // two owners
    std::vector<std::string> fired;
};

struct RepeatCase {
    const char* name;
    double firstDelay, period;
    // The counts are totals since the timer was set, not firings per run, and the times must not
    // go back, since all the runs of a case share one timer.
    std::vector<std::pair<double, int>> runs; // run at this time: fired so far
};

class RepeatTest : public TimersTest, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(RepeatTest, FiresAfterTheFirstDelayThenEveryPeriod) {
    int count = 0;
    // A period of 0 means a single firing: the case "Once" stays at 1 even at 10.0. When behind,
    // each missed period fires: with a first delay of 1.0 and a period of 0.5, a run at 3.0 fires
    // for 1.0, 1.5, 2.0, 2.5 and 3.0, so 5 times.
    timers.Repeat(&a, "tick", GetParam().firstDelay, GetParam().period, [&] { ++count; });
    for (auto [at, expected] : GetParam().runs) {
        RunAt(at);
        EXPECT_EQ(count, expected) << "at " << at;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RepeatTest,
    ::testing::Values(RepeatCase{"Once", 0.5, 0.0, {{0.49, 0}, {0.5, 1}, {10.0, 1}}},
                      RepeatCase{
                          "FirstDelayThenPeriod", 1.0, 0.5, {{0.99, 0}, {1.0, 1}, {1.49, 1}, {1.5, 2}}},
                      RepeatCase{"BehindFiresOncePerPeriod", 1.0, 0.5, {{3.0, 5}, {3.2, 5}, {3.5, 6}}},
                      RepeatCase{"NoFirstDelay", 0.0, 0.25, {{0.0, 1}, {0.2, 1}, {0.25, 2}}},
                      RepeatCase{"NegativeDelayIsNow", -1.0, 0.0, {{0.0, 1}, {1.0, 1}}}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(TimersTest, DueTimersFireEarliestFirstAndTiesInTheOrderSet) {
    timers.After(&a, "late", 0.3, Note("late"));
    timers.After(&a, "tie1", 0.2, Note("tie1"));
    timers.After(&a, "early", 0.1, Note("early"));
    timers.After(&b, "tie2", 0.2, Note("tie2"));
    // Falls due at 0.15 and 0.25 within the run to 0.3, and its firings are sorted in among the
    // other timers: one comes before the ties at 0.2, the other after them. The next, at 0.35, is
    // left for a later run.
    timers.Repeat(&b, "every", 0.15, 0.1, Note("every"));
    RunAt(0.3);
    EXPECT_EQ(fired, (Journal{"early", "every", "tie1", "tie2", "every", "late"}));
}

TEST_F(TimersTest, CancelTakesOnlyThatOwnersTimersOfThatName) {
    timers.After(&a, "x", 0.1, Note("a.x"));
    timers.After(&a, "x", 0.2, Note("a.x again"));
    timers.After(&b, "x", 0.1, Note("b.x"));
    timers.After(&a, "y", 0.1, Note("a.y"));
    // One call has to clear both timers named x of this owner, while the same name under the other
    // owner and the other name under this one stay.
    timers.Cancel(&a, "x");
    EXPECT_FALSE(timers.IsRunning(&a, "x"));
    EXPECT_TRUE(timers.IsRunning(&b, "x"));
    RunAt(1.0);
    EXPECT_EQ(fired, (Journal{"b.x", "a.y"}));
    EXPECT_EQ(timers.Count(), 0u);
}

TEST_F(TimersTest, ARepeatCancelledByItsOwnHandlerStops) {
    int count = 0;
    timers.Repeat(&a, "tick", 0.1, 0.1, [&] {
        // The timer is cancelled while its own handler is running. All 100 firings up to 10.0 are
        // due in this run, so the cancel has to end the catching up at once, not only from the
        // next run.
        if (++count == 3) {
            timers.Cancel(&a, "tick");
        }
    });
    RunAt(10.0); // a hundred periods behind
    EXPECT_EQ(count, 3);
    EXPECT_FALSE(timers.IsRunning(&a, "tick"));
    RunAt(20.0);
    EXPECT_EQ(count, 3);
}

TEST_F(TimersTest, AHandlerCanCancelEveryTimerOfItsOwner) {
    // "second" is already due in the same run when this fires, so being due does not protect it
    // from being cancelled. The other owner's timer still fires.
    timers.After(&a, "first", 0.1, [&] { timers.CancelAll(&a); });
    timers.After(&a, "second", 0.2, Note("second"));
    timers.After(&b, "other", 0.2, Note("other"));
    RunAt(1.0);
    EXPECT_EQ(fired, (Journal{"other"}));
}

TEST_F(TimersTest, TimersSetByAHandlerWaitForTheNextRun) {
    // Each firing sets itself again with no delay: one firing per run, never a loop.
    int count = 0;
    // The lambda sets itself again through the captured variable, so `again` and `count` have to
    // stay in scope for as long as timers are run.
    std::function<void()> again = [&] {
        ++count;
        timers.After(&a, "again", 0.0, again);
    };
    timers.After(&a, "again", 0.0, again);
    RunAt(0.0);
    EXPECT_EQ(count, 1);
    RunAt(0.0);
    EXPECT_EQ(count, 2);
    // One set from a handler with a delay is due from the time of the run that set it.
    timers.After(&b, "setter", 0.0, [&] { timers.After(&b, "set", 0.5, Note("set")); });
    // "setter" was due at 0.0 but fires only here, so "set" is due at 1.0 + 0.5 = 1.5. Counted
    // from the setter's own due time it would be due at 0.5 and would already have fired in the
    // run at 1.49.
    RunAt(1.0);
    RunAt(1.49);
    EXPECT_TRUE(fired.empty());
    RunAt(1.5);
    EXPECT_EQ(fired, (Journal{"set"}));
}

// Behaviours' timers run by the engine.
class InvokeTest : public SceneFixture {};

TEST_F(InvokeTest, AFifteenSecondRepeatFallsOnExactFrames) {
    Recorder* r = Recorded("R");
    std::vector<Micros> at;
    r->InvokeRepeating("tick", 15.0, 15.0, [&] { at.push_back(engine->Time().Now()); });
    Run();
    EXPECT_TRUE(r->IsInvoking("tick"));
    // 2250 steps of 0.02 s make 45 s. Each step is 20,000 whole microseconds, so no rounding error
    // builds up and each firing falls on a frame exactly, every 750 frames.
    for (int i = 0; i < 50 * 45; ++i) {
        engine->Step(1.0 / 50.0);
    }
    EXPECT_EQ(engine->Time().Now(), 45'000'000);
    EXPECT_EQ(at, (std::vector<Micros>{15'000'000, 30'000'000, 45'000'000}));
    r->CancelInvoke("tick");
    EXPECT_FALSE(r->IsInvoking("tick"));
}

TEST_F(InvokeTest, RunningTimersAreListedSoonestFirstWithTheObjectsTheyServe) {
    Recorder* r = Recorded("R");
    Object* doomed = Make("Doomed");
    Run();
    r->InvokeRepeating("tick", 1.0, 0.5, [] {});
    r->Invoke("soon", 0.25, [] {});
    // A delayed destruction is itself a timer, listed under the name "destroy" with the object it
    // will destroy and a period of 0.
    scene->Destroy(doomed, 2.0);
    const auto list = [&] {
        std::vector<std::tuple<std::string, const Object*, Micros, Micros>> all;
        engine->GetTimers().ForEach(
            [&](const TimerInfo& t) { all.emplace_back(t.name, t.object, t.due, t.period); });
        return all;
    };
    const Micros now = engine->Time().Now();
    using Row = std::tuple<std::string, const Object*, Micros, Micros>;
    EXPECT_EQ(list(), (std::vector<Row>{{"soon", r->GetObject(), now + 250'000, 0},
                                        {"tick", r->GetObject(), now + 1'000'000, 500'000},
                                        {"destroy", doomed, now + 2'000'000, 0}}));
    // Destroying the object now must also drop its delayed destruction, and the list shows that
    // without a frame being stepped in between.
    scene->Destroy(doomed);
    r->CancelInvoke("soon");
    EXPECT_EQ(list(), (std::vector<Row>{{"tick", r->GetObject(), now + 1'000'000, 500'000}}))
        << "a destroyed object's waiting destruction goes with it";
}

// The victim has a timer due at 0.1 s; the case destroys it (or its parent) before it fires.
struct DeathCase {
    const char* name;
    std::function<void(Recorder& killer, Object& victim)> arrange;
};

class DestroyedTimersTest : public InvokeTest, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(DestroyedTimersTest, NeverFire) {
    Recorder* killer = Recorded("Killer");
    Object* parent = Make("Parent");
    Recorder* victim = Recorded("Victim", parent);
    bool fired = false;
    victim->Invoke("due", 0.1, [&] { fired = true; });
    // Both kinds of timer are first due at 0.1, so each case has to stop a single firing and a
    // repeat alike.
    victim->InvokeRepeating("every", 0.1, 0.02, [&] { fired = true; });
    Run();
    GetParam().arrange(*killer, *victim->GetObject());
    Frames(20);
    EXPECT_FALSE(fired);
    // Not firing is not enough: the destroyed victim's timers must be gone from the list, the
    // repeat included.
    EXPECT_EQ(engine->GetTimers().Count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DestroyedTimersTest,
    ::testing::Values(DeathCase{"BeforeTheyAreDue",
                                [](Recorder&, Object& victim) { victim.GetScene().Destroy(&victim); }},
                      DeathCase{"InTheUpdateOfTheFrameTheyFallDue",
                                [](Recorder& killer, Object& victim) {
                                    Ref<Object> target(&victim);
                                    killer.onUpdate = [target](Recorder& k) {
                                        // Game time is in whole microseconds, so comparing for
                                        // equality works as long as a frame lands on 0.1 exactly.
                                        // The case relies on updates coming before timers within a
                                        // frame.
                                        if (k.GetEngine().Time().Now() == ToMicros(0.1)) {
                                            k.GetScene().Destroy(target.Get());
                                        }
                                    };
                                }},
                      DeathCase{"ByAnEarlierTimerOfTheSameRun",
                                [](Recorder& killer, Object& victim) {
                                    Ref<Object> target(&victim);
                                    // Due a microsecond before the victim's, in the same frame.
                                    killer.Invoke("kill", 0.099999, [target, &killer] {
                                        // The victim's timers are already due in the run that
                                        // fires this, so they have to be dropped in the middle of
                                        // it.
                                        killer.GetScene().Destroy(target.Get());
                                    });
                                }},
                      DeathCase{"WithTheirParent",
                                [](Recorder& killer, Object& victim) {
                                    // Only the parent is destroyed here; the victim and its timers
                                    // have to go with it as its child.
                                    Ref<Object> target(victim.Parent());
                                    killer.onUpdate = [target](Recorder& k) {
                                        if (k.GetEngine().Time().Now() == ToMicros(0.1)) {
                                            k.GetScene().Destroy(target.Get());
                                        }
                                    };
                                }}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

} // namespace
} // namespace engine::test
