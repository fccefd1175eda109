// The frame's lists of behaviours: a frame calls only the behaviours that are enabled and have a
// per-frame or physics handler, always in the order they were made, and changes made during a
// walk (enabling, disabling, destroying, starting) take effect as they would in a walk over
// every behaviour in making order.
#include "SceneTestSupport.h"

namespace engine::test {
namespace {

// A behaviour with no per-frame or physics handler, like most of a park's.
class Quiet final : public BehaviourOf<Quiet> {};

class FrameListTest : public SceneFixture {};

TEST_F(FrameListTest, OnlyEnabledBehavioursWithHandlersStayInTheLists) {
    Recorder* walker = Recorded("Walker");
    Object* props = Make("Props");
    for (int i = 0; i < 5; ++i) {
        props->AddComponent<Quiet>();
    }
    Recorder* off = Recorded("Off");
    off->SetEnabled(false);
    Run();
    Frames(2, 0.04); // the quiet ones run their empty defaults once and leave
    EXPECT_EQ(scene->UpdatingCount(), 1u);
    EXPECT_EQ(scene->FixedUpdatingCount(), 1u);

    off->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(scene->UpdatingCount(), 2u);
    walker->GetObject()->SetActive(false);
    EXPECT_EQ(scene->UpdatingCount(), 1u);
    EXPECT_EQ(scene->FixedUpdatingCount(), 1u);
    scene->Destroy(off->GetObject());
    EXPECT_EQ(scene->UpdatingCount(), 0u);
    Frames(1);
    EXPECT_EQ(scene->UpdatingCount(), 0u);
    walker->GetObject()->SetActive(true);
    Frames(1);
    EXPECT_EQ(scene->UpdatingCount(), 1u);
    EXPECT_EQ(walker->starts, 1);
    EXPECT_EQ(walker->updates, 4);
}

// Three behaviours A, B, C made in that order, all started; one of them changes another during
// its Update; the journal of the next frame's updates.
struct WalkCase {
    const char* name;
    std::function<void(Recorder& a, Recorder& b, Recorder& c)> arrange; // before the frame
    std::function<void(Recorder& a, Recorder& b, Recorder& c)> hook;    // sets onUpdate hooks
    std::vector<std::string> expected;
    std::vector<std::string> next; // the frame after
};

class FrameWalkTest : public SceneFixture, public ::testing::WithParamInterface<WalkCase> {};

TEST_F(FrameListTest, AStartThatEnablesOthersStartsTheLaterOnesInTheSameWalk) {
    Recorder* early = Recorded("Early");
    Recorder* starter = Recorded("Starter");
    Recorder* later = Recorded("Later");
    early->SetEnabled(false);
    later->SetEnabled(false);
    starter->onStart = [&](Recorder&) {
        early->SetEnabled(true);
        later->SetEnabled(true);
    };
    Run();
    Take();
    Frames(1);
    EXPECT_EQ(Take(), (Journal{"Starter.Start", "Early.OnEnable", "Later.OnEnable", "Later.Start",
                               "Starter.Update", "Later.Update"}));
    Frames(1);
    EXPECT_EQ(Take(), (Journal{"Early.Start", "Early.Update", "Starter.Update", "Later.Update"}));
}

TEST_P(FrameWalkTest, ChangesDuringAWalkActInMakingOrder) {
    Recorder* a = Recorded("A");
    Recorder* b = Recorded("B");
    Recorder* c = Recorded("C");
    const std::vector<Ref<Recorder>> handles{a, b, c};
    Run();
    Frames(1);
    GetParam().arrange(*a, *b, *c);
    GetParam().hook(*a, *b, *c);
    Take();
    Frames(1);
    const Journal updates = [this] {
        Journal only;
        for (const std::string& line : Take()) {
            if (line.ends_with(".Update")) {
                only.push_back(line);
            }
        }
        return only;
    }();
    EXPECT_EQ(updates, GetParam().expected);
    for (const Ref<Recorder>& r : handles) { // a destroyed one reads empty
        if (Recorder* live = r.Get()) {
            live->onUpdate = nullptr;
        }
    }
    Frames(1);
    EXPECT_EQ(Take(), GetParam().next);
}

void NoChange(Recorder&, Recorder&, Recorder&) {
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameWalkTest,
    ::testing::Values(WalkCase{"EnablingALaterOneCallsItInThisWalk",
                               [](Recorder&, Recorder&, Recorder& c) { c.SetEnabled(false); },
                               [](Recorder& a, Recorder&, Recorder& c) {
                                   a.onUpdate = [&c](Recorder&) { c.SetEnabled(true); };
                               },
                               {"A.Update", "B.Update", "C.Update"},
                               {"A.Update", "B.Update", "C.Update"}},
                      WalkCase{"EnablingAnEarlierOneWaitsForTheNextWalk",
                               [](Recorder& a, Recorder&, Recorder&) { a.SetEnabled(false); },
                               [](Recorder& a, Recorder&, Recorder& c) {
                                   c.onUpdate = [&a](Recorder&) { a.SetEnabled(true); };
                               },
                               {"B.Update", "C.Update"},
                               {"A.Update", "B.Update", "C.Update"}},
                      WalkCase{"DisablingALaterOneSkipsIt",
                               NoChange,
                               [](Recorder& a, Recorder& b, Recorder&) {
                                   a.onUpdate = [&b](Recorder&) { b.SetEnabled(false); };
                               },
                               {"A.Update", "C.Update"},
                               {"A.Update", "C.Update"}},
                      WalkCase{"OffAndOnAgainInOneWalkIsCalledOnce",
                               NoChange,
                               [](Recorder& a, Recorder& b, Recorder&) {
                                   a.onUpdate = [&b](Recorder&) {
                                       b.SetEnabled(false);
                                       b.SetEnabled(true);
                                   };
                               },
                               {"A.Update", "B.Update", "C.Update"},
                               {"A.Update", "B.Update", "C.Update"}},
                      WalkCase{"ReEnabledBetweenFramesKeepsItsPlace",
                               [](Recorder& a, Recorder&, Recorder&) {
                                   a.SetEnabled(false);
                                   a.SetEnabled(true);
                               },
                               [](Recorder&, Recorder&, Recorder&) {},
                               {"A.Update", "B.Update", "C.Update"},
                               {"A.Update", "B.Update", "C.Update"}},
                      WalkCase{"DestroyingALaterOneSkipsIt",
                               NoChange,
                               [](Recorder& a, Recorder& b, Recorder&) {
                                   a.onUpdate = [&b](Recorder&) { b.GetScene().Destroy(b.GetObject()); };
                               },
                               {"A.Update", "C.Update"},
                               {"A.Update", "C.Update"}},
                      WalkCase{"AnUnstartedOneEnabledInAWalkStartsInTheNextFrame",
                               [](Recorder& a, Recorder&, Recorder&) {
                                   Object* late = a.GetScene().Create("Late", a.GetObject());
                                   late->AddComponent<Recorder>(a.journal);
                                   late->SetActive(false);
                               },
                               [](Recorder& a, Recorder&, Recorder&) {
                                   a.onUpdate = [](Recorder& me) {
                                       me.GetObject()->Find("Late")->SetActive(true);
                                   };
                               },
                               {"A.Update", "B.Update", "C.Update"},
                               {"Late.Start", "A.Update", "B.Update", "C.Update", "Late.Update"}}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// An earlier one whose entry was already tidied away (it was disabled a frame before) comes back
// at a new place ahead of the one being called: the walk goes on after the caller, which is not
// called again, in the per-frame walk and in the physics step's.
TEST_F(FrameListTest, EnablingAnEarlierTidiedAwayOneDoesNotCallTheCallerAgain) {
    Recorder* a = Recorded("A");
    Recorder* b = Recorded("B");
    Recorder* c = Recorded("C");
    Run();
    Frames(1);
    a->SetEnabled(false);
    Frames(1); // the walks drop A's empty entry
    c->onUpdate = [a](Recorder&) { a->SetEnabled(true); };
    Take();
    Frames(1);
    Journal updates;
    for (const std::string& line : Take()) {
        if (line.ends_with(".Update")) {
            updates.push_back(line);
        }
    }
    EXPECT_EQ(updates, (Journal{"B.Update", "C.Update"}));

    c->onUpdate = nullptr;
    a->SetEnabled(false);
    Frames(1);
    const int aBefore = a->fixedUpdates, bBefore = b->fixedUpdates, cBefore = c->fixedUpdates;
    c->onFixedUpdate = [a](Recorder&) { a->SetEnabled(true); };
    Frames(1, frame); // one physics step
    EXPECT_EQ(a->fixedUpdates - aBefore, 0);
    EXPECT_EQ(b->fixedUpdates - bBefore, 1);
    EXPECT_EQ(c->fixedUpdates - cBefore, 1);
}

// A destroyed object's behaviour is out of the walks at once, also when its OnDisable (run as it
// is destroyed) shows the object again.
TEST_F(FrameListTest, ADestroyedOneWhoseOnDisableShowsItsObjectAgainIsNotCalled) {
    Recorder* a = Recorded("A");
    Run();
    Frames(1);
    int fixedAfter = 0;
    a->onDisable = [](Recorder& me) { me.GetObject()->SetActive(true); };
    a->onFixedUpdate = [&fixedAfter](Recorder&) { ++fixedAfter; };
    scene->Destroy(a->GetObject());
    EXPECT_EQ(scene->UpdatingCount(), 0u);
    EXPECT_EQ(scene->FixedUpdatingCount(), 0u);
    Take();
    Frames(1, 2 * frame); // two physics steps and an update before it is freed
    const Journal lines = Take();
    EXPECT_FALSE(Has(lines, "A.Update"));
    EXPECT_TRUE(Has(lines, "A.OnDestroy"));
    EXPECT_EQ(fixedAfter, 0);
}

// Made during an Update and destroyed at once, before its Start: freed at the end of the frame
// and never started.
TEST_F(FrameListTest, OneMadeAndDestroyedInAFrameNeverStarts) {
    Recorder* a = Recorded("A");
    Run();
    Frames(1);
    bool made = false;
    a->onUpdate = [&made](Recorder& me) {
        if (!std::exchange(made, true)) {
            Object* o = me.GetScene().Create("N");
            o->AddComponent<Recorder>(me.journal);
            me.GetScene().Destroy(o);
        }
    };
    Take();
    Frames(2);
    const Journal lines = Take();
    EXPECT_TRUE(Has(lines, "N.OnDestroy"));
    EXPECT_FALSE(Has(lines, "N.Start"));
}

} // namespace
} // namespace engine::test

namespace engine::test {
namespace {

// Phases by the object's name: "Top ..." 0, "Mid ..." 1, anything else 2.
std::uint8_t PhaseByName(const Behaviour& b) {
    const std::string& name = b.GetObject()->Name();
    return name.starts_with("Top") ? 0 : name.starts_with("Mid") ? 1 : 2;
}

TEST_F(FrameListTest, TickPhasesRunPhaseByPhaseEachInMakingOrderWhileStartsKeepMakingOrder) {
    scene->SetTickPhases(PhaseByName);
    Recorder* last = Recorded("Last");
    Recorder* mid = Recorded("Mid 1");
    Recorder* top = Recorded("Top");
    Run();
    Frames(1);
    EXPECT_EQ(Take(), (Journal{"Last.OnEnable", "Mid 1.OnEnable", "Top.OnEnable", "Last.Start", "Mid 1.Start",
                               "Top.Start", "Top.Update", "Mid 1.Update", "Last.Update"}));

    // One made later joins its phase at its making place: before a later phase's older ones.
    Take();
    Recorder* newer = Recorded("Mid 2");
    Frames(1);
    EXPECT_EQ(Take(), (Journal{"Mid 2.OnEnable", "Mid 2.Start", "Top.Update", "Mid 1.Update", "Mid 2.Update",
                               "Last.Update"}));

    // Enabled during a walk by a later phase, an earlier one waits for the next frame; a later one
    // enabled by an earlier one is called in this walk.
    top->SetEnabled(false);
    last->SetEnabled(false);
    mid->onUpdate = [&](Recorder&) { last->SetEnabled(true); };
    newer->onUpdate = [&](Recorder&) { top->SetEnabled(true); };
    Take();
    Frames(1);
    EXPECT_EQ(Take(),
              (Journal{"Mid 1.Update", "Last.OnEnable", "Mid 2.Update", "Top.OnEnable", "Last.Update"}));
    mid->onUpdate = nullptr;
    newer->onUpdate = nullptr;
    Frames(1);
    EXPECT_EQ(Take(), (Journal{"Top.Update", "Mid 1.Update", "Mid 2.Update", "Last.Update"}));

    // The physics steps keep the phases too.
    std::vector<std::string> steps;
    for (Recorder* r : {last, mid, top, newer}) {
        r->onFixedUpdate = [&steps](Recorder& self) { steps.push_back(self.GetObject()->Name()); };
    }
    Frames(1);
    EXPECT_EQ(steps, (std::vector<std::string>{"Top", "Mid 1", "Mid 2", "Last"}));
}

} // namespace
} // namespace engine::test
