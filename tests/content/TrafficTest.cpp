// The park's traffic as built: every path named for its own row of the visitors' name table,
// paths that join where a walker goes on from one to the next, the parking layouts, and the
// templates, ship and helicopter with the child indexes their behaviours address.
#include "content/Scenes.h"
#include "engine/Engine.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSurface.h"
#include "engine/paths/Path.h"
#include "engine/paths/PathFollower.h"
#include "engine/render/Shape.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Widgets.h"
#include "game/GameManager.h"
#include "simulation/CarMoveToParkingPoint.h"
#include "simulation/CarMovementHandler.h"
#include "simulation/CarSpawner.h"
#include "simulation/CharacterMoveParking.h"
#include "simulation/CharacterMovementHandler.h"
#include "simulation/CharacterSpawner.h"
#include "simulation/EmojieHandler.h"
#include "simulation/HelicopterPropellersHandler.h"
#include "simulation/HumanCharacterHandler.h"
#include "simulation/MoveTowards.h"
#include "simulation/ParkingLot.h"
#include "simulation/ShipHandler.h"
#include "support/LotGround.h"
#include "ui/ProgressBar.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <set>

namespace parkhaven {
namespace {

using Row = CharacterMovementHandler::Row;

// Each test runs against a game scene freshly built by content::BuildGamePlay, and nothing is
// simulated: the tests only read the built objects. SetUp resolves the shared lookups once, and
// the helpers turn a path name into its first or last waypoint position. Lookups go by name, by
// slash-separated path and by child index, so renaming or reordering objects in the scene builder
// shows up here.
class TrafficContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = content::BuildGamePlay(engine);
        gm = scene->FindPath("GameManager")->GetComponent<GameManager>();
        wm = scene->FindPath("Waypoint Manager");
        visitor = scene->FindPath("Templates/Visitor");
        car = scene->FindPath("Templates/Car");
        // A fatal failure in SetUp keeps the test body from running, so the tests use these three
        // pointers without checking them again. It must come before the next line, which
        // dereferences visitor.
        ASSERT_TRUE(wm && visitor && car);
        walk = visitor->GetComponent<CharacterMovementHandler>();
    }
    // First and Last dereference this result directly, so they need the name of an existing path
    // with at least one waypoint.
    engine::Object* PathNamed(const std::string& name) const { return wm->Find(name); }
    glm::vec3 First(const std::string& name) const { return PathNamed(name)->Child(0)->WorldPosition(); }
    glm::vec3 Last(const std::string& name) const {
        engine::Object* p = PathNamed(name);
        return p->Child(p->ChildCount() - 1)->WorldPosition();
    }

    // Declaration order matters: engine is constructed with store, and members are destroyed in
    // reverse, so the scene goes first, then the engine, then the store.
    engine::MemoryStore store;
    engine::Engine engine{store};
    std::unique_ptr<engine::Scene> scene;
    // The raw pointers below only observe objects inside scene and are valid no longer than it is.
    GameManager* gm = nullptr;
    engine::Object* wm = nullptr;
    engine::Object* visitor = nullptr;
    engine::Object* car = nullptr;
    CharacterMovementHandler* walk = nullptr;
};

