// Tween animations made in the scene and restarted by id: only the matching ones restart, and
// each one's progress runs from its own restart.
#include "engine/tween/TweenAnimation.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class TweenAnimationTest : public ::testing::Test {
protected:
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
    EXPECT_EQ(TweenAnimation::RestartOn(*label, "punch", 10.0), 2);
    EXPECT_EQ(punch->RestartCount(), 1);
    EXPECT_EQ(secondPunch->RestartCount(), 1);
    EXPECT_EQ(fade->RestartCount(), 0);
    EXPECT_EQ(punch->LastRestart(), 10.0);

    EXPECT_EQ(TweenAnimation::RestartOn(*label, "shake", 11.0), 0);
    EXPECT_EQ(TweenAnimation::RestartOn(*label, "", 12.0), 3) << "an empty id restarts them all";
    EXPECT_EQ(punch->RestartCount(), 2);
    EXPECT_EQ(fade->LastRestart(), 12.0);
}

TEST_F(TweenAnimationTest, ProgressRunsFromTheLastRestart) {
    EXPECT_EQ(fade->Progress(5.0), 1.0f) << "never ran: at rest";
    TweenAnimation::RestartOn(*label, "fade", 10.0);
    EXPECT_FLOAT_EQ(fade->Progress(10.0), 0.0f);
    EXPECT_FLOAT_EQ(fade->Progress(11.0), 0.5f);
    EXPECT_FLOAT_EQ(fade->Progress(13.0), 1.0f);
    TweenAnimation::RestartOn(*label, "fade", 12.0); // restarted half way: from the start again
    EXPECT_FLOAT_EQ(fade->Progress(12.5), 0.25f);
}

} // namespace
} // namespace engine
