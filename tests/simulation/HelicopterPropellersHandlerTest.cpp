// The helicopter's propellers: spinning down to an exact stop (also from a top speed that is not a
// multiple of 10), the blur fading, and the landed helicopter's tap target and button.
#include "support/TrafficFixture.h"

#include "engine/render/Shape.h"
#include "simulation/HelicopterPropellersHandler.h"

#include <gtest/gtest.h>

namespace parkhaven {
namespace {

class PropellerTest : public ::testing::TestWithParam<float>, public testing::TrafficFixture {
protected:
    using testing::TrafficFixture::Run;
    void SetUp() override {
        Start();
        heli = gm->heli.Get();
        main = heli->Child(0)->GetComponent<HelicopterPropellersHandler>();
        tail = heli->Child(1)->GetComponent<HelicopterPropellersHandler>();
        main->maxSpeed = GetParam();
        heli->SetActive(true);
        Step(); // the propellers start at full speed
    }
    engine::BoxCollider* Target() const { return heli->Child(2)->GetComponent<engine::BoxCollider>(); }
    float Blur() const { return heli->Child(0)->Child(0)->GetComponent<engine::Shape>()->color.a; }

    engine::Object* heli = nullptr;
    HelicopterPropellersHandler* main = nullptr;
    HelicopterPropellersHandler* tail = nullptr;
};

TEST_P(PropellerTest, ToldToStopTheMainPropellerReachesExactlyZeroAndTheHelicopterBecomesTappable) {
    const float top = GetParam();
    const int frames = static_cast<int>(std::ceil(top / 10.0f));
    EXPECT_FLOAT_EQ(main->speed, top);
    EXPECT_FALSE(Target()->enabled);
    main->Changeit();
    for (int f = 1; f < frames; ++f) {
        Step();
        ASSERT_GT(main->speed, 0.0f) << "frame " << f;
    }
    Step();
    EXPECT_EQ(main->speed, 0.0f) << "after " << frames << " frames";
    EXPECT_TRUE(Target()->enabled);
    EXPECT_TRUE(gm->heliBtn->ActiveSelf());
    Step();
    EXPECT_EQ(main->speed, 0.0f) << "never below 0";
    EXPECT_EQ(Blur(), 0.0f);

    // Told to start again: the button goes at once and the speed tops out at exactly maxSpeed.
    main->start = true;
    Step();
    EXPECT_FALSE(gm->heliBtn->ActiveSelf());
    EXPECT_FALSE(Target()->enabled);
    Run(frames * frame + 1.0);
    EXPECT_EQ(main->speed, top);
    EXPECT_GE(Blur(), 0.95f - 1e-4f) << "full blur, flickering by a twentieth";
}

INSTANTIATE_TEST_SUITE_P(TopSpeeds, PropellerTest, ::testing::Values(1500.0f, 1495.0f),
                         [](const ::testing::TestParamInfo<float>& paramInfo) {
                             return "max" + std::to_string(static_cast<int>(paramInfo.param));
                         });

TEST_P(PropellerTest, TheTailPropellerLeavesTheTargetAndTheButtonAlone) {
    // Keeps the main propeller turning, so a change to the target or the button could only come
    // from the tail.
    main->start = true;
    tail->Changeit();
    Run(20.0);
    EXPECT_EQ(tail->speed, 0.0f);
    EXPECT_FALSE(Target()->enabled);
    EXPECT_FALSE(gm->heliBtn->ActiveSelf());
}

TEST_P(PropellerTest, TheBlurFadesOutFromTheFrameTheSpeedIsAtMost1000) {
    Run(1.0);
    EXPECT_GE(Blur(), 0.95f - 1e-4f) << "full blur, flickering by a twentieth";
    main->Changeit();
    while (main->speed > 1000.0f) {
        Step();
    }
    const float from = Blur();
    Step();
    EXPECT_NEAR(Blur(), from - 0.05f, 1e-4f);
}

} // namespace
} // namespace parkhaven