TEST_F(TrafficContentTest, EveryPathIsThereAndPassesItsOwnRowOfTheNameTableAndNoEarlierOne) {
    EXPECT_EQ(wm->Child(1)->Name(), "Parking Entry");
    std::set<std::string> names;
    for (engine::Object* p : wm->Children()) {
        EXPECT_TRUE(names.insert(p->Name()).second) << "two paths named " << p->Name();
        EXPECT_GE(p->ChildCount(), 2u) << p->Name();
    }
    struct Group {
        const std::vector<std::string>& names;
        std::size_t count;
        Row row;
    };
    const std::vector<std::string> arrivals{"Entry", "Parking Entry", "Character Ship Entry Path"};
    const std::size_t islands = gm->Park().islands.size();
    const Group groups[] = {{arrivals, 3, Row::Arrival},
                            {walk->entryPathBeforeTicketsNames, 3, Row::Approach},
                            {walk->PathTicketsNames, 3, Row::TicketLine},
                            {walk->entryPathAfterTicketsNames, 3, Row::AfterCounter},
                            {walk->PathTicketsExitNames, 3, Row::Exit},
                            {walk->cagePathNames, islands, Row::Enclosure},
                            {walk->cageStandsNames, islands, Row::Stands},
                            {walk->cageExitPathNames, islands, Row::Exit}};
    for (const Group& g : groups) {
        ASSERT_EQ(g.names.size(), g.count);
        for (const std::string& name : g.names) {
            ASSERT_TRUE(names.count(name)) << name;
            EXPECT_EQ(CharacterMovementHandler::RowOf(name), g.row) << name;
        }
    }
    EXPECT_EQ(CharacterMovementHandler::RowOf("Exit"), Row::None);
    ASSERT_TRUE(names.count("Exit"));
    for (const std::string& line : walk->PathTicketsNames) {
        EXPECT_EQ(PathNamed(line)->ChildCount(), static_cast<std::size_t>(gm->Park().ticketPlaces)) << line;
    }
    for (const std::string& stands : walk->cageStandsNames) {
        EXPECT_GE(PathNamed(stands)->ChildCount(), static_cast<std::size_t>(gm->Park().viewingPlaces))
            << stands;
    }

    // The cars' roads: the no-parking exits and "Parking Exit" end a car's trip, entry roads do not.
    auto* cars = gm->GetObject()->GetComponent<CarSpawner>();
    auto* roads = car->GetComponent<CarMovementHandler>();
    ASSERT_EQ(roads->carNoParkingExitPathNames.size(), cars->entrypaths.size());
    for (std::size_t a = 0; a < cars->entrypaths.size(); ++a) {
        const std::string& road = cars->entrypaths[a]->Name();
        EXPECT_EQ(road.find("Parking Enter Exit"), std::string::npos);
        EXPECT_NE(road, "Parking Exit");
        const std::string& away = roads->carNoParkingExitPathNames[a];
        ASSERT_TRUE(names.count(away)) << away;
        EXPECT_NE(away.find("Parking Enter Exit"), std::string::npos);
    }
    EXPECT_TRUE(names.count("Parking Exit"));
}

TEST_F(TrafficContentTest, AWalkerGoesOnFromEachPathWhereTheNextBegins) {
    std::vector<std::pair<glm::vec3, glm::vec3>> joins; // where one path leaves off, where the next starts
    for (std::size_t k = 0; k < 3; ++k) {
        const std::string& before = walk->entryPathBeforeTicketsNames[k];
        for (const char* arrival : {"Entry", "Parking Entry", "Character Ship Entry Path"}) {
            joins.push_back({Last(arrival), First(before)});
        }
        joins.push_back({Last(before), First(walk->PathTicketsNames[k])});
        joins.push_back({Last(before), First(walk->PathTicketsExitNames[k])});
        joins.push_back({Last(walk->PathTicketsNames[k]), First(walk->entryPathAfterTicketsNames[k])});
        joins.push_back({Last(walk->PathTicketsExitNames[k]), Last("Exit")}); // the exit is walked backwards
        for (std::size_t e = 0; e < gm->Park().islands.size(); ++e) {
            joins.push_back({Last(walk->entryPathAfterTicketsNames[k]), First(walk->cagePathNames[e])});
        }
    }
    for (std::size_t e = 0; e < gm->Park().islands.size(); ++e) {
        joins.push_back({Last(walk->cagePathNames[e]), First(walk->cageStandsNames[e])});
        // Turned round at the stands, the visitor walks the exit path from its last waypoint to its first.
        joins.push_back({First(walk->cageStandsNames[e]), Last(walk->cageExitPathNames[e])});
        joins.push_back({First(walk->cageExitPathNames[e]), Last("Exit")});
    }
    for (const auto& [from, to] : joins) {
        EXPECT_LT(glm::distance(from, to), 3.0f) << from.x << "," << from.z << " -> " << to.x << "," << to.z;
    }
}

