// Cars at the parking lot: layouts and capacities by level, the fee when a place is granted (and
// the state that shows it at once), the car turned away from a full lot, the visitor let out, a
// visitor that finds its car where it parked after the lot grew to a new layout, and the way a
// car faces from its spawn to the end of "Parking Exit".
#include "support/TrafficFixture.h"

#include "engine/input/Input.h"
#include "engine/render/CameraMath.h"
#include "engine/render/Shape.h"
#include "engine/ui/CanvasLayout.h"
#include "numbers/NumberFormatter.h"
#include "profile/Preferences.h"
#include "profile/SavedKeys.h"
#include "simulation/CarMoveToParkingPoint.h"
#include "simulation/CarMovementHandler.h"
#include "simulation/CharacterMoveParking.h"
#include "simulation/ParkingLot.h"
#include "simulation/TrafficCensus.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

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
        Step(); // on its road
        engine::Object* road = car->GetComponent<engine::PathFollower>()->GetPath();
        car->transform.position = road->Child(road->ChildCount() - 1)->WorldPosition();
        car->GetComponent<CarMovementHandler>()->OnReachEnd();
        return car;
    }
    TrafficCensus Census() const { return TrafficCensus::Of(Scene()); }
    // Steps one frame; false when after it two cars cover the same ground, or a car moved other
    // than nose first (but for backing out of its place).
    bool StepApart() {
        std::map<const engine::Object*, std::pair<glm::vec3, bool>> before;
        for (const TrafficCensus::Car& c : Census().cars) {
            before[c.object] = {c.object->WorldPosition(),
                                c.object->GetComponent<CarMoveToParkingPoint>()->Backing()};
        }
        Step();
        const ParkingLot* lot = ParkingLot::Of(Scene());
        const TrafficCensus census = Census();
        for (std::size_t i = 0; i < census.cars.size(); ++i) {
            const engine::Object& car = *census.cars[i].object;
            for (std::size_t j = i + 1; j < census.cars.size(); ++j) {
                if (ParkingLot::Overlap(lot->FootprintOf(car), lot->FootprintOf(*census.cars[j].object))) {
                    return false;
                }
            }
            if (auto it = before.find(&car); it != before.end()) {
                const glm::vec3 now = car.WorldPosition();
                const glm::vec2 moved{now.x - it->second.first.x, now.z - it->second.first.z};
                const bool backing =
                    it->second.second || car.GetComponent<CarMoveToParkingPoint>()->Backing();
                if (glm::length(moved) > 1e-3f &&
                    glm::dot(glm::normalize(moved), Forward(car)) * (backing ? -1.0f : 1.0f) < 0.99f) {
                    return false;
                }
            }
        }
        return true;
    }
    static glm::vec2 Forward(const engine::Object& o) {
        const glm::vec3 f = o.WorldRotation() * glm::vec3(0.0f, 0.0f, -1.0f);
        return glm::normalize(glm::vec2(f.x, f.z));
    }
};

// A car from its road to its place and out of the park: what it does, step by step, as the state
// the dumps show.
TEST_F(CarTest, ACarsStatesFollowItsWayFromTheRoadToItsPlaceAndOut) {
    using State = CarMoveToParkingPoint::State;
    engine::Object* car = gm->GetObject()->GetComponent<CarSpawner>()->Create();
    auto* stay = car->GetComponent<CarMoveToParkingPoint>();
    std::vector<State> seen{stay->CurrentState()};
    const engine::Ref<engine::Object> alive = car;
    RunUntil(
        [&] {
            if (!alive.Get()) {
                return true; // off the road out
            }
            if (stay->CurrentState() != seen.back()) {
                seen.push_back(stay->CurrentState());
            }
            return false;
        },
        600.0);
    EXPECT_EQ(seen, (std::vector<State>{State::DrivingIn, State::DrivingToPlace, State::Parked,
                                        State::Leaving, State::DrivingOut, State::OnExitRoad}));
    EXPECT_EQ(CarMoveToParkingPoint::StateName(State::OnExitRoad), "onExitRoad");
}

