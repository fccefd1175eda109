// The park's traffic as built: every path named for its own row of the visitors' name table,
// paths that join where a walker goes on from one to the next, the parking layouts, and the
// templates, ship and helicopter with the child indexes their behaviours address.
#include "content/Scenes.h"
#include "engine/Engine.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSurface.h"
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
#include "simulation/ShipHandler.h"
#include "ui/ProgressBar.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <set>

namespace parkhaven {
namespace {

using Row = CharacterMovementHandler::Row;

class TrafficContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = content::BuildGamePlay(engine);
        gm = scene->FindPath("GameManager")->GetComponent<GameManager>();
        wm = scene->FindPath("Waypoint Manager");
        visitor = scene->FindPath("Templates/Visitor");
        car = scene->FindPath("Templates/Car");
        ASSERT_TRUE(wm && visitor && car);
        walk = visitor->GetComponent<CharacterMovementHandler>();
    }
    engine::Object* PathNamed(const std::string& name) const { return wm->Find(name); }
    glm::vec3 First(const std::string& name) const { return PathNamed(name)->Child(0)->WorldPosition(); }
    glm::vec3 Last(const std::string& name) const {
        engine::Object* p = PathNamed(name);
        return p->Child(p->ChildCount() - 1)->WorldPosition();
    }

    engine::MemoryStore store;
    engine::Engine engine{store};
    std::unique_ptr<engine::Scene> scene;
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
    const Group groups[] = {{arrivals, 3, Row::Arrival},
                            {walk->entryPathBeforeTicketsNames, 3, Row::Approach},
                            {walk->PathTicketsNames, 3, Row::TicketLine},
                            {walk->entryPathAfterTicketsNames, 3, Row::AfterCounter},
                            {walk->PathTicketsExitNames, 3, Row::Exit},
                            {walk->cagePathNames, 12, Row::Enclosure},
                            {walk->cageStandsNames, 12, Row::Stands},
                            {walk->cageExitPathNames, 12, Row::Exit}};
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
        EXPECT_EQ(PathNamed(line)->ChildCount(), 12u) << line;
    }
    for (const std::string& stands : walk->cageStandsNames) {
        EXPECT_GE(PathNamed(stands)->ChildCount(), 10u) << stands;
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
        EXPECT_LT(
            glm::distance(cars->entrypaths[a]->Child(cars->entrypaths[a]->ChildCount() - 1)->WorldPosition(),
                          First(away)),
            0.5f)
            << "a turned-away car drives on from where it asked";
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
        for (std::size_t e = 0; e < 12; ++e) {
            joins.push_back({Last(walk->entryPathAfterTicketsNames[k]), First(walk->cagePathNames[e])});
        }
    }
    for (std::size_t e = 0; e < 12; ++e) {
        joins.push_back({Last(walk->cagePathNames[e]), First(walk->cageStandsNames[e])});
        // Turned round at the stands, the visitor walks the exit path from its last waypoint to its first.
        joins.push_back({First(walk->cageStandsNames[e]), Last(walk->cageExitPathNames[e])});
        joins.push_back({First(walk->cageExitPathNames[e]), Last("Exit")});
    }
    for (const auto& [from, to] : joins) {
        EXPECT_LT(glm::distance(from, to), 3.0f) << from.x << "," << from.z << " -> " << to.x << "," << to.z;
    }
}

TEST_F(TrafficContentTest, TheParkingLayoutsHoldTheirCapacityInRowsOfPlacesThatDoNotOverlap) {
    engine::Object* points = scene->FindPath("Parking Points");
    ASSERT_EQ(points->ChildCount(), 5u);
    const std::int32_t levels[] = {0, 25, 50, 100, 200};
    for (std::size_t l = 0; l < 5; ++l) {
        engine::Object* layout = points->Child(l);
        EXPECT_EQ(CarMoveToParkingPoint::LayoutIndex(levels[l]), static_cast<std::int32_t>(l));
        ASSERT_GE(layout->ChildCount(), static_cast<std::size_t>(CarMoveToParkingPoint::Capacity(levels[l])));
        for (std::size_t i = 0; i < layout->ChildCount(); ++i) {
            for (std::size_t j = i + 1; j < layout->ChildCount(); ++j) {
                EXPECT_GT(glm::distance(layout->Child(i)->WorldPosition(), layout->Child(j)->WorldPosition()),
                          2.5f)
                    << "layout " << l << " places " << i << " and " << j;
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
    EXPECT_FALSE(car->GetComponent<engine::NavAgent>()->Enabled());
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

TEST_F(TrafficContentTest, NoWalkersPathRunsThroughABuilding) {
    // Every building's body (its footprint, at any stage of its item: the ticket office's
    // variants, the office, the kiosks), against every path's straight lines, sampled every
    // quarter unit.
    std::vector<const engine::Object*> solids;
    std::function<void(const engine::Object&)> collect = [&](const engine::Object& o) {
        if ((o.Name() == "Walls" || o.Name() == "Kiosk") && o.GetComponent<engine::Shape>()) {
            solids.push_back(&o);
        }
        for (const engine::Object* c : o.Children()) {
            collect(*c);
        }
    };
    for (const engine::Object* root : scene->Roots()) {
        collect(*root);
    }
    ASSERT_GT(solids.size(), 3u);
    std::vector<glm::mat4> toLocal;
    for (const engine::Object* o : solids) {
        toLocal.push_back(glm::inverse(o->WorldMatrix()));
    }
    std::set<std::string> reported;
    for (const engine::Object* path : wm->Children()) {
        for (std::size_t i = 0; i + 1 < path->ChildCount(); ++i) {
            const glm::vec3 a = path->Child(i)->WorldPosition();
            const glm::vec3 b = path->Child(i + 1)->WorldPosition();
            const int samples = std::max(1, static_cast<int>(glm::length(b - a) * 4.0f));
            for (int k = 0; k <= samples; ++k) {
                const glm::vec3 p = glm::mix(a, b, static_cast<float>(k) / static_cast<float>(samples));
                for (std::size_t o = 0; o < solids.size(); ++o) {
                    const glm::vec3 local =
                        glm::vec3(toLocal[o] * glm::vec4(p.x, solids[o]->WorldPosition().y, p.z, 1.0f));
                    if (std::abs(local.x) < 0.5f && std::abs(local.z) < 0.5f) {
                        const std::string what = path->Name() + " through " + solids[o]->Parent()->Name() +
                                                 "/" + solids[o]->Name();
                        if (reported.insert(what).second) {
                            ADD_FAILURE() << what << " near waypoint " << i << " at " << p.x << ", " << p.z;
                        }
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
    EXPECT_GT(walkable, 5);
    EXPECT_GT(obstacles, 3);
    EXPECT_EQ(scene->FindPath("Water")->GetComponent<engine::NavSurface>(), nullptr);
    EXPECT_EQ(scene->FindPath("Entrance Island/Grass")->GetComponent<engine::NavSurface>()->kind,
              engine::NavSurfaceKind::Walkable);
}

} // namespace
} // namespace parkhaven