// A parked car's footprint at a parking point.
ParkingLot::Footprint Parked(const engine::Object& point, glm::vec2 half) {
    const glm::vec3 forward = point.WorldRotation() * glm::vec3(0.0f, 0.0f, -1.0f);
    return ParkingLot::At({point.WorldPosition().x, point.WorldPosition().z},
                          glm::normalize(glm::vec2(forward.x, forward.z)), half);
}

TEST_F(TrafficContentTest, EachLayoutKeepsThePlacesOfTheOnesBeforeAndNoTwoParkedCarsOverlap) {
    engine::Object* points = scene->FindPath("Parking Points");
    ASSERT_EQ(points->ChildCount(), 5u);
    const ParkingLot* lot = points->GetComponent<ParkingLot>();
    ASSERT_NE(lot, nullptr);
    const std::int32_t levels[] = {0, 25, 50, 100, 200};
    engine::Object* largest = points->Child(4);
    for (std::size_t l = 0; l < 5; ++l) {
        SCOPED_TRACE("layout " + std::to_string(l));
        engine::Object* layout = points->Child(l);
        EXPECT_EQ(CarMoveToParkingPoint::LayoutIndex(levels[l]), static_cast<std::int32_t>(l));
        ASSERT_EQ(layout->ChildCount(), static_cast<std::size_t>(CarMoveToParkingPoint::Capacity(levels[l])));
        for (std::size_t i = 0; i < layout->ChildCount(); ++i) {
            // A car parked before the lot grew stands where the same place is in every later layout.
            EXPECT_LT(glm::distance(layout->Child(i)->WorldPosition(), largest->Child(i)->WorldPosition()),
                      1e-4f);
            EXPECT_GT(glm::dot(layout->Child(i)->WorldRotation(), largest->Child(i)->WorldRotation()),
                      0.9999f);
        }
    }
    for (std::size_t i = 0; i < largest->ChildCount(); ++i) {
        for (std::size_t j = i + 1; j < largest->ChildCount(); ++j) {
            EXPECT_FALSE(ParkingLot::Overlap(Parked(*largest->Child(i), lot->carHalf),
                                             Parked(*largest->Child(j), lot->carHalf)))
                << "places " << i << " and " << j;
        }
    }
}