TEST_F(CarTest, TenCarsParkAndPayTheEleventhIsTurnedAwayAndEachParkedCarLetsOutAVisitor) {
    // Eleven cars two seconds apart: each asks as it reaches its road's end, the others behind it
    // waiting their turn.
    std::vector<engine::Ref<engine::Object>> cars;
    for (int i = 0; i < 11; ++i) {
        cars.emplace_back(gm->GetObject()->GetComponent<CarSpawner>()->Create());
        for (int f = 0; f < 100; ++f) {
            ASSERT_TRUE(StepApart());
        }
    }
    engine::Ref<engine::Object> turnedAway;
    for (int f = 0; f < 50 * 30 && !turnedAway.Get(); ++f) {
        ASSERT_TRUE(StepApart());
        for (const TrafficCensus::Car& c : Census().cars) {
            if (c.state == "turnedAway") {
                turnedAway = c.object;
            }
        }
    }
    ASSERT_NE(turnedAway.Get(), nullptr);
    EXPECT_EQ(gm->parkingCount, 10);
    EXPECT_EQ(gm->tally.Of(CoinSource::Parking).count, 10);
    EXPECT_EQ(gm->tally.Of(CoinSource::Parking).coins, "100")
        << "a fee of 10 at parking level 1, paid when the place is granted";
    EXPECT_EQ(std::vector<std::int32_t>(gm->_ParkingQueue.begin(), gm->_ParkingQueue.begin() + 11),
              (std::vector<std::int32_t>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0}));
    EXPECT_TRUE(turnedAway->GetComponent<CarMoveToParkingPoint>()->angry->ActiveSelf());

    for (int f = 0; f < 50 * 60 && (Census().visitors.size() < 10 || turnedAway.Get()); ++f) {
        ASSERT_TRUE(StepApart());
    }
    ASSERT_EQ(Census().visitors.size(), 10u);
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

// The dump shows at once what a car and a visitor do: a car granted its place shows it with its
// fee paid from the moment it asks, and a visitor handed on from its walk from the car to the
// "Parking Entry" path (and a walk-in just made) shows where it walks.
TEST_F(CarTest, ACarShowsItsPlaceAsItAsksAndItsVisitorItsPathAsItIsHandedOn) {
    engine::Object* car = CarAtTheLot();
    const TrafficCensus asked = Census();
    ASSERT_EQ(asked.cars.size(), 1u);
    EXPECT_EQ(asked.cars[0].state, "drivingToPlace");
    EXPECT_EQ(asked.cars[0].parkingPlace, 0);
    EXPECT_EQ(gm->tally.Of(CoinSource::Parking).count, 1);
    EXPECT_EQ(gm->parkingCount, 1);

    ASSERT_TRUE(RunUntil([&] { return Census().visitors.size() == 1; }, 60.0));
    engine::Object* visitor = Census().visitors[0].object;
    auto* walk = visitor->GetComponent<CharacterMoveParking>();
    std::set<std::string> states;
    for (int f = 0; f < 50 * 30 && walk->Enabled(); ++f) {
        Step();
        states.insert(Census().visitors[0].state);
    }
    ASSERT_FALSE(walk->Enabled()) << "it reached the path";
    EXPECT_EQ(states, (std::set<std::string>{"walkingFromCar", "arriving"}));

    CharacterMovementHandler* walkIn = NewVisitor();
    EXPECT_EQ(walkIn->StateName(), "arriving") << "on the frame it is made";
    EXPECT_EQ(car->GetComponent<CarMoveToParkingPoint>()->StateName(), "parked");
}

TEST_F(CarTest, TheFeesCoinFliesFromTheCarToTheBalanceOnTheScreen) {
    engine::Object* car = CarAtTheLot();
    Step(); // the request: the fee is paid and the coin shows
    engine::Object* coin = car->Child(2)->Child(2);
    ASSERT_TRUE(coin->ActiveSelf());
    const engine::Camera* camera = engine::CameraMath::Main(Scene());
    ASSERT_NE(camera, nullptr);
    const glm::vec2 screen = GetInput().ScreenSize();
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
    EXPECT_TRUE(RunUntil([&] { return !coin->ActiveSelf(); }, 1.0)) << "hidden a second after it showed";
}

