// The walkable mesh: built from the walkable surfaces of a scene when it loads, with holes where
// obstacles stand and nothing where no surface is marked (water); nearest walkable points by
// distance and area mask.
#include "engine/Engine.h"
#include "engine/nav/NavFixture.h"

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/Navigation.h"
#include "engine/render/Shape.h"

#include <cmath>

namespace engine::test {
namespace {

// A 40 × 40 ground around the origin with a 6 × 6 building in its middle, a road of area 1 to
// the east, water beyond it, and a second, separate island to the far west.
class NavMeshTest : public NavFixture {
protected:
    NavMeshTest() {
        Solid("Ground", {0, -0.5f, 0}, {40, 1, 40}, NavSurfaceKind::Walkable);
        Solid("Building", {0, 2, 0}, {6, 4, 6}, NavSurfaceKind::Obstacle);
        Solid("Road", {26, -0.5f, 0}, {12, 1, 4}, NavSurfaceKind::Walkable)
            ->GetComponent<NavSurface>()
            ->area = 1;
        Make("Water")->AddComponent<Shape>(ShapeKind::Plane, glm::vec4(0, 0, 1, 1));
        scene->FindPath("Water")->transform.scale = {400, 1, 400};
        Solid("Island", {-80, -0.5f, 0}, {20, 1, 20}, NavSurfaceKind::Walkable, ShapeKind::Cylinder);
    }
    const NavMesh& Mesh() { return engine->GetNavigation().Mesh(); }
};

struct SampleCase {
    const char* what;
    glm::vec3 point;
    float maxDistance;
    std::uint32_t mask;
    bool found;
    glm::vec3 near; // where the found point lies (within `tolerance`)
    float tolerance;
};

class NavSampleTest : public NavMeshTest, public ::testing::WithParamInterface<SampleCase> {};

TEST_P(NavSampleTest, FindsTheNearestWalkablePointWithinTheDistanceInTheMaskedAreas) {
    Run(); // loading the scene builds the mesh
    ASSERT_TRUE(Mesh().IsBuilt());
    const SampleCase& c = GetParam();
    glm::vec3 found(-999.0f);
    EXPECT_EQ(Mesh().SamplePosition(c.point, c.maxDistance, c.mask, found), c.found) << c.what;
    if (c.found) {
        EXPECT_LT(glm::length(found - c.near), c.tolerance) << c.what << ": " << found.x << " " << found.z;
        EXPECT_NEAR(found.y, 0.0f, 0.3f) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NavSampleTest,
    ::testing::Values(
        SampleCase{"on the ground", {10, 0.5f, 10}, 1, allAreas, true, {10, 0, 10}, 0.3f},
        SampleCase{"above the ground", {10, 3, 10}, 4, 1u, true, {10, 0, 10}, 0.3f},
        // The building and a margin of the walkers' radius around it are not walkable.
        SampleCase{"inside the building", {0, 0, 0}, 2, allAreas, false, {}, 0},
        // Its edge keeps the walkers' radius (and up to a cell or two more) from the wall at z = 3.
        SampleCase{"beside the building", {1, 0, 2.5f}, 3, allAreas, true, {1, 0, 3.9f}, 0.5f},
        SampleCase{"over the water", {60, 0, 40}, 10, allAreas, false, {}, 0},
        SampleCase{"the road, area 1", {26, 0, 0}, 1, 1u << 1, true, {26, 0, 0}, 0.3f},
        SampleCase{"the road, ground only", {26, 0, 0}, 1, 1u << 0, false, {}, 0},
        SampleCase{"the island", {-80, 0, 5}, 1, 1u, true, {-80, 0, 5}, 0.3f}),
    [](const auto& paramInfo) {
        std::string name = paramInfo.param.what;
        std::replace_if(
            name.begin(), name.end(), [](char ch) { return !std::isalnum(ch); }, '_');
        return name;
    });

TEST_F(NavMeshTest, LeavesOutInactiveSurfacesAndScenesWithoutAnyGiveNoMesh) {
    scene->FindPath("Island")->SetActive(false);
    Run();
    glm::vec3 found;
    EXPECT_FALSE(Mesh().SamplePosition({-80, 0, 5}, 1, allAreas, found));
    EXPECT_TRUE(Mesh().SamplePosition({10, 0, 10}, 1, allAreas, found));

    Scene empty("Empty");
    empty.Create("Thing")->AddComponent<Shape>();
    EXPECT_FALSE(engine->GetNavigation().Rebuild(empty));
    EXPECT_FALSE(Mesh().IsBuilt());
    EXPECT_FALSE(Mesh().SamplePosition({10, 0, 10}, 100, allAreas, found));
}

TEST_F(NavMeshTest, SettingsAndSurfacesItCannotBuildFromAreRefusedOrLeftOut) {
    Run();
    struct Case {
        const char* what;
        float cellSize;
        glm::vec3 groundScale;
        bool builds; // from the other surfaces
    };
    for (const Case& c : {Case{"no cell size", 0.0f, {40, 1, 40}, false},
                          Case{"a cell size that is not a number", NAN, {40, 1, 40}, false},
                          Case{"a ground far too large", 0.4f, {1e6f, 1, 1e6f}, false},
                          Case{"a ground whose size is not a number", 0.4f, {NAN, 1, 40}, true}}) {
        NavMeshSettings settings;
        settings.cellSize = c.cellSize;
        scene->FindPath("Ground")->transform.scale = c.groundScale;
        NavMesh mesh;
        EXPECT_EQ(mesh.Build(*scene, settings), c.builds) << c.what;
        EXPECT_EQ(mesh.IsBuilt(), c.builds) << c.what;
        glm::vec3 found;
        EXPECT_FALSE(mesh.SamplePosition({10, 0, 10}, 1, allAreas, found)) << c.what;
        EXPECT_EQ(mesh.SamplePosition({-80, 0, 5}, 1, allAreas, found), c.builds) << c.what;
    }
}

TEST_F(NavMeshTest, PathsGoAroundTheBuildingAndEndNearestTheGoalWhenItCannotBeReached) {
    Run();
    std::vector<glm::vec3> corners;
    ASSERT_TRUE(Mesh().FindPath({-15, 0, 0}, {15, 0, 0}, allAreas, corners));
    ASSERT_GE(corners.size(), 3u); // bends round the building
    float length = 0.0f;
    for (std::size_t i = 1; i < corners.size(); ++i) {
        length += glm::length(corners[i] - corners[i - 1]);
    }
    EXPECT_GT(length, 30.5f);
    EXPECT_LT(length, 34.0f);
    EXPECT_NEAR(glm::length(corners.back() - glm::vec3(15, 0, 0)), 0.0f, 0.3f);

    // The island is not joined to the ground: the way ends at the ground's edge nearest to it.
    ASSERT_TRUE(Mesh().FindPath({-15, 0, 0}, {-80, 0, 0}, allAreas, corners));
    EXPECT_GT(corners.back().x, -20.0f);
    EXPECT_LT(corners.back().x, -18.5f);
    EXPECT_FALSE(Mesh().FindPath({60, 0, 40}, {0, 0, 15}, allAreas, corners)); // starts over water
}

} // namespace
} // namespace engine::test