// Each way a car drives near the lot (from where it asks into each place, out of each place to
// "Parking Exit", and the turn of a car sent away) keeps clear of every other place and keeps to
// the roads and to the lot as it is when that place is first used, and starts and ends where the
// roads and the places are.
TEST_F(TrafficContentTest, TheLotsWaysKeepClearOfTheOtherPlacesAndToTheRoadsAndTheLot) {
    engine::Object* points = scene->FindPath("Parking Points");
    auto* lot = points->GetComponent<ParkingLot>();
    engine::Object* largest = points->Child(4);
    // The ground under the ways: the causeways, and the lot's asphalt at each stage.
    const std::vector<glm::vec4> roads = testing::Causeways(*scene);
    ASSERT_EQ(roads.size(), 3u);
    engine::Object* stages = scene->FindPath("Entrance Island/Parking Lot/Parking Stages");
    ASSERT_EQ(stages->ChildCount(), 5u);
    std::vector<std::vector<glm::vec4>> ground(5, roads);
    for (std::size_t s = 0; s < 5; ++s) {
        testing::AddAsphalt(*stages->Child(s), ground[s]);
    }
    const auto firstStage = [&](std::size_t place) {
        std::size_t s = 0;
        while (points->Child(s)->ChildCount() <= place) {
            ++s;
        }
        return s;
    };
    // What `route` holds (a little more than the car covers: a car parked there would keep it
    // waiting for ever) against every place but `own`, and the car's own footprints on `under`.
    std::set<std::string> reported;
    const auto check = [&](const std::string& what, const ParkingLot::Route& route, std::size_t own,
                           const std::vector<glm::vec4>& under) {
        for (const ParkingLot::Footprint& held : route.Samples()) {
            const ParkingLot::Footprint f = ParkingLot::At(held.centre, held.forward, lot->carHalf);
            for (std::size_t j = 0; j < largest->ChildCount(); ++j) {
                if (j != own && ParkingLot::Overlap(held, Parked(*largest->Child(j), lot->carHalf)) &&
                    reported.insert(what + " over place " + std::to_string(j)).second) {
                    ADD_FAILURE() << what << " over place " << j << " at " << f.centre.x << ", " << f.centre.y
                                  << " (" << held.distance << " along it)";
                }
            }
            if (!testing::OnGround(f, under) && reported.insert(what + " off the ground").second) {
                ADD_FAILURE() << what << " off the roads and the lot at " << f.centre.x << ", " << f.centre.y
                              << " (" << held.distance << " along it)";
            }
        }
    };
    const auto pose = [](const ParkingLot::Route& route, float d) {
        glm::vec3 at;
        glm::vec2 facing;
        route.Pose(d, at, facing);
        return std::pair(at, facing);
    };
    // Every way, where it starts (a car may wait there for it) and which place it serves.
    struct Way {
        std::string what;
        ParkingLot::RoutePtr route;
        std::size_t place;
    };
    std::vector<Way> ways;
    auto* cars = gm->GetObject()->GetComponent<CarSpawner>();
    const std::size_t none = SIZE_MAX;
    const glm::vec3 gate = pose(*lot->In(0), 0.0f).first;
    const glm::vec3 wayOut = pose(*lot->Exit(), 0.0f).first;
    for (std::size_t a = 0; a < cars->entrypaths.size(); ++a) {
        const auto entry = static_cast<std::int32_t>(a);
        engine::Object* road = cars->entrypaths[a].Get();
        const glm::vec3 asks = road->Child(road->ChildCount() - 1)->WorldPosition();
        const std::string n = std::to_string(a + 1);
        ASSERT_NE(lot->TurnAway(entry), nullptr);
        ASSERT_NE(lot->Approach(entry), nullptr);
        ways.push_back({"the turn away from road " + n, lot->TurnAway(entry), none});
        ways.push_back({"the way from road " + n, lot->Approach(entry), none});
        EXPECT_LT(glm::distance(pose(*lot->TurnAway(entry), 0.0f).first, asks), 1e-3f);
        const std::string& exit = car->GetComponent<CarMovementHandler>()->carNoParkingExitPathNames[a];
        EXPECT_LT(
            glm::distance(pose(*lot->TurnAway(entry), lot->TurnAway(entry)->Length()).first, First(exit)),
            1e-3f)
            << "the no-parking exit goes on where the turn ends";
        EXPECT_LT(glm::distance(pose(*lot->Approach(entry), 0.0f).first, asks), 1e-3f);
        EXPECT_LT(glm::distance(pose(*lot->Approach(entry), lot->Approach(entry)->Length()).first, gate),
                  1e-3f);
        EXPECT_EQ(lot->TripIn(entry, 0).size(), 2u);
    }
    for (std::size_t i = 0; i < largest->ChildCount(); ++i) {
        const auto place = static_cast<std::int32_t>(i);
        ASSERT_NE(lot->In(place), nullptr);
        ASSERT_NE(lot->Out(place), nullptr);
        ways.push_back({"the way into place " + std::to_string(i), lot->In(place), i});
        ways.push_back({"the way out of place " + std::to_string(i), lot->Out(place), i});
        const auto [end, facing] = pose(*lot->In(place), lot->In(place)->Length());
        EXPECT_LT(glm::distance(end, largest->Child(i)->WorldPosition()), 1e-3f) << i;
        EXPECT_GT(glm::dot(facing, Parked(*largest->Child(i), lot->carHalf).forward), 0.999f) << i;
        EXPECT_LT(glm::distance(pose(*lot->Out(place), 0.0f).first, largest->Child(i)->WorldPosition()),
                  1e-3f);
        EXPECT_TRUE(lot->Out(place)->Backwards(0)) << "it backs out";
        EXPECT_LT(glm::distance(pose(*lot->Out(place), lot->Out(place)->Length()).first, wayOut), 1e-3f);
    }
    ways.push_back({"the way to \"Parking Exit\"", lot->Exit(), none});
    const auto [exitEnd, exitFacing] = pose(*lot->Exit(), lot->Exit()->Length());
    EXPECT_LT(glm::distance(exitEnd, First("Parking Exit")), 1e-3f);
    const glm::vec3 road = PathNamed("Parking Exit")->Child(1)->WorldPosition() - First("Parking Exit");
    EXPECT_GT(glm::dot(exitFacing, glm::normalize(glm::vec2(road.x, road.z))), 0.999f);

    for (const Way& w : ways) {
        check(w.what, *w.route, w.place, w.place == none ? ground[4] : ground[firstStage(w.place)]);
    }
    // Two cars waiting at the starts of two ways never wait for each other: where one waits is in
    // the other's way only if where the other waits is not in the first one's.
    const auto waitsIn = [&](const ParkingLot::Route& at, const ParkingLot::Route& way) {
        glm::vec3 p;
        glm::vec2 facing;
        at.Pose(0.0f, p, facing);
        const ParkingLot::Footprint waiting = ParkingLot::At({p.x, p.z}, facing, lot->carHalf);
        for (const ParkingLot::Footprint& held : way.Samples()) {
            if (ParkingLot::Overlap(waiting, held)) {
                return true;
            }
        }
        return false;
    };
    for (std::size_t i = 0; i < ways.size(); ++i) {
        for (std::size_t j = i + 1; j < ways.size(); ++j) {
            const bool sameStart =
                glm::distance(pose(*ways[i].route, 0.0f).first, pose(*ways[j].route, 0.0f).first) < 0.5f;
            if (!sameStart && waitsIn(*ways[i].route, *ways[j].route) &&
                waitsIn(*ways[j].route, *ways[i].route)) {
                ADD_FAILURE() << "a car waiting for " << ways[i].what << " and one waiting for "
                              << ways[j].what << " would wait for each other";
            }
        }
    }
}

