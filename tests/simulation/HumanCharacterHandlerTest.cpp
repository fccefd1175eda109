// One of a pair shows at a time: the behaviour's own object while it is on, its target otherwise.
#include "simulation/HumanCharacterHandler.h"

#include "support/SimulationFixture.h"

#include <gtest/gtest.h>

namespace parkhaven {
namespace {

TEST(HumanCharacterHandlerTest, ShowsItsObjectOrItsTargetNeverBoth) {
    testing::SimulationFixture f;
    engine::Object* visitor = f.b.Node("Visitor");
    engine::Object* walking = f.b.Node("Walking", visitor);
    engine::Object* angry = f.b.Node("Angry", visitor);
    auto* swap = walking->AddComponent<HumanCharacterHandler>();
    swap->target = angry;
    f.Load();
    const auto shows = [&](bool own) {
        EXPECT_EQ(walking->ActiveSelf(), own);
        EXPECT_EQ(angry->ActiveSelf(), !own);
    };
    shows(true);
    swap->SetEnabled(false);
    shows(false);
    walking->SetActive(true);
    swap->SetEnabled(true);
    shows(true);
    walking->SetActive(false); // hiding its object turns it off too
    shows(false);
    walking->SetActive(true);
    shows(true);
    // A copy of the pair swaps its own objects, not the template's.
    engine::Object* copy = f.Scene().Instantiate(*visitor);
    f.Step();
    copy->Child(0)->GetComponent<HumanCharacterHandler>()->SetEnabled(false);
    EXPECT_TRUE(copy->Child(1)->ActiveSelf());
    shows(true);
}

} // namespace
} // namespace parkhaven
