// Tween animations made in the scene and restarted by id: only the matching ones restart, and
// each one's progress runs from its own restart.
#include "engine/tween/TweenAnimation.h"
#include "engine/scene/Scene.h"

#include <cmath>
#include <gtest/gtest.h>

namespace engine {
namespace {

class TweenAnimationTest : public ::testing::Test {
protected:
    // Two of the three share an id, so a restart by id has to find more than one. No engine runs:
    // the tests pass in every time themselves.
    TweenAnimationTest() {
        label = scene.Create("Label");
        punch = Add("punch", 0.5);
        fade = Add("fade", 2.0);
        secondPunch = Add("punch", 1.0);
    }
    TweenAnimation* Add(const char* id, double duration) {
        auto* a = label->AddComponent<TweenAnimation>();
        a->id = id;
        a->duration = duration;
        return a;
    }

    Scene scene{"UI"};
    Object* label;
    TweenAnimation *punch, *fade, *secondPunch;
};

TEST_F(TweenAnimationTest, RestartOnRestartsTheAnimationsWithThatId) {
    // The result is the number of animations restarted: 2 for the shared id, 0 for one that none
    // of them has.
    EXPECT_EQ(TweenAnimation::RestartOn(*label, "punch", 10.0), 2);
    EXPECT_EQ(punch->RestartCount(), 1);
    EXPECT_EQ(secondPunch->RestartCount(), 1);
    EXPECT_EQ(fade->RestartCount(), 0);
    EXPECT_EQ(punch->LastRestart(), 10.0);

    EXPECT_EQ(TweenAnimation::RestartOn(*label, "shake", 11.0), 0);
    EXPECT_EQ(TweenAnimation::RestartOn(*label, "", 12.0), 3) << "an empty id restarts them all";
    // Restarted at 10.0 and 12.0, and left alone by the "shake" call at 11.0.
    EXPECT_EQ(punch->RestartCount(), 2);
    EXPECT_EQ(fade->LastRestart(), 12.0);
}

TEST_F(TweenAnimationTest, ProgressRunsFromTheLastRestart) {
    EXPECT_EQ(fade->Progress(5.0), 1.0f) << "never ran: at rest";
    TweenAnimation::RestartOn(*label, "fade", 10.0);
    EXPECT_FLOAT_EQ(fade->Progress(10.0), 0.0f);
    // Time since the restart over the duration, held at 1: with 2 s, 11.0 gives 1 / 2 = 0.5, and
    // 13.0 gives 3 / 2, cut to 1.
    EXPECT_FLOAT_EQ(fade->Progress(11.0), 0.5f);
    EXPECT_FLOAT_EQ(fade->Progress(13.0), 1.0f);
    TweenAnimation::RestartOn(*label, "fade", 12.0); // restarted half way: from the start again
    EXPECT_FLOAT_EQ(fade->Progress(12.5), 0.25f);
}

TEST_F(TweenAnimationTest, APunchSwellsOrWithReducedMotionOnlyDims) {
    // Only this one is set to another kind; the two punches keep the default.
    fade->kind = TweenAnimationKind::Fade;
    TweenAnimation::RestartOn(*label, "", 10.0);
    // The punch lasts 0.5 s, so 10.25 is its middle and 11.0 is past its end. The fade lasts 2 s,
    // so 11.0 is its middle.
    struct Case {
        const TweenAnimation* animation;
        double at;
        bool reduced;
        bool scaled, dimmed;
    } cases[] = {
        {punch, 10.05, false, true, false}, {punch, 10.05, true, false, true},
        {punch, 10.25, true, false, true},  {punch, 11.0, true, false, false}, // over: at rest
        {fade, 11.0, false, false, true},   {fade, 11.0, true, false, true},   // a fade stays a fade
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.animation->id << " at " << c.at << (c.reduced ? " reduced" : ""));
        const TweenAnimation::Effect e = c.animation->EffectAt(c.at, c.reduced);
        // The small margins leave room for rounding around the resting scale and alpha of 1.
        EXPECT_EQ(std::abs(e.scale - 1.0f) > 0.01f, c.scaled);
        EXPECT_EQ(e.alpha < 0.99f, c.dimmed);
        EXPECT_GT(e.alpha, c.animation == punch ? 0.5f : 0.0f) << "a punch never hides its label";
    }
}

} // namespace
} // namespace engine
