// The fly-to: the move and the zoom out together, then the turn, each over `movementTime`; the
// destination is fixed when it starts and the turn faces the target of that moment.
#include "camera/LookAtObjects.h"

#include "camera/CameraTestSupport.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"

namespace parkhaven::test {
namespace {

// Flies a camera object to a target and checks where it stands, how it is zoomed and which way it
// faces at set moments. The tests begin the scene first, then hand the component a target and
// enable it, which starts the flight, and step frames of 0.02 s. Two seconds of moving and two of
// turning make a full flight, so 200 frames see it through. With reduced motion the whole flight
// happens inside the enabling call.
class LookAtObjectsTest : public CameraFixture {
protected:
    LookAtObjectsTest() {
        flyTo = cameraObject->AddComponent<LookAtObjects>();
        flyTo->offset = {0.0f, 85.0f, -85.0f};
        // Off before the scene begins, so that no flight starts until FlyTo turns it on.
        flyTo->SetEnabled(false);
        island = Make("Island");
        island->transform.position = {200.0f, 0.0f, 150.0f};
        other = Make("Other");
        other->transform.position = {-50.0f, 0.0f, 0.0f};
    }
    // The target goes in before the enable, because under reduced motion the flight needs it
    // within that very call. On a component that is already enabled only the target changes.
    void FlyTo(engine::Object* target) {
        flyTo->obj = target;
        flyTo->SetEnabled(true);
    }
    // Two unit vectors have a dot product of 1 when they point the same way; 1e-5 short of it is
    // about a quarter of a degree. The right axis must be level, so a rolled camera fails too.
    void ExpectLookingAt(const engine::Object& target) {
        const glm::vec3 wanted = glm::normalize(target.WorldPosition() - cameraObject->WorldPosition());
        EXPECT_NEAR(glm::dot(engine::CameraMath::Forward(*cameraObject), wanted), 1.0f, 1e-5f);
        EXPECT_NEAR((cameraObject->WorldRotation() * glm::vec3(1, 0, 0)).y, 0.0f, 1e-5f) << "the world's up";
    }
    // With the island at (200, 0, 150) this is (200, 85, 65).
    glm::vec3 Destination() const { return island->WorldPosition() + flyTo->offset; }

