// The lot's ways: a way is given only while nothing stands on it and no way held crosses it, the
// stretch a car has driven is given back, and a car that has waited its while goes before those
// that asked after it, but never waits for a car that it stands in the way of.
#include "simulation/ParkingLot.h"

#include "engine/scene/Object.h"
#include "support/SimulationFixture.h"

#include <gtest/gtest.h>
#include <memory>

namespace parkhaven {
namespace {

class ParkingLotTest : public ::testing::Test, public testing::SimulationFixture {
protected:
    void SetUp() override {
        lot = b.Node("Parking Points")->AddComponent<ParkingLot>();
        lot->carHalf = {1.0f, 2.0f};
        for (const char* name : {"A", "B", "C"}) {
            cars.push_back(
                b.Node(name, nullptr, {100.0f + 10.0f * static_cast<float>(cars.size()), 0.0f, 100.0f}));
        }
        Load();
        for (engine::Object* car : cars) {
            lot->AddCar(*car);
        }
    }
    // A straight way from (x0, z0) to (x1, z1).
    ParkingLot::RoutePtr Way(float x0, float z0, float x1, float z1) const {
        const ParkingLot::Way way{{{{x0, 0.0f, z0}, {x1, 0.0f, z1}}, false}};
        return std::make_shared<const ParkingLot::Route>(way, lot->carHalf);
    }
    void StandAt(engine::Object& car, float x, float z) {
        car.transform.position = {x, 0.0f, z};
        Step(); // where the moving cars stand is found once a frame
    }

    ParkingLot* lot = nullptr;
    std::vector<engine::Object*> cars; // far from the ways until a test puts them on one
};

TEST_F(ParkingLotTest, AWayIsGivenOnlyClearOfStandingCarsAndHeldWaysAndWhatIsDrivenIsGivenBack) {
    engine::Object& a = *cars[0];
    engine::Object& other = *cars[1];
    const auto across = Way(-10.0f, 0.0f, 10.0f, 0.0f);
    const auto up = Way(0.0f, -10.0f, 0.0f, 10.0f);
    ASSERT_TRUE(lot->Hold(a, across));
    EXPECT_FALSE(lot->Hold(other, up)) << "it crosses the way A holds";
    // A has driven its way: only what lies within a car's length behind it is still its.
    lot->Passed(a, across->Length());
    EXPECT_TRUE(lot->Hold(other, up));
    lot->Release(other);

    // A car standing on the way, wherever its own way is.
    lot->Release(a);
    StandAt(a, 0.0f, 5.0f);
    EXPECT_FALSE(lot->Hold(other, up));
    StandAt(a, 5.0f, 5.0f);
    EXPECT_TRUE(lot->Hold(other, up)) << "clear of it by a car's width";
}

TEST_F(ParkingLotTest, ACarThatHasWaitedItsWhileGoesBeforeLaterOnesButNeverWaitsForOneInItsWay) {
    engine::Object& a = *cars[0];
    engine::Object& waiting = *cars[1];
    engine::Object& later = *cars[2];
    const auto across = Way(-10.0f, 0.0f, 10.0f, 0.0f);
    const auto up = Way(0.0f, -10.0f, 0.0f, 10.0f);
    const auto acrossNorth = Way(-10.0f, 8.0f, 10.0f, 8.0f); // crosses `up`, clear of `across`

    ASSERT_TRUE(lot->Hold(a, across));
    ASSERT_FALSE(lot->Hold(waiting, up));
    // Before its while is up, the first car whose way is clear goes.
    SimulationFixture::Run(lot->patience * 0.5);
    EXPECT_TRUE(lot->Hold(later, acrossNorth));
    lot->Release(later);
    // Once it is up, a later car does not take a way across the waiting one's...
    SimulationFixture::Run(lot->patience * 0.5 + dt);
    EXPECT_FALSE(lot->Hold(later, acrossNorth)) << "the car that waited goes first";
    EXPECT_EQ(lot->WaitingCars(), 2u);
    lot->Release(a);
    ASSERT_TRUE(lot->Hold(waiting, up));
    EXPECT_GE(lot->LongestWait(), lot->patience);
    EXPECT_FALSE(lot->Hold(later, acrossNorth)) << "held now";
    lot->Release(waiting);
    EXPECT_TRUE(lot->Hold(later, acrossNorth));
    EXPECT_EQ(lot->WaitingCars(), 0u);
    lot->Release(later);

    // ...unless the later car stands on that car's way: the waiting car cannot go before it has.
    ASSERT_TRUE(lot->Hold(a, across));
    StandAt(later, -5.0f, 5.0f);
    const auto fromWhereItStands = Way(-5.0f, 5.0f, 10.0f, 5.0f); // across `up`
    StandAt(waiting, 50.0f, 0.0f);
    const auto upFromAfar = Way(0.0f, -10.0f, 0.0f, 10.0f);
    ASSERT_FALSE(lot->Hold(waiting, upFromAfar));
    SimulationFixture::Run(lot->patience + dt);
    StandAt(later, 0.0f, 5.0f); // on the waiting car's way now
    EXPECT_TRUE(lot->Hold(later, fromWhereItStands));
}

} // namespace
} // namespace parkhaven
