// The helicopter's propellers: the main one stops in whole steps of 10 a frame, and only then is
// the landed helicopter tappable and its marker shown; the tail one never touches either.
#include "simulation/HelicopterPropellersHandler.h"
#include "engine/render/Shape.h"
#include "support/PlayFixture.h"

#include <gtest/gtest.h>

namespace parkhaven {
namespace {

using testing::PlayFixture;

TEST(HelicopterPropellersTest, TheMainPropellerStopsAfter150FramesAndThenTheHelicopterCanBeTapped) {
    PlayFixture play;
    play.Start();
    engine::Object* heli = play.gm->heli.Get();
    heli->SetActive(true);
    play.engine->Step(PlayFixture::frame); // the propellers start at full speed
    auto* main = heli->Child(0)->GetComponent<HelicopterPropellersHandler>();
    auto* tail = heli->Child(1)->GetComponent<HelicopterPropellersHandler>();
    auto* collider = heli->Child(2)->GetComponent<engine::BoxCollider>();
    ASSERT_EQ(main->speed, 1500.0f);
    main->Changeit();
    tail->start = false;
    for (int frame = 1; frame < 150; ++frame) {
        play.engine->Step(PlayFixture::frame);
    }
    EXPECT_EQ(main->speed, 10.0f);
    EXPECT_FALSE(collider->enabled);
    EXPECT_FALSE(play.gm->heliBtn->ActiveSelf());
    play.engine->Step(PlayFixture::frame);
    EXPECT_EQ(main->speed, 0.0f);
    EXPECT_TRUE(collider->enabled);
    EXPECT_TRUE(play.gm->heliBtn->ActiveSelf());

    // The tail propeller standing still changes nothing once the main one turns again.
    main->start = true;
    play.engine->Step(PlayFixture::frame);
    EXPECT_EQ(tail->speed, 0.0f);
    EXPECT_FALSE(collider->enabled);
    EXPECT_FALSE(play.gm->heliBtn->ActiveSelf());
}

} // namespace
} // namespace parkhaven
