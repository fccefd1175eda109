// Agents on the walkable mesh: they walk around obstacles to their destination at their speed,
// report the distance still to go, stand on the mesh only while enabled and near it, and find
// their way again when the mesh is rebuilt.
#include "engine/Engine.h"
#include "engine/nav/NavFixture.h"

#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/Navigation.h"
#include "engine/render/Shape.h"

namespace engine::test {
namespace {

class NavAgentTest : public NavFixture {
protected:
    NavAgentTest() {
        Solid("Ground", {0, -0.5f, 0}, {40, 1, 40}, NavSurfaceKind::Walkable);
        Solid("Building", {0, 2, 0}, {6, 4, 6}, NavSurfaceKind::Obstacle);
    }
    NavAgent* MakeAgent(glm::vec3 at) {
        Object* o = Make("Walker");
        o->transform.position = at;
        NavAgent* a = o->AddComponent<NavAgent>();
        a->speed = 4.0f;
        return a;
    }
};

TEST_F(NavAgentTest, CrossesTheParkAroundTheBuildingNeverEnteringItsFootprint) {
    NavAgent* agent = MakeAgent({-15, 0, 0.5f});
    Run();
    ASSERT_TRUE(agent->IsOnNavMesh());
    ASSERT_TRUE(agent->SetDestination({15, 0, -0.5f}));
    const float first = agent->RemainingDistance();
    EXPECT_GT(first, 30.5f);
    float last = first;
    int frames = 0;
    while (agent->HasPath() && frames < 1000) {
        Frames(1);
        ++frames;
        const glm::vec3 at = agent->GetObject()->transform.position;
        EXPECT_FALSE(std::abs(at.x) < 3.0f && std::abs(at.z) < 3.0f) << "inside at " << at.x << " " << at.z;
        EXPECT_LE(agent->RemainingDistance(), last + 1e-3f);
        last = agent->RemainingDistance();
    }
    EXPECT_EQ(agent->RemainingDistance(), 0.0f);
    EXPECT_NEAR(glm::length(agent->GetObject()->transform.position - glm::vec3(15, 0, -0.5f)), 0.0f, 0.3f);
    // At its speed: the walk's length over 4 units a second, to the frame.
    EXPECT_NEAR(frames, first / 4.0f / 0.02f, 1.5f);
    // It faces where it went last: east, give or take the final bend.
    const glm::vec3 facing = agent->GetObject()->transform.rotation * glm::vec3(0, 0, -1);
    EXPECT_GT(facing.x, 0.7f);
}

TEST_F(NavAgentTest, StandsOnTheMeshOnlyWhileEnabledAndNearIt) {
    NavAgent* near = MakeAgent({5, 1.2f, 5});
    NavAgent* far = MakeAgent({5, 0, 60});
    Run();
    EXPECT_TRUE(near->IsOnNavMesh());
    EXPECT_NEAR(near->GetObject()->transform.position.y, 0.0f, 0.3f); // put onto the ground
    EXPECT_FALSE(far->IsOnNavMesh());
    EXPECT_FALSE(far->SetDestination({0, 0, 10}));
    Frames(10);
    EXPECT_EQ(far->GetObject()->transform.position, glm::vec3(5, 0, 60));

    ASSERT_TRUE(near->SetDestination({-10, 0, 10}));
    Frames(5);
    near->SetEnabled(false);
    EXPECT_FALSE(near->IsOnNavMesh());
    const glm::vec3 held = near->GetObject()->transform.position;
    Frames(10);
    EXPECT_EQ(near->GetObject()->transform.position, held);
    near->SetEnabled(true); // on again, with no walk until it is given one
    EXPECT_TRUE(near->IsOnNavMesh());
    EXPECT_FALSE(near->HasPath());
    EXPECT_EQ(near->RemainingDistance(), 0.0f);
}

TEST_F(NavAgentTest, FindsItsWayAgainWhenTheMeshIsRebuiltAroundANewBuilding) {
    NavAgent* agent = MakeAgent({-15, 0, 12});
    Run();
    ASSERT_TRUE(agent->SetDestination({15, 0, 12}));
    Frames(50); // 4 units on
    Solid("New Building", {0, 2, 12}, {6, 4, 10}, NavSurfaceKind::Obstacle);
    ASSERT_TRUE(engine->GetNavigation().Rebuild(*scene));
    int frames = 0;
    while (agent->HasPath() && frames < 1000) {
        Frames(1);
        ++frames;
        const glm::vec3 at = agent->GetObject()->transform.position;
        EXPECT_FALSE(std::abs(at.x) < 3.0f && std::abs(at.z - 12.0f) < 5.0f) << at.x << " " << at.z;
    }
    EXPECT_NEAR(glm::length(agent->GetObject()->transform.position - glm::vec3(15, 0, 12)), 0.0f, 0.3f);
}

// An agent under a parent that moves and turns while it walks: it is carried with the parent, then
// walks on from where it was carried to, and arrives at the destination in the world.
TEST_F(NavAgentTest, AnAgentUnderAMovingParentWalksOnFromWhereItIsCarried) {
    Object* island = Make("Island");
    island->transform.position = {-3, 0, 12};
    NavAgent* agent = MakeAgent({0, 0, 0});
    Object* self = agent->GetObject();
    self->SetParent(island);
    self->transform.position = {-12, 0, 0}; // at (-15, 0, 12) in the world
    Run();
    ASSERT_TRUE(agent->IsOnNavMesh());
    ASSERT_TRUE(agent->SetDestination({15, 0, 12}));
    Frames(20);
    island->transform.position += glm::vec3(0, 0, 2);
    Frames(1);
    EXPECT_NEAR(self->WorldPosition().z, 14.0f, 0.05f) << "it walks on from where it was carried";
    EXPECT_NEAR(agent->RemainingDistance(), glm::length(glm::vec3(15, 0, 12) - self->WorldPosition()), 1e-3f);
    Frames(20);
    island->transform.rotation = glm::angleAxis(glm::radians(15.0f), glm::vec3(0, 1, 0));
    int frames = 0;
    while (agent->HasPath() && frames < 1000) {
        Frames(1);
        ++frames;
    }
    EXPECT_FALSE(agent->HasPath());
    EXPECT_NEAR(glm::length(self->WorldPosition() - glm::vec3(15, 0, 12)), 0.0f, 0.3f);
}

} // namespace
} // namespace engine::test
