// The loading screen: the bar always ends with a 3-second fill, then the park replaces it.
#include "ui/Loading.h"
#include "content/Scenes.h"
#include "engine/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Widgets.h"

#include <gtest/gtest.h>

namespace parkhaven {
namespace {

TEST(LoadingTest, AQuickLoadStillFillsTheBarForThreeSecondsBeforeTheSwitch) {
    engine::MemoryStore store;
    engine::Engine engine(store);
    content::RegisterScenes(engine);
    ASSERT_TRUE(engine.LoadScene(content::loadingScene));
    engine::Image* bar =
        engine.ActiveScene()->FindPath("Canvas/LoadingBar/Back/Fill")->GetComponent<engine::Image>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->fillAmount, 0.0f);

    float last = 0.0f;
    while (engine.Time().Time() < 2.99) {
        engine.Step(0.02);
        ASSERT_EQ(engine.ActiveScene()->Name(), content::loadingScene) << "at " << engine.Time().Time();
        EXPECT_GE(bar->fillAmount, last) << "the bar only fills";
        last = bar->fillAmount;
    }
    EXPECT_GT(last, 0.9f);
    EXPECT_LT(last, 1.0f);
    // The fill started with the first frame, so it completes (and the switch happens) at 3.02 s.
    engine.Step(0.02);
    engine.Step(0.02);
    EXPECT_EQ(engine.ActiveScene()->Name(), content::gamePlayScene);
    EXPECT_NE(engine.ActiveScene()->Find("GameManager"), nullptr);
}

TEST(LoadingTest, AnUnknownSceneLeavesTheLoadingScreenUp) {
    engine::MemoryStore store;
    engine::Engine engine(store);
    content::RegisterScenes(engine);
    ASSERT_TRUE(engine.LoadScene(content::loadingScene));
    engine.ActiveScene()->Find("Loading")->GetComponent<Loading>()->sceneToLoad = "Nowhere";
    for (int i = 0; i < 500; ++i) {
        engine.Step(0.02);
    }
    EXPECT_EQ(engine.ActiveScene()->Name(), content::loadingScene);
}

} // namespace
} // namespace parkhaven
