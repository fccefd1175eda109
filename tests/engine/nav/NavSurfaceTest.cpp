// Walkable surfaces and obstacles that come or go after the mesh was built: the tiles they reach
// are built again before the agents' next step, and only those; copies of a template's surfaces
// join the mesh when they are enabled; one beyond the tiles' grid gets a mesh grown to hold it.
#include "engine/Engine.h"
#include "engine/nav/NavFixture.h"

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/Navigation.h"
#include "engine/render/Shape.h"

namespace engine::test {
namespace {

// A ground of 200 × 200 (36 tiles of 38.4 units) with a building that starts inactive.
class NavSurfaceTest : public NavFixture {
protected:
    NavSurfaceTest() {
        Solid("Ground", {0, -0.5f, 0}, {200, 1, 200}, NavSurfaceKind::Walkable);
        Solid("Building", {10, 2, 10}, {6, 4, 6}, NavSurfaceKind::Obstacle)->SetActive(false);
    }
    Navigation& Nav() { return engine->GetNavigation(); }
    bool Walkable(glm::vec3 at) {
        glm::vec3 found;
        return Nav().Mesh().SamplePosition(at, 0.5f, allAreas, found);
    }
};

TEST_F(NavSurfaceTest, ABuildingThatAppearsOrGoesRebuildsOnlyTheTilesItReaches) {
    Run();
    Frames(1);
    ASSERT_TRUE(Nav().Mesh().IsBuilt());
    const std::size_t tiles = Nav().Mesh().TileCount();
    EXPECT_EQ(tiles, 36u);
    EXPECT_EQ(Nav().TileRebuilds(), 0u) << "what was active at load is in the mesh already";
    EXPECT_TRUE(Walkable({10, 0, 10}));
    glm::vec3 far;
    ASSERT_TRUE(Nav().Mesh().SamplePosition({-80, 0, -80}, 0.5f, allAreas, far));

    Object* building = scene->FindPath("Building");
    building->SetActive(true);
    EXPECT_TRUE(Nav().HasChanges());
    EXPECT_TRUE(Walkable({10, 0, 10})) << "not before the agents' next step";
    Frames(1);
    EXPECT_FALSE(Nav().HasChanges());
    EXPECT_EQ(Nav().TileRebuilds(), 1u);
    EXPECT_GE(Nav().Mesh().LastBuiltTiles(), 1u);
    EXPECT_LE(Nav().Mesh().LastBuiltTiles(), 4u) << "of " << tiles;
    EXPECT_EQ(Nav().Mesh().TileCount(), tiles);
    EXPECT_FALSE(Walkable({10, 0, 10}));
    std::vector<glm::vec3> corners;
    ASSERT_TRUE(Nav().Mesh().FindPath({0, 0, 10}, {20, 0, 10}, allAreas, corners));
    EXPECT_GE(corners.size(), 3u) << "round the building";
    glm::vec3 still;
    ASSERT_TRUE(Nav().Mesh().SamplePosition({-80, 0, -80}, 0.5f, allAreas, still));
    EXPECT_EQ(still, far);

    building->SetActive(false);
    Frames(1);
    EXPECT_EQ(Nav().TileRebuilds(), 2u);
    EXPECT_TRUE(Walkable({10, 0, 10})) << "gone again";
    Frames(5);
    EXPECT_EQ(Nav().TileRebuilds(), 2u) << "nothing to build while nothing changes";
}

// Surfaces that go and come back (or come and go) before the agents' next step: only a frame
// that ends with the surfaces otherwise than the mesh has them builds tiles again.
TEST_F(NavSurfaceTest, OnlyASurfaceThatEndsTheFrameOtherwiseThanTheMeshHasItRebuildsTiles) {
    Object* building = scene->FindPath("Building");
    building->SetActive(true);
    Object* shed = Solid("Shed", {-40, 2, 10}, {6, 4, 6}, NavSurfaceKind::Obstacle);
    shed->SetActive(false);
    Run();
    Frames(1);
    ASSERT_EQ(Nav().TileRebuilds(), 0u);
    ASSERT_FALSE(Walkable({10, 0, 10}));

    building->SetActive(false);
    building->SetActive(true);
    shed->SetActive(true);
    shed->SetActive(false);
    EXPECT_FALSE(Nav().HasChanges());
    Frames(1);
    EXPECT_EQ(Nav().TileRebuilds(), 0u) << "the building went and came back, the shed came and went";
    EXPECT_TRUE(building->GetComponent<NavSurface>()->InMesh());
    EXPECT_FALSE(shed->GetComponent<NavSurface>()->InMesh());
    EXPECT_FALSE(Walkable({10, 0, 10}));
    EXPECT_TRUE(Walkable({-40, 0, 10}));

    // Switched off, moved and on again: its old place and its new one are built.
    building->SetActive(false);
    building->transform.position.x += 40.0f;
    building->SetActive(true);
    EXPECT_TRUE(Nav().HasChanges());
    Frames(1);
    EXPECT_EQ(Nav().TileRebuilds(), 1u);
    EXPECT_TRUE(Walkable({10, 0, 10}));
    EXPECT_FALSE(Walkable({50, 0, 10}));

    // Off at one frame's end, on at the next: each frame's change is built.
    building->SetActive(false);
    Frames(1);
    EXPECT_TRUE(Walkable({50, 0, 10}));
    building->SetActive(true);
    Frames(1);
    EXPECT_EQ(Nav().TileRebuilds(), 3u);
    EXPECT_FALSE(Walkable({50, 0, 10}));
}

TEST_F(NavSurfaceTest, CopiesOfATemplatesSurfacesJoinTheMeshWhenEnabledAndFarOnesGrowIt) {
    Object* templates = Make("Templates");
    Object* kiosk = Solid("Kiosk", {-40, 1.5f, 40}, {4, 3, 4}, NavSurfaceKind::Obstacle);
    kiosk->SetParent(templates);
    templates->SetActive(false);
    Run();
    Frames(1);
    EXPECT_TRUE(Walkable({-40, 0, 40}));
    EXPECT_FALSE(kiosk->GetComponent<NavSurface>()->InMesh()) << "the template is inactive";
    Object* copy = scene->Instantiate(*kiosk, nullptr);
    Frames(2);
    EXPECT_FALSE(Walkable({-40, 0, 40})) << "the copy stands there";
    EXPECT_TRUE(copy->GetComponent<NavSurface>()->InMesh());
    EXPECT_FALSE(kiosk->GetComponent<NavSurface>()->InMesh());

    // A platform out at sea, past the grid of tiles: the mesh is built anew to hold it.
    EXPECT_FALSE(Walkable({300, 0, 0}));
    Solid("Platform", {300, -0.5f, 0}, {30, 1, 30}, NavSurfaceKind::Walkable);
    Frames(2);
    EXPECT_TRUE(Walkable({300, 0, 0}));
    EXPECT_TRUE(Walkable({0, 0, 0}));
    EXPECT_FALSE(Walkable({-40, 0, 40}));
}

} // namespace
} // namespace engine::test