    LookAtObjects* flyTo;
    engine::Object* island;
    engine::Object* other;
};

TEST_F(LookAtObjectsTest, MovesAndZoomsOutThenTurns) {
    Begin();
    const glm::quat startRotation = cameraObject->WorldRotation();
    FlyTo(island);
    Frames(50); // 1 s: half way in time, under way in space and zoom
    EXPECT_EQ(flyTo->CurrentPhase(), LookAtObjects::Phase::Moving);
    EXPECT_TRUE(flyTo->Enabled());
    EXPECT_GT(camera->fieldOfView, 45.0f);
    EXPECT_LT(camera->fieldOfView, 60.0f);
    EXPECT_GT(glm::distance(cameraObject->WorldPosition(), Destination()), 1.0f);
    EXPECT_EQ(cameraObject->WorldRotation(), startRotation) << "no turn while moving";

    Frames(50); // 2 s: the move ends, the turn begins; the behaviour is idle again
    EXPECT_NEAR(glm::distance(cameraObject->WorldPosition(), Destination()), 0.0f, 1e-3f);
    EXPECT_EQ(camera->fieldOfView, 60.0f);
    // The component turns itself off when the move ends, though the turn still has 2 s to run, so
    // only the phase tells whether the flight is over.
    EXPECT_FALSE(flyTo->Enabled());
    EXPECT_TRUE(flyTo->obj.IsEmpty());
    EXPECT_EQ(flyTo->CurrentPhase(), LookAtObjects::Phase::Turning);

    Frames(50);
    EXPECT_EQ(flyTo->CurrentPhase(), LookAtObjects::Phase::Turning);
    Frames(50); // 4 s
    EXPECT_EQ(flyTo->CurrentPhase(), LookAtObjects::Phase::Idle);
    ExpectLookingAt(*island);
    EXPECT_NEAR(glm::distance(cameraObject->WorldPosition(), Destination()), 0.0f, 1e-3f);
}

TEST_F(LookAtObjectsTest, ANewTargetDuringTheMoveKeepsTheDestinationAndGetsTheTurn) {
    Begin();
    FlyTo(island);
    Frames(50);
    FlyTo(other); // still enabled: no new flight
    Frames(50);
    EXPECT_NEAR(glm::distance(cameraObject->WorldPosition(), Destination()), 0.0f, 1e-3f);
    // The turn takes its target when the move ends, at 2 s, and by then that is the other object.
    Frames(100);
    ExpectLookingAt(*other);
}

TEST_F(LookAtObjectsTest, EnablingAgainAfterADisableStartsAFreshFlight) {
    Begin();
    FlyTo(island);
    Frames(50);
    flyTo->SetEnabled(false);
    FlyTo(other);
    Frames(200);
    EXPECT_NEAR(glm::distance(cameraObject->WorldPosition(), other->WorldPosition() + flyTo->offset), 0.0f,
                1e-3f)
        << "the first flight's move no longer pulls";
    ExpectLookingAt(*other);
}

TEST_F(LookAtObjectsTest, NoTargetOrATargetGoneMidFlightLeaveTheCameraSafe) {
    Begin();
    const glm::vec3 start = cameraObject->WorldPosition();
    FlyTo(nullptr);
    Frames(10);
    EXPECT_FALSE(flyTo->Enabled());
    EXPECT_EQ(cameraObject->WorldPosition(), start);

    FlyTo(island);
    Frames(50);
    const glm::quat rotation = cameraObject->WorldRotation();
    scene->Destroy(island);
    Frames(150);
    EXPECT_FALSE(flyTo->Enabled());
    EXPECT_EQ(flyTo->CurrentPhase(), LookAtObjects::Phase::Idle);
    EXPECT_EQ(cameraObject->WorldRotation(), rotation) << "nothing to turn to";
}

TEST_F(LookAtObjectsTest, WithReducedMotionTheFlightIsACutBehindAShortFade) {
    engine::Object* cover = Make("Cover");
    auto* fade = cover->AddComponent<engine::TweenAnimation>();
    fade->kind = engine::TweenAnimationKind::Fade;
    fade->duration = 0.35;
    // Hidden at first, so the later check that it is active proves the flight showed it.
    cover->SetActive(false);
    flyTo->fade = cover;
    Begin();
    GetTweens().SetReducedMotion(true);
    FlyTo(island);
    // At the end at once: placed, zoomed out, facing the island; nothing left running.
    EXPECT_NEAR(glm::distance(cameraObject->WorldPosition(), Destination()), 0.0f, 1e-3f);
    EXPECT_EQ(camera->fieldOfView, 60.0f);
    ExpectLookingAt(*island);
    EXPECT_EQ(flyTo->CurrentPhase(), LookAtObjects::Phase::Idle);
    EXPECT_FALSE(flyTo->Enabled());
    EXPECT_TRUE(flyTo->obj.IsEmpty());
    // A leftover tween could drag the camera on in later frames. The cover's fade has restarted by
    // now and is not among those counted.
    EXPECT_EQ(GetTweens().Count(), 0u);
    EXPECT_TRUE(cover->ActiveSelf());
    EXPECT_EQ(fade->RestartCount(), 1);
    Frames(25); // half a second: the cover has faded out and the camera stayed
    EXPECT_EQ(fade->Progress(Time().Time()), 1.0f);
    EXPECT_NEAR(glm::distance(cameraObject->WorldPosition(), Destination()), 0.0f, 1e-3f);

    GetTweens().SetReducedMotion(false); // and back to flights
    FlyTo(other);
    Frames(1);
    EXPECT_EQ(flyTo->CurrentPhase(), LookAtObjects::Phase::Moving);
    EXPECT_EQ(fade->RestartCount(), 1);
}

} // namespace
} // namespace parkhaven::test
