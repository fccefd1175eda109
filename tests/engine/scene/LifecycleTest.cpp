// The order in which a behaviour's handlers run: nothing while the scene is built, enable and
// disable as active flags and enabled flags change (parents first), Start once before the first
// Update, and behaviours made during a frame joining from the next one.
#include "SceneTestSupport.h"

namespace engine::test {
namespace {

class LifecycleTest : public SceneFixture {};

// Enabling follows the tree, while Start and Update follow the order in which the recorders were
// made. C's recorder is added before P's, so the two orders differ and the test can tell them
// apart.
TEST_F(LifecycleTest, BuildingCallsNothingAndActivationEnablesParentsFirst) {
    // Behaviours are added child first; enabling still goes down from the parent.
    Object* parent = Make("P");
    Object* child = Make("C", parent);
    child->AddComponent<Recorder>(&journal);
    parent->AddComponent<Recorder>(&journal);
    // Neither of these two may show up in an expected journal below: one sits on an inactive
    // object, the other is itself disabled.
    Recorded("Off")->GetObject()->SetActive(false);
    Recorder* disabled = Recorded("Disabled");
    disabled->SetEnabled(false);
    // A toggle before Run() leaves no OnDisable or OnEnable behind.
    child->SetActive(false);
    child->SetActive(true);
    // The copy keeps the names and the journal pointer, so its lines read P and C as well and only
    // their place tells them from the original's.
    scene->Instantiate(*parent);
    EXPECT_TRUE(journal.empty());

    Run();
    EXPECT_EQ(Take(), (Journal{"P.OnEnable", "C.OnEnable", "P.OnEnable", "C.OnEnable"}));

    Frames(1);
    // The original runs C before P, as its recorders were added; the copy runs P before C. Both
    // objects' starts come before the first update.
    EXPECT_EQ(Take(), (Journal{"C.Start", "P.Start", "P.Start", "C.Start", "C.Update", "P.Update", "P.Update",
                               "C.Update"}));
    Frames(1);
    EXPECT_EQ(Take(), (Journal{"C.Update", "P.Update", "P.Update", "C.Update"}));
}

TEST_F(LifecycleTest, StartsOnceBeforeTheFirstUpdateWhenFirstActiveAndEnabled) {
    Recorder* late = Recorded("Late");
    late->SetEnabled(false);
    Recorder* hidden = Recorded("Hidden");
    hidden->GetObject()->SetActive(false);
    Run();
    Frames(2);
    EXPECT_TRUE(Take().empty());

    late->SetEnabled(true);
    hidden->GetObject()->SetActive(true);
    // OnEnable comes within the setter itself, with no frame run; Start waits for the next frame.
    EXPECT_EQ(Take(), (Journal{"Late.OnEnable", "Hidden.OnEnable"}));
    Frames(1);
    EXPECT_EQ(Take(), (Journal{"Late.Start", "Hidden.Start", "Late.Update", "Hidden.Update"}));

    // Off and on again: enable and disable come again, Start does not.
    late->SetEnabled(false);
    Frames(1);
    late->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(late->starts, 1);
    // One update in the frame of its Start and one after it came back; the frame in between ran
    // only Hidden's.
    EXPECT_EQ(late->updates, 2);
    // Late updates ahead of Hidden again: being disabled for a frame did not cost it its place.
    EXPECT_EQ(Take(),
              (Journal{"Late.OnDisable", "Hidden.Update", "Late.OnEnable", "Late.Update", "Hidden.Update"}));
}

TEST_F(LifecycleTest, FixedUpdateWaitsForStart) {
    Recorder* r = Recorded("R");
    Run();
    // The counts fit a step of 0.02 s: 0.05 s gives two steps and leaves 0.01 s, and with the next
    // 0.05 s that makes 0.06 s, or three steps. The first two find R not started, so neither
    // reaches it.
    Frames(1, 0.05); // two physics steps, run before the frame's starts
    EXPECT_EQ(r->fixedUpdates, 0);
    EXPECT_EQ(r->starts, 1);
    Frames(1, 0.05); // three more
    EXPECT_EQ(r->fixedUpdates, 3);
}

// A tree P > C > G with a recorder on each, a root "Off" that is inactive, and a case that first
// arranges the tree and then acts on it.
struct EnableCase {
    const char* name;
    // Runs before the journal is cleared, so what it causes is not part of `expected`.
    std::function<void(Recorder& p, Recorder& c, Recorder& g, Object& off)> arrange;
    std::function<void(Recorder& p, Recorder& c, Recorder& g, Object& off)> act;
    std::vector<std::string> expected;
    bool ordered = true; // disabling is checked as a set, enabling in order
};

void Nothing(Recorder&, Recorder&, Recorder&, Object&) {
}

class EnableTest : public SceneFixture, public ::testing::WithParamInterface<EnableCase> {};

TEST_P(EnableTest, FollowsActiveAndEnabledFlags) {
    Recorder* p = Recorded("P");
    Recorder* c = Recorded("C", p->GetObject());
    Recorder* g = Recorded("G", c->GetObject());
    Object* off = Make("Off");
    off->SetActive(false);
    Run();
    Frames(1);
    GetParam().arrange(*p, *c, *g, *off);
    Take();
    // No frame follows, so the expected lines must come from the calls in `act` themselves.
    GetParam().act(*p, *c, *g, *off);
    if (GetParam().ordered) {
        EXPECT_EQ(Take(), GetParam().expected);
    } else {
        // Sorting both sides drops the order but keeps the count, so a handler called twice still
        // fails.
        EXPECT_EQ(Sorted(Take()), Sorted(GetParam().expected));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EnableTest,
    ::testing::Values(
        EnableCase{"DeactivatingAParentDisablesItsSubtree",
                   Nothing,
                   [](Recorder& p, Recorder&, Recorder&, Object&) { p.GetObject()->SetActive(false); },
                   {"P.OnDisable", "C.OnDisable", "G.OnDisable"},
                   false},
        EnableCase{"ReactivatingEnablesParentsFirst",
                   [](Recorder& p, Recorder&, Recorder&, Object&) { p.GetObject()->SetActive(false); },
                   [](Recorder& p, Recorder&, Recorder&, Object&) { p.GetObject()->SetActive(true); },
                   {"P.OnEnable", "C.OnEnable", "G.OnEnable"}},
        EnableCase{"AnInactiveChildStaysQuietWhileItsParentToggles",
                   [](Recorder&, Recorder& c, Recorder&, Object&) { c.GetObject()->SetActive(false); },
                   [](Recorder& p, Recorder&, Recorder&, Object&) {
                       // C's own flag stays off, which keeps G silent too, though nothing was
                       // changed on G.
                       p.GetObject()->SetActive(false);
                       p.GetObject()->SetActive(true);
                   },
                   {"P.OnDisable", "P.OnEnable"}},
        EnableCase{"ADisabledBehaviourIgnoresItsObject",
                   [](Recorder&, Recorder& c, Recorder&, Object&) { c.SetEnabled(false); },
                   [](Recorder& p, Recorder&, Recorder&, Object&) {
                       // Disabling the behaviour on C leaves its object active, so G below it
                       // still follows P.
                       p.GetObject()->SetActive(false);
                       p.GetObject()->SetActive(true);
                   },
                   {"P.OnDisable", "G.OnDisable", "P.OnEnable", "G.OnEnable"}},
        EnableCase{"EnablingUnderAnInactiveParentCallsNothing",
                   [](Recorder& p, Recorder& c, Recorder&, Object&) {
                       // Two things hold C back; enabling the behaviour in `act` removes one, and
                       // P's inactive object is still the other.
                       c.SetEnabled(false);
                       p.GetObject()->SetActive(false);
                   },
                   [](Recorder&, Recorder& c, Recorder&, Object&) { c.SetEnabled(true); },
                   {}},
        EnableCase{"SettingTheSameFlagAgainCallsNothing",
                   Nothing,
                   [](Recorder& p, Recorder& c, Recorder&, Object&) {
                       p.GetObject()->SetActive(true);
                       c.SetEnabled(true);
                   },
                   {}},
        EnableCase{"MovingUnderAnInactiveObjectDisables",
                   Nothing,
                   [](Recorder&, Recorder& c, Recorder&, Object& off) { c.GetObject()->SetParent(&off); },
                   {"C.OnDisable", "G.OnDisable"},
                   false},
        EnableCase{"MovingBackToTheRootEnables",
                   [](Recorder&, Recorder& c, Recorder&, Object& off) { c.GetObject()->SetParent(&off); },
                   [](Recorder&, Recorder& c, Recorder&, Object&) { c.GetObject()->SetParent(nullptr); },
                   {"C.OnEnable", "G.OnEnable"}},
        EnableCase{"ActivatingTheNewParentEnablesTheMovedSubtree",
                   [](Recorder&, Recorder& c, Recorder&, Object& off) { c.GetObject()->SetParent(&off); },
                   [](Recorder&, Recorder&, Recorder&, Object& off) { off.SetActive(true); },
                   {"C.OnEnable", "G.OnEnable"}}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// Behaviours made inside a frame, wherever in it, are enabled at once and start and update from
// the next frame.
struct JoinCase {
    const char* name;
    // Puts `spawn` where the next frame will run it; taken by value since the hooks keep a copy
    // after this returns.
    std::function<void(Recorder& host, std::function<void()> spawn)> schedule;
};

class JoinTest : public SceneFixture, public ::testing::WithParamInterface<JoinCase> {};

TEST_P(JoinTest, MadeDuringAFrameRunsFromTheNext) {
    Recorder* host = Recorded("Host");
    Run();
    // Host must have started, as FixedUpdate is not called before that.
    Frames(1);
    bool spawned = false;
    GetParam().schedule(*host, [&] {
        // Update and FixedUpdate hooks can fire again in the second frame; only one New is wanted.
        if (!spawned) {
            spawned = true;
            Recorded("New");
        }
    });
    Take();
    Frames(1);
    Journal first = Take();
    // If the hook never ran, the two EXPECT_FALSE lines below would hold for nothing.
    ASSERT_TRUE(spawned);
    EXPECT_TRUE(Has(first, "New.OnEnable"));
    EXPECT_FALSE(Has(first, "New.Start"));
    EXPECT_FALSE(Has(first, "New.Update"));
    Frames(1);
    Journal second = Take();
    EXPECT_TRUE(Has(second, "New.Start") && Has(second, "New.Update"));
}

INSTANTIATE_TEST_SUITE_P(Places, JoinTest,
                         ::testing::Values(JoinCase{"InUpdate",
                                                    [](Recorder& host, std::function<void()> spawn) {
                                                        host.onUpdate = [spawn](Recorder&) { spawn(); };
                                                    }},
                                           JoinCase{"InStart",
                                                    [](Recorder& host, std::function<void()> spawn) {
                                                        // Host has had its one Start, so a second recorder,
                                                        // added now and not yet started, supplies one in the
                                                        // next frame. It has no journal, so its own calls
                                                        // write nothing.
                                                        Recorder* starter =
                                                            host.GetObject()->AddComponent<Recorder>();
                                                        starter->onStart = [spawn](Recorder&) { spawn(); };
                                                    }},
                                           JoinCase{"InFixedUpdate",
                                                    [](Recorder& host, std::function<void()> spawn) {
                                                        // Physics steps come before the frame's starts, so
                                                        // New exists by then and must still be left out.
                                                        host.onFixedUpdate = [spawn](Recorder&) { spawn(); };
                                                    }},
                                           JoinCase{"InATimer",
                                                    [](Recorder& host, std::function<void()> spawn) {
                                                        // Even with no delay this must wait for the frame:
                                                        // run on the spot, New.OnEnable would be lost to the
                                                        // Take() that follows.
                                                        host.Invoke("spawn", 0.0, [spawn] { spawn(); });
                                                    }}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

} // namespace
} // namespace engine::test
