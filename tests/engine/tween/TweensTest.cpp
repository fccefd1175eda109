// Tweens run by the engine: a fill reaches its target exactly at its duration and completes once,
// completions may start more tweens, and tweens stop with their object or when killed.
#include "engine/tween/Tweens.h"
#include "engine/scene/SceneTestSupport.h"

#include "engine/ui/Widgets.h"

namespace engine::test {
namespace {

class TweensTest : public SceneFixture {
protected:
    TweensTest() {
        bar = Make("Bar")->AddComponent<Image>();
        bar->fillAmount = 0.2f;
        Run();
    }
    Tweens& tweens() { return engine->GetTweens(); }

    Image* bar;
};

struct EaseCase {
    Ease ease;
    float atHalf; // fill at half the duration, from 0.2 to 1
};

class FillTest : public TweensTest, public ::testing::WithParamInterface<EaseCase> {};

TEST_P(FillTest, ReachesTheTargetAtTheDurationAndCompletesOnce) {
    int completions = 0;
    tweens().Fill(
        *bar, 1.0f, 1.0, [&] { ++completions; }, GetParam().ease);
    float last = bar->fillAmount;
    for (int i = 1; i < 50; ++i) {
        Frames(1);
        EXPECT_GE(bar->fillAmount, last);
        EXPECT_LT(bar->fillAmount, 1.0f) << "frame " << i;
        last = bar->fillAmount;
        if (i == 25) {
            EXPECT_NEAR(bar->fillAmount, GetParam().atHalf, 1e-5f);
        }
    }
    EXPECT_EQ(completions, 0);
    Frames(1); // 1.00 s
    EXPECT_EQ(bar->fillAmount, 1.0f);
    EXPECT_EQ(completions, 1);
    Frames(10);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens().Count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Eases, FillTest,
                         ::testing::Values(EaseCase{Ease::Linear, 0.6f}, EaseCase{Ease::OutQuad, 0.8f},
                                           EaseCase{Ease::InOutQuad, 0.6f}));

TEST_F(TweensTest, CompletionsMayStartMoreTweens) {
    std::vector<Micros> done;
    auto note = [&] { done.push_back(engine->Time().Now()); };
    tweens().Fill(*bar, 1.0f, 0.5, [&] {
        note();
        // Enough new tweens that their storage grows under the running one.
        for (int i = 0; i < 100; ++i) {
            tweens().Fill(*bar, 0.5f, 1.0);
        }
        tweens().Fill(*bar, 0.0f, 0.5, [&] {
            note();
            tweens().Fill(*bar, 1.0f, 0.0, note);
        });
    });
    Frames(75);
    EXPECT_EQ(done, (std::vector<Micros>{500'000, 1'000'000, 1'020'000}));
    EXPECT_EQ(tweens().Count(), 0u);
}

TEST_F(TweensTest, TweensOfADestroyedObjectStopWithoutCompleting) {
    bool completed = false;
    int applied = 0;
    tweens().Start(
        Ref<Object>(bar->GetObject()), 1.0, [&](float) { ++applied; }, [&] { completed = true; });
    Frames(10);
    ASSERT_EQ(applied, 10);
    scene->Destroy(bar->GetObject());
    Frames(60);
    EXPECT_EQ(applied, 10);
    EXPECT_FALSE(completed);
    EXPECT_EQ(tweens().Count(), 0u);
}

TEST_F(TweensTest, KillStopsOneTweenAndKillAllEveryTweenOfAnObject) {
    Image* other = Make("Other")->AddComponent<Image>();
    other->fillAmount = 0.0f;
    bool completed = false;
    const std::uint64_t first = tweens().Fill(*bar, 1.0f, 1.0, [&] { completed = true; });
    const std::uint64_t second = tweens().Fill(*other, 1.0f, 1.0);
    tweens().Fill(*bar, 1.0f, 1.0, [&] { completed = true; });
    Frames(10);
    tweens().Kill(first);
    EXPECT_FALSE(tweens().IsRunning(first));
    EXPECT_TRUE(tweens().IsRunning(second));
    tweens().KillAll(*bar->GetObject());
    const float stopped = bar->fillAmount;
    Frames(60);
    EXPECT_EQ(bar->fillAmount, stopped);
    EXPECT_FALSE(completed);
    EXPECT_EQ(other->fillAmount, 1.0f);
}

TEST_F(TweensTest, ACompletionMayKillTheTweensOfItsObject) {
    int completions = 0;
    tweens().Fill(*bar, 1.0f, 0.1, [&] {
        ++completions;
        tweens().KillAll(*bar->GetObject());
    });
    tweens().Fill(*bar, 1.0f, 0.1, [&] { ++completions; });
    Frames(10);
    EXPECT_EQ(completions, 1);
}

} // namespace
} // namespace engine::test