TEST_F(CarTest, AVisitorFindsItsCarWhereItParkedAfterTheLotGrewAndItsPlaceIsFreed) {
    engine::Object* car = CarAtTheLot();
    ASSERT_TRUE(RunUntil([&] { return Census().visitors.size() == 1; }, 30.0));
    CharacterMovementHandler* visitor =
        Census().visitors.front().object->GetComponent<CharacterMovementHandler>();
    engine::Object* place = car->Parent();
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->Parent()->SiblingIndex(), 0u) << "layout 0 at parking level 0";

    store->SetInt(keys::Level(items::parkingLot), 25); // layout 1 from now on
    ASSERT_TRUE(RunUntil(
        [&] { return !visitor->GetObject()->GetComponent<CharacterMoveParking>()->Enabled(); }, 30.0));
    visitor->currentMove = PathNamed("No Ticket 1");
    visitor->OnReachEnd(); // walks back to its car
    EXPECT_EQ(visitor->GetObject()->GetComponent<CharacterMoveParking>()->point.Get(), place);

    // The place is the car's until it has backed out of it.
    auto* stay = car->GetComponent<CarMoveToParkingPoint>();
    ASSERT_TRUE(RunUntil([&] { return stay->StateName() == "leaving"; }, 60.0));
    EXPECT_EQ(gm->parkingCount, 1);
    EXPECT_EQ(gm->_ParkingQueue[0], 1);
    ASSERT_TRUE(RunUntil([&] { return gm->parkingCount == 0; }, 30.0));
    EXPECT_EQ(gm->_ParkingQueue[0], 0);
    EXPECT_EQ(stay->StateName(), "drivingOut");
    EXPECT_FALSE(stay->Backing());
    EXPECT_GT(glm::distance(car->WorldPosition(), place->WorldPosition()), 3.0f) << "out of its place";

    // Down "Parking Exit" nose first, to the road's end.
    engine::Ref<engine::Object> carRef = car;
    ASSERT_TRUE(RunUntil([&] { return stay->StateName() == "onExitRoad"; }, 30.0));
    glm::vec3 was = car->WorldPosition();
    int moves = 0;
    while (carRef.Get()) {
        Step();
        if (!carRef.Get() || carRef->IsDestroyed()) {
            break;
        }
        const glm::vec3 now = car->WorldPosition();
        if (glm::distance(now, was) > 1e-3f) {
            ++moves;
            EXPECT_GT(glm::dot(glm::normalize(glm::vec2(now.x - was.x, now.z - was.z)), Forward(*car)),
                      0.999f)
                << "at " << now.x << ", " << now.z;
        }
        was = now;
        ASSERT_LT(moves, 50 * 60);
    }
    EXPECT_GT(moves, 50 * 5) << "gone by the \"Parking Exit\" road";
}

// A new car faces the way its road goes from the moment it is made, on either road.
TEST_F(CarTest, ASpawnedCarFacesTheWayOfItsRoad) {
    auto* cars = gm->GetObject()->GetComponent<CarSpawner>();
    std::set<std::int32_t> roads;
    for (int i = 0; i < 20 && roads.size() < cars->entrypaths.size(); ++i) {
        engine::Object* car = cars->Create();
        const std::int32_t a = car->GetComponent<CarMovementHandler>()->entryPath;
        roads.insert(a);
        engine::Object* road = cars->entrypaths[static_cast<std::size_t>(a)].Get();
        const glm::vec3 along = road->Child(1)->WorldPosition() - road->Child(0)->WorldPosition();
        EXPECT_GT(glm::dot(Forward(*car), glm::normalize(glm::vec2(along.x, along.z))), 0.9999f)
            << "road " << a;
        Scene().Destroy(car);
        Step();
    }
    EXPECT_EQ(roads.size(), cars->entrypaths.size());
}

} // namespace
} // namespace parkhaven