TEST_F(TrafficContentTest, TheTemplatesShipAndHelicopterHaveThePartsAtTheirIndexes) {
    // Visitor: the second figure's body list (1 -> 0 -> 0 -> 2 -> 0 -> 0) matches the root's bodies.
    EXPECT_NE(visitor->GetComponent<engine::PathFollower>(), nullptr);
    EXPECT_FALSE(visitor->GetComponent<CharacterMoveParking>()->Enabled());
    EXPECT_FALSE(visitor->GetComponent<engine::NavAgent>()->Enabled());
    engine::Object* bodies = visitor->Child(1);
    for (std::size_t step : {0u, 0u, 2u, 0u, 0u}) {
        bodies = bodies ? bodies->Child(step) : nullptr;
    }
    ASSERT_NE(bodies, nullptr);
    EXPECT_EQ(bodies->ChildCount(), visitor->ChildCount());
    EXPECT_GE(visitor->ChildCount(), 5u);
    EXPECT_EQ(visitor->Child(2)->Child(2)->Name(), "Coin");
    EXPECT_NE(walk->angry.Get(), nullptr);

    // Car: the door, the coin, body variants from child 4 on.
    EXPECT_EQ(car->Child(0)->Name(), "Door");
    EXPECT_EQ(car->Child(2)->Child(2)->Name(), "Coin");
    EXPECT_GE(car->ChildCount(), 6u);
    EXPECT_FALSE(car->GetComponent<CarMoveToParkingPoint>()->Enabled());
    EXPECT_EQ(car->GetComponent<engine::NavAgent>(), nullptr)
        << "cars keep to their roads and the lot's ways";
    EXPECT_EQ(car->GetComponent<CarMoveToParkingPoint>()->character.Get(), visitor);

    engine::Object* ship = gm->ship.Get();
    auto* handler = ship->GetComponent<ShipHandler>();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(ship->ChildCount(), 5u);
    EXPECT_EQ(handler->pathOfEntry->Name(), "Character Ship Entry Path");
    EXPECT_LT(static_cast<std::size_t>(handler->pointNumber),
              ship->GetComponent<engine::PathFollower>()->GetPath()->ChildCount());

    engine::Object* heli = gm->heli.Get();
    for (std::size_t p = 0; p < 2; ++p) {
        auto* spin = heli->Child(p)->GetComponent<HelicopterPropellersHandler>();
        ASSERT_NE(spin, nullptr) << p;
        EXPECT_EQ(spin->isRare, p == 1);
        EXPECT_EQ(std::fmod(spin->maxSpeed, 10.0f), 0.0f);
        EXPECT_NE(heli->Child(p)->Child(0)->GetComponent<engine::Shape>(), nullptr) << "the blur";
    }
    EXPECT_NE(heli->Child(2)->GetComponent<engine::BoxCollider>(), nullptr);
}

