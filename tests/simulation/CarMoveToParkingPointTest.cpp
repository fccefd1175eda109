// Cars at the parking lot: layouts and capacities by level, the fee when a place is granted, the
// car turned away from a full lot, the visitor let out, and a visitor that finds its car where it
// parked after the lot grew to a new layout.
#include "support/TrafficFixture.h"

#include "engine/input/Input.h"
#include "engine/nav/NavAgent.h"
#include "engine/render/CameraMath.h"
#include "engine/render/Shape.h"
#include "engine/ui/CanvasLayout.h"
#include "numbers/NumberFormatter.h"
#include "profile/Preferences.h"
#include "profile/SavedKeys.h"
#include "simulation/CarMoveToParkingPoint.h"
#include "simulation/CarMovementHandler.h"
#include "simulation/CharacterMoveParking.h"
#include "simulation/TrafficCensus.h"

#include <gtest/gtest.h>

namespace parkhaven {
namespace {

TEST(ParkingLayoutTest, LevelsGiveTheirLayoutAndCapacity) {
    struct Case {
        std::int32_t level, layout, capacity;
    };
    const Case cases[] = {{-1, 0, 0},  {0, 0, 10},  {24, 0, 10},  {25, 1, 15},  {49, 1, 15},
                          {50, 2, 25}, {99, 2, 25}, {100, 3, 31}, {199, 3, 31}, {200, 4, 48}};
    for (const Case& c : cases) {
        EXPECT_EQ(CarMoveToParkingPoint::LayoutIndex(c.level), c.layout) << c.level;
        EXPECT_EQ(CarMoveToParkingPoint::Capacity(c.level), c.capacity) << c.level;
    }
}

class CarTest : public ::testing::Test, public testing::TrafficFixture {
protected:
    using testing::TrafficFixture::Run;
    void SetUp() override { Start(); }

    // A car at the end of its entry road, asking for a place.
    engine::Object* CarAtTheLot() {
        engine::Object* car = gm->GetObject()->GetComponent<CarSpawner>()->Create();
        engine::Object* road = car->GetComponent<engine::PathFollower>()->GetPath();
        car->transform.position = road->Child(road->ChildCount() - 1)->WorldPosition();
        car->GetComponent<CarMovementHandler>()->OnReachEnd();
        return car;
    }
    TrafficCensus Census() const { return TrafficCensus::Of(Scene()); }
};

TEST_F(CarTest, TenCarsParkAndPayTheEleventhIsTurnedAwayAndEachParkedCarLetsOutAVisitor) {
    const std::string start = Preferences::Instance().Score();
    std::vector<engine::Object*> cars;
    for (int i = 0; i < 11; ++i) {
        cars.push_back(CarAtTheLot());
    }
    engine->Step(frame); // the requests run as the cars' parking behaviours start
    EXPECT_EQ(gm->parkingCount, 10);
    EXPECT_EQ(gm->tally.Of(CoinSource::Parking).count, 10);
    EXPECT_EQ(Preferences::Instance().Score(), NumberFormatter::Instance().findSum(start, "100"))
        << "a fee of 10 at parking level 1, paid when the place is granted";
    EXPECT_EQ(std::vector<std::int32_t>(gm->_ParkingQueue.begin(), gm->_ParkingQueue.begin() + 11),
              (std::vector<std::int32_t>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0}));
    auto* eleventh = cars.back()->GetComponent<CarMoveToParkingPoint>();
    EXPECT_TRUE(eleventh->angry->ActiveSelf());
    EXPECT_EQ(cars.back()->GetComponent<CarMovementHandler>()->currentMove->Name(), "Parking Enter Exit 1");
    engine::Ref<engine::Object> turnedAway = cars.back();

