// Timed sequences: run at once up to the first wait, resumed when the wait is over in game time
// or in the next frame, and stopped for good when the owner's object is destroyed or deactivated.
#include "engine/time/Sequence.h"
#include "engine/scene/SceneTestSupport.h"
#include "engine/time/Clock.h"

namespace engine::test {
namespace {

// Notes the game time at its start and after each wait.
Sequence Timed(const Clock* clock, std::vector<Micros>* at, std::vector<double> waits) {
    // The first note is taken inside the StartSequence call, before any wait. `waits` is taken by
    // value so that the coroutine holds its own copy; a reference to the caller's temporary list
    // would dangle after the first co_await.
    at->push_back(clock->Now());
    for (double wait : waits) {
        co_await Wait(wait);
        at->push_back(clock->Now());
    }
}

// Notes the frame at its start and after each of `count` next-frame waits.
Sequence FrameByFrame(const Clock* clock, std::vector<std::uint64_t>* at, int count) {
    at->push_back(clock->FrameCount());
    for (int i = 0; i < count; ++i) {
        // Gives count + 1 entries in all: started in frame 1 with a count of 2, it notes 1, 2 and
        // 3.
        co_await NextFrame();
        at->push_back(clock->FrameCount());
    }
}

// Runs until stopped; `alive` is true while its frame exists.
struct Alive {
    bool* flag;
    // Runs when the coroutine's frame is destroyed, even while suspended at a wait, so a test can
    // tell a dropped sequence from one that is merely not resumed. It writes through a plain
    // pointer: the flag has to outlive the sequence.
    ~Alive() { *flag = false; }
};
Sequence Forever(bool* alive, int* resumes) {
    *alive = true;
    Alive guard{alive};
    for (;;) {
        // The loop has no exit, so the sequence ends only when its suspended frame is destroyed.
        // `resumes` grows by one per 0.1 s of game time and so tells how long it ran.
        co_await Wait(0.1);
        ++*resumes;
    }
}

class SequenceTest : public SceneFixture {
protected:
    // The owner is added before Run, so each test begins with it in a running scene at game time
    // 0.
    SequenceTest() {
        owner = Recorded("Owner");
        Run();
    }
    Recorder* owner;
};

TEST_F(SequenceTest, RunsAtOnceUpToTheFirstWaitThenResumesWhenEachWaitIsOver) {
    std::vector<Micros> at;
    owner->StartSequence(Timed(&Time(), &at, {1.75, 0.5, 0.0}));
    EXPECT_EQ(at, (std::vector<Micros>{0}));
    Frames(34, 0.05);
    EXPECT_EQ(at.size(), 1u) << "not yet at 1.70";
    // The frame at 1.75 ends the first wait and the one at 2.25 the second. The wait of 0.0 still
    // costs a frame: it resumes at 2.30, not again at 2.25.
    Frames(100, 0.05);
    EXPECT_EQ(at, (std::vector<Micros>{0, 1'750'000, 2'250'000, 2'300'000}));
}

TEST_F(SequenceTest, AWaitCountsFromTheFrameThatStartedIt) {
    std::vector<Micros> at;
    // Started at 0.06, the wait of 0.1 is over at 0.16. With a frame every 0.03, 0.15 is too early
    // and 0.18 resumes it.
    owner->onUpdate = [&](Recorder& r) {
        if (r.updates == 2) { // at 0.06
            r.StartSequence(Timed(&Time(), &at, {0.1}));
        }
    };
    Frames(10, 0.03);
    EXPECT_EQ(at, (std::vector<Micros>{60'000, 180'000})) << "the first frame at or after 0.16";
}

TEST_F(SequenceTest, NextFrameResumesOnceAFrame) {
    std::vector<std::uint64_t> between, inUpdate;
    Frames(1);
    owner->StartSequence(FrameByFrame(&Time(), &between, 2));
    owner->onUpdate = [&](Recorder& r) {
        // The sequence notes its frame before StartSequence returns, so the list is no longer
        // empty at the next update and a second sequence never starts.
        if (inUpdate.empty()) {
            r.StartSequence(FrameByFrame(&Time(), &inUpdate, 2));
        }
    };
    Frames(5);
    EXPECT_EQ(between, (std::vector<std::uint64_t>{1, 2, 3}));
    // Started during the update of frame 2, it has to wait for frame 3 and not resume again within
    // frame 2.
    EXPECT_EQ(inUpdate, (std::vector<std::uint64_t>{2, 3, 4}));
}

TEST_F(SequenceTest, ASequenceWithoutWaitsEndsAtOnce) {
    std::vector<Micros> at;
    owner->StartSequence(Timed(&Time(), &at, {}));
    Frames(2);
    EXPECT_EQ(at, (std::vector<Micros>{0}));
}

// What happens to a running sequence when its owner changes.
struct StopCase {
    const char* name;
    std::function<void(Recorder& owner)> act;
    bool keepsRunning;
};

class SequenceStopTest : public SequenceTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(SequenceStopTest, StopsWithItsOwnersObject) {
    Object* parent = Make("Parent");
    owner->GetObject()->SetParent(parent);
    bool alive = false;
    int resumes = 0;
    owner->StartSequence(Forever(&alive, &resumes));
    Frames(10); // resumed at 0.1 and 0.2
    ASSERT_EQ(resumes, 2);
    GetParam().act(*owner);
    Frames(1);
    EXPECT_EQ(alive, GetParam().keepsRunning);
    Frames(20);
    // The owner may be destroyed by now, so it is touched only in the case that leaves it alive.
    if (GetParam().keepsRunning) {
        EXPECT_EQ(resumes, 6);     // 0.1 to 0.6
        owner->StopAllSequences(); // before `alive` goes out of scope
    } else {
        EXPECT_EQ(resumes, 2);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SequenceStopTest,
    ::testing::Values(StopCase{"Destroyed", [](Recorder& r) { r.GetScene().Destroy(r.GetObject()); }, false},
                      StopCase{"ParentDestroyed",
                               [](Recorder& r) { r.GetScene().Destroy(r.GetObject()->Parent()); }, false},
                      StopCase{"DeactivatedAndActivatedAgain",
                               [](Recorder& r) {
                                   // The object is active again before the next frame, yet
                                   // deactivating has already ended the sequence and activating
                                   // does not bring it back.
                                   r.GetObject()->SetActive(false);
                                   r.GetObject()->SetActive(true);
                               },
                               false},
                      StopCase{"ParentDeactivated",
                               [](Recorder& r) { r.GetObject()->Parent()->SetActive(false); }, false},
                      StopCase{"DeactivatedWhileTheBehaviourIsDisabled",
                               [](Recorder& r) {
                                   // Disabling alone leaves a sequence running, as the last case
                                   // shows, so deactivating the object has to stop the sequences
                                   // of a disabled behaviour too.
                                   r.SetEnabled(false);
                                   r.GetObject()->SetActive(false);
                               },
                               false},
                      StopCase{"DestroyedWhileTheBehaviourIsDisabled",
                               [](Recorder& r) {
                                   r.SetEnabled(false);
                                   r.GetScene().Destroy(r.GetObject());
                               },
                               false},
                      StopCase{"StoppedByItsBehaviour", [](Recorder& r) { r.StopAllSequences(); }, false},
                      StopCase{"BehaviourDisabledOnly", [](Recorder& r) { r.SetEnabled(false); }, true}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

Sequence DestroysItsOwner(Recorder* owner, bool* alive, int* after) {
    Alive guard{alive};
    *alive = true;
    co_await Wait(0.1);
    // Destroys the owner of the very sequence being resumed, so its frame has to last until it
    // suspends again. `after` reaches 1 and the second increment is never run.
    owner->GetScene().Destroy(owner->GetObject());
    ++*after; // the sequence runs on to its next wait
    co_await Wait(0.1);
    ++*after;
}

Sequence StartsAnother(Recorder* owner, std::vector<Micros>* at) {
    co_await Wait(0.1);
    // Starts a sequence while this one is being resumed. The new one notes 0.1 at once and counts
    // its own wait from there, giving 0.2.
    owner->StartSequence(Timed(&owner->Time(), at, {0.1}));
}

TEST_F(SequenceTest, ASequenceMayDestroyItsOwnerOrStartAnother) {
    bool alive = false;
    int after = 0;
    std::vector<Micros> at;
    Recorder* other = Recorded("Other");
    owner->StartSequence(DestroysItsOwner(owner, &alive, &after));
    other->StartSequence(StartsAnother(other, &at));
    Frames(20);
    EXPECT_FALSE(alive);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(at, (std::vector<Micros>{100'000, 200'000}));
}

// Hides its own object, then waits.
Sequence HidesItsOwner(Recorder* owner, int* resumes) {
    owner->GetObject()->SetActive(false);
    co_await Wait(0.1);
    ++*resumes;
}

TEST_F(SequenceTest, NothingRunsOnAnInactiveObject) {
    bool alive = false;
    int resumes = 0;
    Frames(1);
    owner->GetObject()->SetActive(false);
    owner->StartSequence(Forever(&alive, &resumes));
    EXPECT_FALSE(alive) << "not even its first part";
    EXPECT_EQ(scene->SequenceCount(), 0u);

    owner->GetObject()->SetActive(true);
    owner->StartSequence(HidesItsOwner(owner, &resumes));
    // Activated again before any frame runs: the wait begun while hidden must not be picked up by
    // the frames that follow.
    owner->GetObject()->SetActive(true);
    Frames(20);
    EXPECT_EQ(resumes, 0) << "a sequence that hid its own object in its first part is over";
    EXPECT_EQ(scene->SequenceCount(), 0u);
}

} // namespace
} // namespace engine::test