TEST_F(TrafficContentTest, BarsMoodsStandInsAndFlyingCoinsAreWhereTheirBehavioursWorkThem) {
    // The watch bar over the head: a back with a fill that the visitor's ProgressBar fills.
    auto* bar = visitor->GetComponent<ProgressBar>();
    ASSERT_NE(bar, nullptr);
    engine::Object* shown = bar->EnemyHealth.Get();
    ASSERT_EQ(shown, visitor->Child(2)->Child(0));
    EXPECT_FALSE(shown->ActiveSelf());
    ASSERT_NE(bar->fillBar.Get(), nullptr);
    EXPECT_EQ(bar->fillBar->GetObject()->Parent(), shown);
    EXPECT_EQ(bar->fillBar->type, engine::ImageType::Filled);
    EXPECT_EQ(bar->fillBar->fillAmount, 0.0f);

    // The angry moods of visitor and car are mood icon groups, hidden until a line or lot is full.
    for (engine::Object* angry :
         {walk->angry.Get(), car->GetComponent<CarMoveToParkingPoint>()->angry.Get()}) {
        ASSERT_NE(angry, nullptr);
        EXPECT_NE(angry->GetComponent<EmojieHandler>(), nullptr);
        EXPECT_FALSE(angry->ActiveSelf());
        EXPECT_GE(angry->ChildCount(), 2u);
    }
    EXPECT_EQ(walk->angry.Get(), visitor->Child(2)->Child(1));
    EXPECT_EQ(car->GetComponent<CarMoveToParkingPoint>()->angry.Get(), car->Child(1));

    // The second figure stands in for the legs the visitor arrives on.
    auto* swap = visitor->Child(1)->GetComponent<HumanCharacterHandler>();
    ASSERT_NE(swap, nullptr);
    EXPECT_EQ(swap->target.Get(), visitor->Child(0));

    // The car's coin flies to the balance's coin on the screen, some way in front of the camera.
    auto* fly = car->Child(2)->Child(2)->GetComponent<MoveTowards>();
    ASSERT_NE(fly, nullptr);
    ASSERT_NE(fly->point.Get(), nullptr);
    EXPECT_EQ(fly->point->Parent(), scene->FindPath("Canvas/CoinsPanel/CoinIcon"));
    EXPECT_GT(fly->point->transform.position.z, 0.0f);
}

