// The park's traffic on the real "GamePlay" scene: the first run's chain from tutorial 0 to the
// running traffic, clicked through like a player; and ten minutes of traffic on a returning save,
// after which the coins, the counts and the slot lists all agree and nobody is stuck.
#include "support/TrafficFixture.h"

#include "camera/LookAtObjects.h"
#include "engine/paths/PathFollower.h"
#include "engine/render/FollowCamera.h"
#include "engine/ui/Widgets.h"
#include "numbers/NumberFormatter.h"
#include "profile/Preferences.h"
#include "profile/SavedKeys.h"
#include "simulation/CarMoveToParkingPoint.h"
#include "simulation/ShipHandler.h"
#include "simulation/TrafficCensus.h"
#include "ui/Tutorials.h"

#include <gtest/gtest.h>
#include <set>

namespace parkhaven {
namespace {

class TrafficScenarioTest : public ::testing::Test, public testing::TrafficFixture {
protected:
    using testing::TrafficFixture::Run;
    TrafficCensus Census() const { return TrafficCensus::Of(Scene()); }
    Tutorials& Tutorial() const { return *gm->tutorials.Get(); }
    // Closes the open tutorial's lines one click at a time, as a player does.
    void CloseTutorial() {
        const std::int32_t index = Tutorial().Index;
        while (Tutorial().IsShowing() && Tutorial().Index == index) {
            ASSERT_TRUE(Path("Canvas/TutorialPanel/NextButton")->GetComponent<engine::Button>()->Click());
            Run(0.5);
        }
    }
    engine::Object* Camera() const { return gm->GetObject()->GetComponent<CarSpawner>()->cam.Get(); }
};

TEST_F(TrafficScenarioTest, TheFirstRunsChainLeadsFromTheOpeningToTheParksTraffic) {
    Start();
    ASSERT_TRUE(Tutorial().IsShowing());
    EXPECT_EQ(Tutorial().Index, 0);
    Run(5.0);
    EXPECT_TRUE(Census().cars.empty()) << "no traffic before the opening is closed";

    CloseTutorial(); // the tutorial car comes, the camera on it 1.75 s later
    engine::Object* car = Scene().Find("Tutorial");
    ASSERT_NE(car, nullptr);
    ASSERT_TRUE(RunUntil([&] { return Camera()->ActiveSelf(); }, 3.0));
    EXPECT_EQ(Camera()->GetComponent<engine::FollowCamera>()->target.Get(), car);

    // Parked: 1.75 s later the camera is off and tutorial 1 opens; nobody gets out yet.
    ASSERT_TRUE(RunUntil([&] { return Tutorial().IsShowing(); }, 60.0));
    EXPECT_EQ(Tutorial().Index, 1);
    EXPECT_FALSE(Camera()->ActiveSelf());
    EXPECT_EQ(car->GetComponent<CarMoveToParkingPoint>()->StateName(), "parked");
    EXPECT_EQ(gm->tally.Of(CoinSource::Parking).count, 1);
    Run(5.0);
    EXPECT_TRUE(Census().visitors.empty());

    CloseTutorial(); // the tutorial visitor gets out, followed by the camera
    ASSERT_TRUE(RunUntil([&] { return Scene().Find("Tutorial Char") != nullptr; }, 5.0));
    engine::Object* visitor = Scene().Find("Tutorial Char");
    EXPECT_TRUE(Camera()->ActiveSelf());
    EXPECT_EQ(Camera()->GetComponent<engine::FollowCamera>()->target.Get(), visitor);
    EXPECT_FALSE(gm->GetObject()->GetComponent<CharacterSpawner>()->Enabled());

    // Its ticket: 1.75 s later tutorial 2, the camera off and the traffic on.
    ASSERT_TRUE(RunUntil([&] { return Tutorial().IsShowing(); }, 120.0));
    EXPECT_EQ(Tutorial().Index, 2);
    EXPECT_EQ(gm->tally.Of(CoinSource::Tickets).count, 1);
    EXPECT_FALSE(Camera()->ActiveSelf());
    EXPECT_TRUE(gm->GetObject()->GetComponent<CharacterSpawner>()->Enabled());
    EXPECT_TRUE(gm->GetObject()->GetComponent<CarSpawner>()->Enabled());

    CloseTutorial(); // arrow 0 and the camera's flight to it
    EXPECT_TRUE(Scene().FindPath("TutorialArrows/Arrow 0")->ActiveSelf());
    EXPECT_TRUE(Scene().Find("Main Camera")->GetComponent<LookAtObjects>()->Enabled());

    Run(60.0);
    const TrafficCensus census = Census();
    EXPECT_GE(census.cars.size(), 4u) << "a car every 10 s";
    int walkIns = 0;
    for (const TrafficCensus::Visitor& v : census.visitors) {
        walkIns += v.byCar ? 0 : 1;
    }
    EXPECT_GE(walkIns, 10) << "a walk-in every 3 s";
}

// Ten minutes of a grown park: three counters, three islands, nothing bought meanwhile.
TEST_F(TrafficScenarioTest, TenMinutesOfTrafficKeepCoinsCountsAndSlotListsInAgreementWithNobodyStuck) {
    SavedProgress progress(own);
    progress.MarkTutorialSeen(TutorialFlag::Opening);
    progress.SetExtraCounters(2);
    progress.SetItemLevel(items::parkingLot, 30);
    Preferences(own).SetUnlockLevel(3);
    Start();
    const std::string start = Preferences::Instance().Score();

    // By pool slot and generation: a freed object's memory may hold a new one.
    auto key = [](const engine::Object* o) { return std::pair(o->Id().index, o->Id().generation); };
    std::set<std::pair<std::uint32_t, std::uint32_t>> parked, sold, left;
    double oldest = 0.0;
    const engine::Micros end = Time().Now() + engine::ToMicros(600.0);
    while (Time().Now() < end) {
        Step();
        const double now = Time().Time();
        const TrafficCensus census = Census();
        for (const TrafficCensus::Car& c : census.cars) {
            if (c.parkingPlace >= 0) {
                parked.insert(key(c.object));
            }
            if (c.arrivedAt >= 0.0) {
                oldest = std::max(oldest, now - c.arrivedAt);
            }
        }
        for (const TrafficCensus::Visitor& v : census.visitors) {
            if (v.state == "walkingIn") {
                sold.insert(key(v.object));
            }
            if (v.state == "leavingEnclosure") {
                left.insert(key(v.object));
            }
            if (v.arrivedAt >= 0.0) {
                oldest = std::max(oldest, now - v.arrivedAt);
            }
        }
    }
    const TrafficCensus census = Census();

    // Coins: the balance grew by exactly the tally, and each source counts what was served.
    EXPECT_EQ(Preferences::Instance().Score(), NumberFormatter::Instance().findSum(start, gm->tally.Net()));
    EXPECT_EQ(gm->tally.Of(CoinSource::Purchases).count, 0);
    EXPECT_EQ(gm->tally.Of(CoinSource::Parking).count, static_cast<std::int64_t>(parked.size()));
    EXPECT_EQ(gm->tally.Of(CoinSource::Tickets).count, static_cast<std::int64_t>(sold.size()));
    int paidOnTheStands = 0; // watched and paid, walking back along the stands
    for (const TrafficCensus::Visitor& v : census.visitors) {
        paidOnTheStands +=
            v.state == "atStands" && v.object->GetComponent<CharacterMovementHandler>()->stopPoint == -1;
    }
    EXPECT_EQ(gm->tally.Of(CoinSource::Visits).count,
              static_cast<std::int64_t>(left.size()) + paidOnTheStands);
    EXPECT_GT(gm->tally.Of(CoinSource::Visits).count, 50);

    // Slot lists: the ticket counters, the viewing places and the parking places match who holds them.
    const std::int32_t counters[] = {GameManager::t1, GameManager::t2, GameManager::t3};
    for (std::int32_t k = 0; k < 3; ++k) {
        int inLine = 0;
        for (const TrafficCensus::Visitor& v : census.visitors) {
            inLine += v.counter == k && (v.state == "queuing" || v.state == "atCounter");
        }
        EXPECT_EQ(11 - counters[k], inLine) << "counter " << k;
    }
    for (std::int32_t e = 0; e < gm->Park().IslandCount(); ++e) {
        std::vector<std::int32_t> held(static_cast<std::size_t>(gm->Park().viewingPlaces), 0);
        for (const TrafficCensus::Visitor& v : census.visitors) {
            if (v.enclosure == e && v.viewingPlace >= 0) {
                EXPECT_EQ(held[static_cast<std::size_t>(v.viewingPlace)]++, 0) << "a place held twice";
            }
        }
        EXPECT_EQ(*gm->EnclosureQueue(e), held) << "enclosure " << e + 1;
    }
    std::vector<std::int32_t> places(48, 0);
    for (const TrafficCensus::Car& c : census.cars) {
        if (c.parkingPlace >= 0) {
            ++places[static_cast<std::size_t>(c.parkingPlace)];
        }
    }
    EXPECT_EQ(gm->_ParkingQueue, places);
    EXPECT_EQ(gm->parkingCount, std::count(places.begin(), places.end(), 1));

    EXPECT_LT(oldest, 180.0) << "nobody stays longer than three minutes";
}

// The largest ship's hull, seen from above, never covers the pier, an island's shore or the
// seals' rock on its whole trip: in alongside the pier, its visitors off, and out again.
TEST_F(TrafficScenarioTest, TheShipSailsInAlongsideThePierAndOutWithoutTouchingLandOrPier) {
    Start();
    struct Ellipse {
        std::string name;
        glm::vec2 centre, half;
    };
    std::vector<Ellipse> land;
    for (engine::Object* root : Scene().Roots()) {
        engine::Object* ground = root->Find("Shore");
        if (!ground && root->Name() == "Seal Rock") {
            ground = root->Find("Rock");
        }
        if (ground && ground->Parent() == root) {
            const glm::vec3 at = ground->WorldPosition();
            land.push_back({root->Name(),
                            {at.x, at.z},
                            glm::vec2(ground->transform.scale.x, ground->transform.scale.z) * 0.5f});
        }
    }
    ASSERT_GE(land.size(), 13u) << "the islands and the rock";
    engine::Object* pier = Scene().Find("Pier");
    ASSERT_NE(pier, nullptr);
    const glm::vec3 pierAt = pier->WorldPosition();
    const glm::vec2 pierHalf = glm::vec2(pier->transform.scale.x, pier->transform.scale.z) * 0.5f;

    ShipHandler::noOfVisitors = 70; // the largest hull
    engine::Object* ship = gm->ship.Get();
    ship->transform.position = GameManager::shipStartLocal;
    ship->SetActive(true);
    ship->GetComponent<engine::PathFollower>()->StartFollowing();
    engine::Object* hull = ship->Child(4)->Find("Hull");
    ASSERT_NE(hull, nullptr);
    const glm::vec3 size = hull->transform.scale;
    bool landed = false;
    int frames = 0;
    while (ship->ActiveSelf() && frames < 60 * 50 * 5) {
        Step();
        ++frames;
        landed = landed || ship->GetComponent<engine::PathFollower>()->IsPaused();
        if (frames % 5 != 0) {
            continue;
        }
        // The hull's outline, every half unit.
        const glm::mat4 world = hull->WorldMatrix();
        for (float u = -0.5f; u <= 0.5f; u += 0.5f / size.x) {
            for (float v = -0.5f; v <= 0.5f; v += 0.5f / size.z) {
                if (std::abs(u) < 0.49f && std::abs(v) < 0.49f) {
                    continue;
                }
                const glm::vec3 p = glm::vec3(world * glm::vec4(u, 0.0f, v, 1.0f));
                ASSERT_FALSE(std::abs(p.x - pierAt.x) < pierHalf.x && std::abs(p.z - pierAt.z) < pierHalf.y)
                    << "through the pier at " << p.x << ", " << p.z << " after " << frames << " frames";
                for (const Ellipse& e : land) {
                    const glm::vec2 d = (glm::vec2(p.x, p.z) - e.centre) / e.half;
                    ASSERT_GT(glm::dot(d, d), 1.0f) << "over " << e.name << " at " << p.x << ", " << p.z
                                                    << " after " << frames << " frames";
                }
            }
        }
    }
    EXPECT_TRUE(landed);
    EXPECT_FALSE(ship->ActiveSelf()) << "the trip ends";
}

} // namespace
} // namespace parkhaven
