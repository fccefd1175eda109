// The animation controller: named parameters, and the walk cycle that swings the legs of a walking
// figure and brings a standing one's legs back to rest.
#include "engine/Engine.h"
#include "engine/scene/SceneTestSupport.h"

#include "engine/animation/Animator.h"
#include "engine/animation/Animators.h"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::test {
namespace {

class AnimatorTest : public SceneFixture {
protected:
    AnimatorTest() {
        Object* figure = Make("Figure");
        animator = figure->AddComponent<Animator>();
        for (const char* name : {"Left Leg", "Right Leg"}) {
            Object* leg = Make(name, figure);
            leg->transform.rotation = glm::angleAxis(glm::radians(10.0f), glm::vec3(0, 1, 0)); // a rest pose
            animator->AddLeg(leg);
        }
        rest = animator->Legs()[0]->transform.rotation;
        Run();
    }
    // The leg's swing from its rest pose, in degrees.
    float Swing(std::size_t leg) const {
        return glm::degrees(glm::angle(glm::inverse(rest) * animator->Legs()[leg]->transform.rotation));
    }

    Animator* animator;
    glm::quat rest;
};

TEST_F(AnimatorTest, ParametersKeepTheirValuesByNameAndMissingOnesReadAsZero) {
    animator->SetBool("isWalking", true);
    animator->SetInteger("state", 3);
    animator->SetInteger("state", 2);
    EXPECT_TRUE(animator->GetBool("isWalking"));
    EXPECT_EQ(animator->GetInteger("state"), 2);
    EXPECT_FALSE(animator->GetBool("isRunning"));
    EXPECT_EQ(animator->GetInteger("mood"), 0);
    EXPECT_FALSE(animator->HasParameter("mood"));
    EXPECT_EQ(animator->Parameters().size(), 2u);
}

// A behaviour that sets a parameter every frame keeps its place: the same as setting it by name,
// the walk flag included, and the place stays good as others are added.
TEST_F(AnimatorTest, AParameterSetByItsPlaceIsTheOneSetByName) {
    animator->SetInteger("state", 2);
    const std::size_t walking = animator->ParameterSlot("isWalking", Animator::Kind::Bool);
    EXPECT_EQ(animator->ParameterSlot("state", Animator::Kind::Integer), 0u);
    EXPECT_EQ(animator->Parameters().size(), 2u) << "added, false";
    EXPECT_FALSE(animator->GetBool("isWalking"));
    animator->SetBoolAt(walking, true);
    animator->SetInteger("mood", 1);
    EXPECT_TRUE(animator->GetBool("isWalking"));
    Frames(10);
    EXPECT_GT(animator->WalkWeight(), 0.0f) << "the walk flag, set by its place, walks";
    animator->SetBoolAt(walking, false);
    Frames(30);
    EXPECT_EQ(animator->WalkWeight(), 0.0f);
    animator->SetBoolAt(99, true); // no such place: nothing
    EXPECT_EQ(animator->Parameters().size(), 3u);
}

// Where nothing draws the figures, their cycles wait and the legs stay as they stand; turned on
// again, the legs swing from where the cycle was.
TEST_F(AnimatorTest, WithPosingOffTheLegsStandUntilItIsOnAgain) {
    Animators& all = engine->GetAnimators();
    all.SetPosing(false);
    animator->SetBool("isWalking", true);
    Frames(20);
    EXPECT_EQ(Swing(0), 0.0f);
    EXPECT_EQ(animator->WalkWeight(), 0.0f);
    all.SetPosing(true);
    Frames(10);
    EXPECT_GT(Swing(0), 1.0f);
    EXPECT_NEAR(animator->LegAngle(0), -animator->LegAngle(1), 1e-4f);
}

TEST_F(AnimatorTest, AWalkingFigureSwingsItsLegsInTurnAndAStandingOneComesToRest) {
    Frames(30);
    EXPECT_EQ(Swing(0), 0.0f);
    EXPECT_EQ(animator->WalkWeight(), 0.0f);

    animator->SetBool("isWalking", true);
    float widest = 0.0f;
    for (int i = 0; i < 60; ++i) { // more than a whole cycle
        Frames(1);
        widest = std::max(widest, Swing(0));
        // The legs swing opposite ways.
        EXPECT_NEAR(animator->LegAngle(0), -animator->LegAngle(1), 1e-4f);
        EXPECT_NEAR(Swing(0), Swing(1), 1e-3f);
    }
    EXPECT_GT(widest, 0.9f * animator->swingDegrees);
    EXPECT_LE(widest, animator->swingDegrees + 1e-3f);

    animator->SetBool("isWalking", false);
    Frames(static_cast<int>(animator->blendSeconds / frame) + 1);
    EXPECT_EQ(animator->WalkWeight(), 0.0f);
    EXPECT_NEAR(Swing(0), 0.0f, 1e-3f);
    EXPECT_NEAR(Swing(1), 0.0f, 1e-3f);
}

// The swing a leg shows is its angle about x from its rest, for wide swings too (beyond a
// quarter turn either way the sine and cosine come from the library), and the angle is the walk's
// sine wave.
TEST_F(AnimatorTest, TheLegsShowTheSwingOfTheWalkCycle) {
    for (const float widest : {28.0f, 90.0f, 150.0f}) {
        SCOPED_TRACE(widest);
        animator->swingDegrees = widest;
        animator->SetBool("isWalking", true);
        for (int i = 0; i < 40; ++i) {
            Frames(1);
            const float angle = animator->LegAngle(0);
            EXPECT_NEAR(angle,
                        widest * animator->WalkWeight() *
                            std::sin(glm::two_pi<float>() * animator->WalkPhase()),
                        1e-4f * widest);
            for (std::size_t leg = 0; leg < 2; ++leg) {
                const float side = leg == 0 ? 1.0f : -1.0f;
                const glm::quat expected =
                    rest * glm::angleAxis(glm::radians(side * angle), glm::vec3(1, 0, 0));
                const glm::quat shown = animator->Legs()[leg]->transform.rotation;
                EXPECT_NEAR(std::abs(glm::dot(expected, shown)), 1.0f, 1e-6f)
                    << "leg " << leg << " frame " << i;
            }
        }
    }
}

// The swing is the walk's sine to a few units in the last place wherever the cycle is, small
// phases too (a float sine would round their digits away if the phase were shifted before the
// series): one frame from standing at cycle rates that put the phase in each quarter.
TEST_F(AnimatorTest, TheSwingIsTheSineOfThePhaseToAFewUnitsInTheLastPlace) {
    for (const double phase : {1e-6, 1e-4, 0.01, 0.2, 0.26, 0.49, 0.5001, 0.74, 0.76, 0.9999}) {
        SCOPED_TRACE(phase);
        auto* walker = Make("Walker")->AddComponent<Animator>();
        walker->AddLeg(Make("Leg", walker->GetObject()));
        walker->stepsPerSecond = static_cast<float>(phase / frame);
        walker->SetBool("isWalking", true);
        Frames(1);
        const double expected = static_cast<double>(walker->swingDegrees) * walker->WalkWeight() *
                                std::sin(glm::two_pi<double>() * walker->WalkPhase());
        EXPECT_NEAR(walker->LegAngle(0), expected, 1e-6 * std::abs(expected));
    }
}

// Controllers animate after the behaviours' updates: a parameter that a later behaviour sets in its
// update shows in the same frame. A disabled controller leaves its legs be; enabled again, it
// goes on.
TEST_F(AnimatorTest, AnimatesAfterTheUpdatesAndOnlyWhileEnabled) {
    auto* walker = Make("Walker")->AddComponent<Recorder>();
    walker->onUpdate = [this](Recorder&) { animator->SetBool("isWalking", true); };
    Frames(1);
    EXPECT_GT(animator->WalkWeight(), 0.0f) << "set in this frame's update";

    Frames(5);
    animator->SetEnabled(false);
    const float phase = animator->WalkPhase();
    const glm::quat before = animator->Legs()[0]->transform.rotation;
    Frames(10);
    EXPECT_EQ(animator->WalkPhase(), phase);
    EXPECT_EQ(animator->Legs()[0]->transform.rotation, before);

    animator->SetEnabled(true);
    Frames(1);
    EXPECT_GT(animator->WalkPhase(), phase);
    EXPECT_NE(animator->Legs()[0]->transform.rotation, before);
}

// Legs added while the figure walks (a third and a fourth: more than the animator keeps in
// itself): the legs it had keep the rest they stood in, so they come back to it when it stands.
TEST_F(AnimatorTest, LegsAddedWhileWalkingLeaveTheOthersRestAsItWas) {
    animator->SetBool("isWalking", true);
    Frames(10);
    ASSERT_GT(Swing(0), 1.0f);
    const glm::quat third = glm::angleAxis(glm::radians(-20.0f), glm::vec3(0, 0, 1));
    for (const char* name : {"Front Left", "Front Right"}) {
        Object* leg = Make(name, animator->GetObject());
        leg->transform.rotation = third;
        animator->AddLeg(leg);
    }
    Frames(10);
    EXPECT_GT(glm::degrees(glm::angle(glm::inverse(third) * animator->Legs()[3]->transform.rotation)), 1.0f)
        << "the new legs swing";
    animator->SetBool("isWalking", false);
    Frames(static_cast<int>(animator->blendSeconds / frame) + 1);
    for (std::size_t leg = 0; leg < 2; ++leg) {
        EXPECT_NEAR(Swing(leg), 0.0f, 1e-3f) << "leg " << leg;
    }
    EXPECT_NEAR(glm::degrees(glm::angle(glm::inverse(third) * animator->Legs()[2]->transform.rotation)), 0.0f,
                1e-3f);
}

// A copy of a walking figure (made mid-frame, as a spawner does) swings its own legs from the
// same rest, and the figure it was copied from goes on swinging its own; a scene switch with both
// walking ends them cleanly.
TEST_F(AnimatorTest, ACopyOfAWalkingFigureSwingsItsOwnLegs) {
    animator->SetBool("isWalking", true);
    Frames(7);
    Object* copy = nullptr;
    auto* spawner = Make("Spawner")->AddComponent<Recorder>();
    spawner->onUpdate = [&](Recorder& self) {
        if (!copy) {
            copy = scene->Instantiate(*animator->GetObject());
            self.SetEnabled(false);
        }
    };
    Frames(1);
    ASSERT_NE(copy, nullptr);
    auto* copied = copy->GetComponent<Animator>();
    ASSERT_NE(copied, nullptr);
    ASSERT_EQ(copied->Legs().size(), 2u);
    EXPECT_EQ(copied->Legs()[0].Get(), copy->Child(0)) << "the copy's handles are to its own legs";
    copied->swingDegrees = 0.0f; // the copy's legs stand still at their rest; the original's swing
    Frames(3);
    for (std::size_t leg = 0; leg < 2; ++leg) {
        EXPECT_NEAR(glm::degrees(glm::angle(glm::inverse(rest) * copied->Legs()[leg]->transform.rotation)),
                    0.0f, 1e-3f)
            << "leg " << leg;
        EXPECT_GT(Swing(leg), 1.0f) << "leg " << leg;
    }
    engine->LoadScene(std::make_unique<Scene>("Next"));
    Frames(3);
}

// A walking figure made by a handler while the scene ends (its OnDisable or OnDestroy) is in no
// engine list after the scene has gone: the next scene's frames do not reach into it.
TEST_F(AnimatorTest, AFigureMadeAsTheSceneEndsIsNotAnimatedAfterIt) {
    for (const bool onDestroy : {false, true}) {
        SCOPED_TRACE(onDestroy);
        auto* maker = Make("Maker")->AddComponent<Recorder>();
        const auto make = [this](Recorder&) {
            Object* late = scene->Create("Late");
            auto* walker = late->AddComponent<Animator>();
            walker->AddLeg(scene->Create("Leg", late));
            walker->SetBool("isWalking", true);
        };
        (onDestroy ? maker->onDestroy : maker->onDisable) = make;
        Frames(1);
        EXPECT_EQ(engine->GetAnimators().Count(), 1u);
        auto next = std::make_unique<Scene>("Next");
        Scene* nextScene = next.get();
        engine->LoadScene(std::move(next));
        Frames(3);
        EXPECT_EQ(engine->GetAnimators().Count(), 0u);
        scene = nextScene;
        animator = scene->Create("Figure")->AddComponent<Animator>();
        Frames(1);
    }
}

// A leg destroyed while the figure walks: the animator leaves it be from then on, also when a new
// object takes its place in the scene's pool.
TEST_F(AnimatorTest, ADestroyedLegIsLeftAloneAndItsSlotsNewcomerIsNotSwung) {
    animator->SetBool("isWalking", true);
    Frames(10);
    Object* leg = animator->Legs()[0].Get();
    const ObjectId old = leg->Id();
    scene->Destroy(leg);
    Frames(1); // freed at the end of this frame
    Object* newcomer = Make("Newcomer", animator->GetObject());
    ASSERT_EQ(newcomer->Id().index, old.index);
    const glm::quat before = newcomer->transform.rotation;
    Frames(10);
    EXPECT_EQ(newcomer->transform.rotation, before);
    EXPECT_GT(glm::degrees(glm::angle(glm::inverse(rest) * animator->Legs()[1]->transform.rotation)), 1.0f)
        << "the other leg still swings";
}

} // namespace
} // namespace engine::test
