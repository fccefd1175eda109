// The ten-step bar of the visitors' watches, and the campaigns' bars that show a time kept elsewhere.
#include "ui/ProgressBar.h"

#include "content/Builder.h"
#include "engine/Engine.h"
#include "engine/store/MemoryStore.h"

#include <gtest/gtest.h>

namespace parkhaven {
namespace {

class ProgressBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto scene = std::make_unique<engine::Scene>("Fixture");
        content::Builder b(*scene);
        engine::Object* canvas = b.Canvas();
        engine::Object* barObject = b.Widget("Bar", canvas, content::Layout::Fill());
        fill = b.Bar("Fill", barObject, content::Layout::Fill(), 0.5f);
        running = b.Label("Running", barObject, content::Layout::Fill(), "Running")->GetObject();
        running->SetActive(false);
        bar = barObject->AddComponent<ProgressBar>();
        bar->SetEnabled(false);
        bar->EnemyHealth = running;
        bar->fillBar = fill;
        engine.LoadScene(std::move(scene));
        engine.Step(0.02);
    }
    // Whole frames until the engine's clock reaches the end, so a call may overshoot by less than
    // one frame.
    void Run(double seconds) {
        const engine::Micros end = engine.Time().Now() + engine::ToMicros(seconds);
        while (engine.Time().Now() < end) {
            engine.Step(0.02);
        }
    }

    // Declared before the engine, which is constructed from it and must be destroyed first.
    engine::MemoryStore store;
    engine::Engine engine{store};
    ProgressBar* bar = nullptr;
    engine::Image* fill = nullptr;
    engine::Object* running = nullptr;
};

TEST_F(ProgressBarTest, FillsATenthEverySecondOfTenAndStopsAfterItsTenthStep) {
    for (int run = 0; run < 2; ++run) { // a second run on the same bar starts from empty
        SCOPED_TRACE(run);
        bar->timeToFill = 10.0f;
        bar->SetEnabled(true);
        EXPECT_EQ(fill->fillAmount, 0.0f);
        EXPECT_TRUE(running->ActiveSelf());
        for (int second = 1; second <= 8; ++second) {
            Run(1.0);
            EXPECT_NEAR(fill->fillAmount, 0.1f * static_cast<float>(second), 0.01f) << second;
            EXPECT_EQ(bar->x, second + 1) << "a step at once and one a second";
        }
        // The first step comes at 0 s, so the tenth starts at 9 s, not at 10 s.
        Run(0.9); // 8.9 s
        EXPECT_TRUE(running->ActiveSelf());
        EXPECT_TRUE(bar->Enabled());
        Run(0.2); // 9.1 s: the tenth step has started
        EXPECT_EQ(bar->x, 10);
        EXPECT_FALSE(bar->Enabled());
        EXPECT_FALSE(running->ActiveSelf());
        // The component is disabled by now, yet the fill must still travel its last tenth.
        Run(1.0);
        EXPECT_NEAR(fill->fillAmount, 1.0f, 0.01f) << "the last step runs on to full";
        EXPECT_EQ(bar->x, 10);
    }
}

TEST_F(ProgressBarTest, AHiddenRunStopsAndStartsOverWhileAShownProgressIsJustDrawn) {
    bar->timeToFill = 60.0f;
    bar->SetEnabled(true);
    Run(10.0);
    // Hides the object while the component itself stays enabled, so showing it again is enough to
    // restart the run.
    bar->GetObject()->SetActive(false);
    EXPECT_FALSE(running->ActiveSelf());
    const int steps = bar->x;
    Run(10.0);
    EXPECT_EQ(bar->x, steps) << "no steps while hidden";
    bar->GetObject()->SetActive(true);
    engine.Step(0.02);
    EXPECT_EQ(bar->x, 1) << "the run starts over";

    // A campaign's bar: no run of its own, drawn where its owner says (and no further).
    bar->SetEnabled(false);
    bar->ShowProgress(0.25f);
    EXPECT_TRUE(running->ActiveSelf());
    EXPECT_EQ(fill->fillAmount, 0.25f);
    Run(5.0);
    EXPECT_EQ(fill->fillAmount, 0.25f);
    // Past full is clamped to 1.
    bar->ShowProgress(1.5f);
    EXPECT_EQ(fill->fillAmount, 1.0f);
}

} // namespace
} // namespace parkhaven