    ASSERT_TRUE(RunUntil([&] { return Census().visitors.size() == 10; }, 60.0));
    EXPECT_EQ(turnedAway.Get(), nullptr) << "removed at the end of its no-parking exit road";
    for (const TrafficCensus::Visitor& v : Census().visitors) {
        EXPECT_TRUE(v.byCar);
        EXPECT_EQ(v.object->GetComponent<CharacterMoveParking>()->point.Get(),
                  PathNamed("Parking Entry")->Child(0));
    }
    // They walk to the "Parking Entry" path and on along it.
    ASSERT_TRUE(RunUntil(
        [&] {
            for (const TrafficCensus::Visitor& v : Census().visitors) {
                if (v.state == "walkingFromCar") {
                    return false;
                }
            }
            return true;
        },
        60.0));
    EXPECT_EQ(gm->parkingCount, 10);
}

TEST_F(CarTest, TheFeesCoinFliesFromTheCarToTheBalanceOnTheScreen) {
    engine::Object* car = CarAtTheLot();
    engine->Step(frame); // the request: the fee is paid and the coin shows
    engine::Object* coin = car->Child(2)->Child(2);
    ASSERT_TRUE(coin->ActiveSelf());
    const engine::Camera* camera = engine::CameraMath::Main(Scene());
    ASSERT_NE(camera, nullptr);
    const glm::vec2 screen = engine->GetInput().ScreenSize();
    const auto icon = engine::CanvasLayout::Place(*Scene().FindPath("Canvas/CoinsPanel/CoinIcon"), screen);
    ASSERT_TRUE(icon.has_value());
    const engine::Rect r = icon->ScreenBounds();
    const glm::vec2 target{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    const auto offTarget = [&] {
        return glm::length(
            glm::vec2(engine::CameraMath::WorldToScreenPoint(*camera, screen, coin->WorldPosition())) -
            target);
    };
    const float start = offTarget();
    EXPECT_GT(start, 100.0f) << "it starts over the car";
    // Within a few pixels: the car it hangs from moves on between two physics steps.
    ASSERT_TRUE(RunUntil([&] { return offTarget() < 6.0f; }, 0.8)) << "there before it hides";
    EXPECT_TRUE(coin->ActiveSelf());
    EXPECT_TRUE(RunUntil([&] { return !coin->ActiveSelf(); }, 0.5));
}

TEST_F(CarTest, AVisitorFindsItsCarWhereItParkedAfterTheLotGrewAndItsPlaceIsFreed) {
    engine::Object* car = CarAtTheLot();
    ASSERT_TRUE(RunUntil([&] { return Census().visitors.size() == 1; }, 30.0));
    CharacterMovementHandler* visitor =
        Census().visitors.front().object->GetComponent<CharacterMovementHandler>();
    engine::Object* place = car->Parent();
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->Parent()->SiblingIndex(), 0u) << "layout 0 at parking level 0";

    engine->Store().SetInt(keys::Level(items::parkingLot), 25); // layout 1 from now on
    ASSERT_TRUE(RunUntil(
        [&] { return !visitor->GetObject()->GetComponent<CharacterMoveParking>()->Enabled(); }, 30.0));
    visitor->currentMove = PathNamed("No Ticket 1");
    visitor->OnReachEnd(); // walks back to its car
    EXPECT_EQ(visitor->GetObject()->GetComponent<CharacterMoveParking>()->point.Get(), place);

    engine::Ref<engine::Object> carRef = car;
    ASSERT_TRUE(RunUntil([&] { return gm->parkingCount == 0; }, 60.0));
    EXPECT_EQ(gm->_ParkingQueue[0], 0);
    EXPECT_EQ(car->GetComponent<CarMoveToParkingPoint>()->StateName(), "leaving");
    ASSERT_TRUE(RunUntil([&] { return carRef.Get() == nullptr; }, 60.0))
        << "gone by the \"Parking Exit\" road";
}

// A copy of a car on its way to its place, sent off before its own start, drives its own agent
// to the exit; the original drives on to its place.
TEST_F(CarTest, ACopyOfADrivingCarLeavesWithItsOwnAgent) {
    engine::Object* car = CarAtTheLot();
    engine->Step(frame); // started: on its way to its place
    const auto* agent = car->GetComponent<engine::NavAgent>();
    ASSERT_TRUE(agent->HasPath());
    const glm::vec3 place = agent->Destination();
    engine::Object* copy = Scene().Instantiate(*car);
    copy->GetComponent<CarMoveToParkingPoint>()->Leave();
    EXPECT_EQ(agent->Destination(), place);
    const auto* copyAgent = copy->GetComponent<engine::NavAgent>();
    ASSERT_TRUE(copyAgent->HasPath());
    EXPECT_NEAR(glm::length(copyAgent->Destination() - PathNamed("Parking Exit")->Child(0)->WorldPosition()),
                0.0f, 0.5f);
}

} // namespace
} // namespace parkhaven