TEST_F(TrafficContentTest, NoPathsCurveRunsThroughAnObstacle) {
    // Every obstacle of the walkable mesh (the buildings' bodies at every stage of their item, the
    // kiosks, the trees' trunks, the enclosures' fences), against the curve that walkers follow
    // through each path's waypoints (not only the straight lines between them), every tenth of a
    // unit, kept a walker's half width (0.3) away.
    struct Solid {
        const engine::Object* object;
        glm::mat4 toLocal;
        bool round;
    };
    std::vector<Solid> solids;
    std::function<void(const engine::Object&)> collect = [&](const engine::Object& o) {
        if (auto* s = o.GetComponent<engine::NavSurface>();
            s && s->kind == engine::NavSurfaceKind::Obstacle) {
            const auto* shape = o.GetComponent<engine::Shape>();
            solids.push_back(
                {&o, glm::inverse(o.WorldMatrix()), shape && shape->kind == engine::ShapeKind::Cylinder});
        }
        for (const engine::Object* c : o.Children()) {
            collect(*c);
        }
    };
    for (const engine::Object* root : scene->Roots()) {
        collect(*root);
    }
    std::size_t trunks = 0;
    for (const Solid& s : solids) {
        trunks += s.round ? 1 : 0;
    }
    ASSERT_GE(trunks, 12u * 3u) << "the islands' trees";
    ASSERT_GT(solids.size(), trunks + 12u * 4u) << "and the buildings and fences";

    constexpr float halfWidth = 0.3f;
    std::set<std::string> reported;
    for (engine::Object* path : wm->Children()) {
        const auto spline = engine::Path::Of(*path).Spline();
        std::size_t hint = 0;
        for (float d = 0.0f; d <= spline->Length(); d += 0.1f) {
            glm::vec3 p;
            glm::vec3 direction;
            spline->Evaluate(d, hint, p, direction);
            for (const Solid& s : solids) {
                const glm::vec3 at = s.object->WorldPosition();
                const glm::vec3 scale = s.object->transform.scale; // a trunk's or a box's size
                const glm::vec3 local = glm::vec3(s.toLocal * glm::vec4(p.x, at.y, p.z, 1.0f));
                // The walker's half width in the solid's own units (trees and buildings are not
                // scaled by their parents).
                const glm::vec2 grow{halfWidth / scale.x, halfWidth / scale.z};
                const bool inside =
                    s.round ? glm::length(glm::vec2(local.x, local.z) / (glm::vec2(0.5f) + grow)) < 1.0f
                            : std::abs(local.x) < 0.5f + grow.x && std::abs(local.z) < 0.5f + grow.y;
                if (inside) {
                    const std::string what =
                        path->Name() + " through " + s.object->Parent()->Name() + "/" + s.object->Name();
                    if (reported.insert(what).second) {
                        ADD_FAILURE() << what << " at " << p.x << ", " << p.z << " (" << d << " along it)";
                    }
                }
            }
        }
    }
}

TEST_F(TrafficContentTest, TheGroundRoadsAndLotAreWalkableTheBuildingsAreNotAndTheWaterIsLeftOut) {
    int walkable = 0;
    int obstacles = 0;
    std::function<void(engine::Object&)> count = [&](engine::Object& o) {
        // Objects without a NavSurface count for neither total, and any kind other than Walkable
        // is counted as an obstacle.
        if (auto* s = o.GetComponent<engine::NavSurface>()) {
            (s->kind == engine::NavSurfaceKind::Walkable ? walkable : obstacles) += 1;
        }
        for (engine::Object* c : o.Children()) {
            count(*c);
        }
    };
    for (engine::Object* root : scene->Roots()) {
        count(*root);
    }
    // Lower bounds, so at least 6 walkable surfaces and 4 obstacles; adding more scenery does not
    // break the test.
    EXPECT_GT(walkable, 5);
    EXPECT_GT(obstacles, 3);
    // Water must carry no surface at all, which differs from being marked as an obstacle.
    EXPECT_EQ(scene->FindPath("Water")->GetComponent<engine::NavSurface>(), nullptr);
    EXPECT_EQ(scene->FindPath("Entrance Island/Grass")->GetComponent<engine::NavSurface>()->kind,
              engine::NavSurfaceKind::Walkable);
}

} // namespace
} // namespace parkhaven
