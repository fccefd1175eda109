// The unit solids' meshes at each level of detail: every level fills the same unit box, a finer
// one has more triangles, and the level chosen for a size on the screen keeps the outline within
// about a pixel of the true curve.
#ifdef PARKHAVEN_HAS_WINDOW
#include "app/window/ShapeMeshes.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace parkhaven {
namespace {

using engine::ShapeKind;

TEST(ShapeMeshesTest, EveryLevelFillsTheUnitBoxAndFinerOnesHaveMoreTriangles) {
    for (const ShapeKind kind : {ShapeKind::Box, ShapeKind::Cylinder, ShapeKind::Sphere, ShapeKind::Cone,
                                 ShapeKind::Capsule, ShapeKind::Plane}) {
        SCOPED_TRACE(static_cast<int>(kind));
        std::size_t coarser = SIZE_MAX;
        for (int level = 0; level < detailLevels; ++level) {
            const gl::MeshData mesh = BuildShapeMesh(kind, level);
            ASSERT_FALSE(mesh.indices.empty());
            ASSERT_EQ(mesh.indices.size() % 3, 0u);
            glm::vec3 low(1e9f), high(-1e9f);
            for (const gl::MeshVertex& v : mesh.vertices) {
                low = glm::min(low, v.position);
                high = glm::max(high, v.position);
                EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
            }
            for (const std::uint16_t i : mesh.indices) {
                ASSERT_LT(i, mesh.vertices.size());
            }
            // Within the unit box, from side to side along x (every level has a corner there) and
            // from the bottom to the top.
            EXPECT_GE(low.x, -0.5f - 1e-4f);
            EXPECT_GE(low.z, -0.5f - 1e-4f);
            EXPECT_LE(high.z, 0.5f + 1e-4f);
            EXPECT_NEAR(high.x - low.x, 1.0f, 1e-4f);
            if (kind != ShapeKind::Plane) {
                EXPECT_NEAR(high.y - low.y, 1.0f, 1e-4f);
            }
            if (HasDetailLevels(kind)) {
                if (level > 0) {
                    EXPECT_LT(mesh.indices.size(), coarser) << "level " << level;
                }
                coarser = mesh.indices.size();
            } else {
                EXPECT_EQ(mesh.indices.size(), BuildShapeMesh(kind, 0).indices.size()) << "one level only";
            }
        }
    }
}

// A round solid `pixels` across, drawn at the level chosen for it: how far its outline (a polygon
// of as many sides as the level has) strays from the circle, in pixels.
float Stray(float pixels) {
    const int sides[detailLevels] = {24, 12, 6};
    const int level = DetailLevelFor(pixels);
    return pixels * 0.5f * (1.0f - std::cos(std::numbers::pi_v<float> / static_cast<float>(sides[level])));
}

TEST(ShapeMeshesTest, TheLevelForASizeKeepsTheOutlineWithinAPixel) {
    for (float pixels = 0.5f; pixels < 230.0f; pixels *= 1.1f) {
        EXPECT_LE(Stray(pixels), 1.0f) << pixels << " pixels";
    }
    EXPECT_EQ(DetailLevelFor(4.0f), 2) << "a visitor's head at the busy park's zoom";
    EXPECT_EQ(DetailLevelFor(30.0f), 1);
    EXPECT_EQ(DetailLevelFor(200.0f), 0);
    EXPECT_EQ(DetailLevelFor(1e30f), 0);
}

} // namespace
} // namespace parkhaven
#endif
