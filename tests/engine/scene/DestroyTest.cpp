// Handles and destruction: a handle reads empty from the moment its object is destroyed, a
// reused slot never revives an old handle, destruction inside a frame is safe and takes the
// whole subtree, and delayed destruction marks the object when its time comes.
#include "SceneTestSupport.h"
#include "engine/Engine.h"

#include "engine/time/Timers.h"

namespace engine::test {
namespace {

class DestroyTest : public SceneFixture {};

TEST_F(DestroyTest, HandleReadsEmptyAtOnceAndTheObjectIsFreedAtTheEndOfTheFrame) {
    Recorder* r = Recorded("A");
    Run();
    Frames(1);
    Ref<Object> object(r->GetObject());
    Ref<Recorder> component(r);
    ASSERT_EQ(component.Get(), r);

    scene->Destroy(r->GetObject());
    EXPECT_TRUE(object.IsEmpty());
    EXPECT_FALSE(component);
    // Destruction has two steps: the call empties handles, hides the object from Find and runs
    // OnDisable, and the end of the next frame runs OnDestroy and frees it.
    EXPECT_EQ(scene->ObjectCount(), 1u); // still held until the frame ends
    EXPECT_EQ(scene->Find("A"), nullptr);
    Frames(1);
    EXPECT_EQ(scene->ObjectCount(), 0u);
    EXPECT_TRUE(object.IsEmpty());
    // The single Update is from the first frame; the second frame frees the object without
    // updating it.
    EXPECT_EQ(Take(), (Journal{"A.OnEnable", "A.Start", "A.Update", "A.OnDisable", "A.OnDestroy"}));
}

TEST_F(DestroyTest, AReusedSlotDoesNotReviveAnOldHandle) {
    Object* first = Make("First");
    Run();
    Ref<Object> old(first);
    // Copied now because the object itself is gone after the next frame.
    const ObjectId oldId = first->Id();
    scene->Destroy(first);
    Frames(1);

    Object* second = Make("Second");
    ASSERT_EQ(second->Id().index, oldId.index) << "the freed slot is meant to be reused";
    // The index alone cannot tell the two objects apart; the changed generation is what makes the
    // old handle and id resolve to null.
    EXPECT_NE(second->Id().generation, oldId.generation);
    EXPECT_EQ(old.Get(), nullptr);
    EXPECT_EQ(scene->Resolve(oldId), nullptr);
    EXPECT_EQ(Ref<Object>(second).Get(), second);
}

TEST_F(DestroyTest, DestroyingAParentTakesItsSubtree) {
    Recorder* p = Recorded("P");
    Recorder* c = Recorded("C", p->GetObject());
    Recorder* g = Recorded("G", c->GetObject());
    Recorded("Other");
    Run();
    Frames(1);
    Ref<Object> grandchild(g->GetObject());
    Take();

    scene->Destroy(p->GetObject());
    EXPECT_TRUE(grandchild.IsEmpty());
    // OnDisable reaches the whole subtree within the call, before a frame runs. Both sides are
    // sorted because the order inside the subtree is not part of the check.
    EXPECT_EQ(Sorted(Take()), Sorted({"P.OnDisable", "C.OnDisable", "G.OnDisable"}));
    Frames(1);
    EXPECT_EQ(Sorted(Take()), Sorted({"Other.Update", "P.OnDestroy", "C.OnDestroy", "G.OnDestroy"}));
    EXPECT_EQ(scene->ObjectCount(), 1u);
    EXPECT_EQ(scene->Roots(), (std::vector<Object*>{scene->Find("Other")}));
}

TEST_F(DestroyTest, DestroyingDuringUpdatesIsSafe) {
    // A destroys the next behaviour's object, one destroys its own, and the last destroys the
    // first; no Update runs on a destroyed object, and every Start came before any Update.
    Recorder* a = Recorded("A");
    Recorder* b = Recorded("B");
    Recorder* self = Recorded("Self");
    Recorder* c = Recorded("C");
    Ref<Object> aObject(a->GetObject()), bObject(b->GetObject());
    a->onUpdate = [bObject, this](Recorder&) { scene->Destroy(bObject.Get()); };
    self->onUpdate = [this](Recorder& me) { scene->Destroy(me.GetObject()); };
    c->onUpdate = [aObject, this](Recorder&) {
        scene->Destroy(aObject.Get());
        // The first call has already emptied the handle, so this one passes null, which Destroy
        // has to accept.
        scene->Destroy(aObject.Get()); // twice is fine
    };
    Run();
    Take();
    Frames(1);
    // B has started but never updates, since A's update destroys it first. A is destroyed only
    // after its own update, so its OnDisable comes late. The OnDestroy calls follow the order of
    // making (A, B, Self), not the order of destruction (B, Self, A).
    EXPECT_EQ(Take(), (Journal{"A.Start", "B.Start", "Self.Start", "C.Start", "A.Update", "B.OnDisable",
                               "Self.Update", "Self.OnDisable", "C.Update", "A.OnDisable", "A.OnDestroy",
                               "B.OnDestroy", "Self.OnDestroy"}));
    EXPECT_EQ(scene->ObjectCount(), 1u);
    Frames(1);
    EXPECT_EQ(Take(), (Journal{"C.Update"}));
}

TEST_F(DestroyTest, OnDestroyCanDestroyMore) {
    Recorder* a = Recorded("A");
    Recorder* b = Recorded("B");
    // Runs while the scene is already freeing objects, so B joins the dying in the middle of that
    // pass.
    a->onDestroy = [&](Recorder&) { scene->Destroy(b->GetObject()); };
    Run();
    Frames(1);
    scene->Destroy(a->GetObject());
    Frames(1);
    // A second frame allows B to be freed either in the same pass as A or in the next one; the
    // test asks only that both are gone.
    Frames(1);
    EXPECT_EQ(scene->ObjectCount(), 0u);
    const Journal lines = Take();
    EXPECT_TRUE(Has(lines, "A.OnDestroy") && Has(lines, "B.OnDestroy"));
}

TEST_F(DestroyTest, ObjectsMadeOrMovedUnderADyingParentInOnDestroyAreFreedWithIt) {
    Recorder* a = Recorded("A");
    Object* spare = Make("Spare");
    a->onDestroy = [&](Recorder& r) {
        scene->Create("Late", r.GetObject());
        // Spare is never destroyed by itself, so the count of zero below shows that moving it
        // under the dying parent was enough.
        spare->SetParent(r.GetObject());
    };
    Run();
    Frames(1);
    scene->Destroy(a->GetObject());
    Frames(1); // under the sanitizers, a child left pointing at its freed parent is caught here
    Frames(1);
    EXPECT_EQ(scene->ObjectCount(), 0u);
}

TEST_F(DestroyTest, AHandleIntoAnEndedSceneReadsEmpty) {
    auto other = std::make_unique<Scene>("Other");
    Ref<Object> handle(other->Create("Thing"));
    ASSERT_TRUE(handle);
    other.reset();
    EXPECT_FALSE(handle) << "the handle must not look inside a scene that is gone";
}

TEST_F(DestroyTest, TimersSetInOnDestroyOnAnotherDyingBehaviourDieToo) {
    // B is freed first; A's OnDestroy then sets a timer on B, which must not outlive it.
    Recorder* b = Recorded("B");
    Recorder* a = Recorded("A");
    a->onDestroy = [b](Recorder&) { b->Invoke("late", 0.1, [b] { ++b->updates; }); };
    Run();
    scene->Destroy(a->GetObject());
    scene->Destroy(b->GetObject());
    Frames(1);
    EXPECT_EQ(engine->GetTimers().Count(), 0u);
    // 0.2 s, past the timer's 0.1 s: a timer left behind would fire here and write to the freed
    // behaviour.
    Frames(10);

    // The same when the scene ends.
    Recorder* d = Recorded("D");
    // D is made before C and so ends first, which repeats the order of B and A above.
    Recorded("C")->onDestroy = [d](Recorder&) { d->Invoke("late", 0.1, [d] { ++d->updates; }); };
    engine->LoadScene(std::make_unique<Scene>("Empty"));
    EXPECT_EQ(engine->GetTimers().Count(), 0u);
    Frames(10);
}

TEST_F(DestroyTest, ObjectsMadeOrMovedUnderADestroyedParentGoWithIt) {
    Object* doomed = Make("Doomed");
    Object* mover = Make("Mover");
    Run();
    Frames(1);
    Ref<Object> moved(mover);
    scene->Destroy(doomed);
    // No frame has run since the Destroy, so the parent is marked but still held and can take
    // children.
    Object* made = Make("Made", doomed);
    Ref<Object> madeRef(made);
    made->AddComponent<Recorder>(&journal);
    mover->SetParent(doomed);
    Frames(2);
    EXPECT_TRUE(madeRef.IsEmpty());
    EXPECT_TRUE(moved.IsEmpty());
    EXPECT_EQ(scene->ObjectCount(), 0u);
    // The new recorder is never enabled or started, as its parent was already destroyed, but it
    // still gets its OnDestroy.
    EXPECT_EQ(Take(), (Journal{"Made.OnDestroy"}));
}

TEST_F(DestroyTest, DelayedDestructionMarksTheObjectThatManySecondsLater) {
    Recorder* r = Recorded("Later");
    Run();
    Frames(1); // now 0.02
    Ref<Object> handle(r->GetObject());
    scene->Destroy(r->GetObject(), 1.5);
    // Due at 0.02 + 1.5 = 1.52 s, which is 75 frames on. The handle must hold up to then, and the
    // frame that reaches that time must both mark and free the object.
    while (engine->Time().Now() < ToMicros(1.52)) {
        ASSERT_FALSE(handle.IsEmpty()) << "at " << engine->Time().Time();
        Frames(1);
    }
    EXPECT_TRUE(handle.IsEmpty());
    EXPECT_TRUE(Has(Take(), "Later.OnDestroy"));
}

TEST_F(DestroyTest, ADelayedDestructionNeverHitsTheSlotsNextObject) {
    Object* first = Make("First");
    const std::uint32_t slot = first->Id().index;
    Run();
    scene->Destroy(first, 1.0);
    // Destroys the object at once while the delayed call is still pending, so that call comes due
    // when the slot belongs to another object.
    scene->Destroy(first);
    Frames(1);
    Ref<Object> second(Make("Second"));
    // Without the reuse the rest would prove nothing, so the test stops here if the slot differs.
    ASSERT_EQ(second->Id().index, slot);
    // 2 s, well past the delayed call's 1 s.
    Frames(100);
    EXPECT_FALSE(second.IsEmpty());
}

TEST_F(DestroyTest, EndingTheSceneDisablesAndDestroysEverything) {
    Recorded("A");
    Recorded("B")->GetObject()->SetActive(false);
    Run();
    Frames(1);
    Take();
    engine->LoadScene(std::make_unique<Scene>("Empty"));
    // Read straight after the load, with no frame between: the old scene ends inside LoadScene. B
    // was inactive before the run and never enabled, so it gets OnDestroy without OnDisable.
    EXPECT_EQ(Take(), (Journal{"A.OnDisable", "A.OnDestroy", "B.OnDestroy"}));
    EXPECT_EQ(engine->ActiveScene()->Name(), "Empty");
}

} // namespace
} // namespace engine::test
