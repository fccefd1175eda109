// Ray casts against box colliders: nearest hit, distance limit, what is skipped, and boxes that
// are moved, turned, scaled and offset.
#include "engine/physics/Physics.h"
#include "engine/render/Shape.h"
#include "engine/scene/Scene.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <random>

using namespace engine;

namespace {

class PhysicsTest : public ::testing::Test {
protected:
    // A unit box collider at `position`, under `parent` if given.
    Object* AddBox(const char* name, glm::vec3 position, Object* parent = nullptr) {
        Object* box = scene.Create(name, parent);
        box->transform.position = position;
        box->AddComponent<BoxCollider>();
        return box;
    }
    bool Cast(glm::vec3 origin, glm::vec3 direction, float maxDistance = 1000.0f) {
        return Physics::Raycast(scene, Ray{origin, direction}, hit, maxDistance);
    }

    Scene scene{"Physics"};
    RaycastHit hit;
};

TEST_F(PhysicsTest, HitsTheNearestBoxWhateverTheSceneOrder) {
    Object* far = AddBox("Far", {0, 0, -10});
    Object* nearBox = AddBox("Near", {0, 0, -5});
    ASSERT_TRUE(Cast({0, 0, 0}, {0, 0, -1}));
    EXPECT_EQ(hit.object, nearBox);
    EXPECT_FLOAT_EQ(hit.distance, 4.5f);
    EXPECT_NEAR(hit.point.z, -4.5f, 1e-5f);
    EXPECT_NEAR(hit.normal.z, 1.0f, 1e-5f);
    EXPECT_EQ(hit.collider, nearBox->GetComponent<BoxCollider>());
    (void)far;
}

TEST_F(PhysicsTest, MissesBeyondTheMaximumDistanceAndBehindTheRay) {
    AddBox("Box", {0, 0, -5});
    EXPECT_FALSE(Cast({0, 0, 0}, {0, 0, -1}, 4.4f));
    EXPECT_TRUE(Cast({0, 0, 0}, {0, 0, -1}, 4.6f));
    EXPECT_FALSE(Cast({0, 0, 0}, {0, 0, 1}));
    EXPECT_FALSE(Cast({0, 2, 0}, {0, 0, -1})); // passes above it
}

TEST_F(PhysicsTest, SkipsDisabledCollidersAndInactiveObjects) {
    Object* first = AddBox("First", {0, 0, -3});
    Object* parent = scene.Create("Parent");
    AddBox("Second", {0, 0, -6}, parent);
    Object* third = AddBox("Third", {0, 0, -9});

    first->GetComponent<BoxCollider>()->enabled = false;
    parent->SetActive(false);
    ASSERT_TRUE(Cast({0, 0, 0}, {0, 0, -1}));
    EXPECT_EQ(hit.object, third);

    third->SetActive(false);
    EXPECT_FALSE(Cast({0, 0, 0}, {0, 0, -1}));
}

TEST_F(PhysicsTest, FollowsTheObjectsTurnScaleAndColliderOffset) {
    Object* parent = scene.Create("Parent");
    parent->transform.scale = {2, 2, 2};
    Object* box = AddBox("Box", {0, 0, -5}, parent); // at z = -10 in the world, 2 units wide
    box->transform.rotation = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0));
    auto* collider = box->GetComponent<BoxCollider>();
    collider->size = {1, 1, 1};

    // A turned box of side 2: its near corner is sqrt(2) in front of the centre.
    ASSERT_TRUE(Cast({0, 0, 0}, {0, 0, -1}));
    EXPECT_NEAR(hit.distance, 10.0f - std::sqrt(2.0f), 1e-4f);

    // The collider's centre moves the box up in local units (scaled by 2).
    box->transform.rotation = glm::quat(1, 0, 0, 0);
    collider->center = {0, 1, 0};
    EXPECT_FALSE(Cast({0, 0, 0}, {0, 0, -1}));
    ASSERT_TRUE(Cast({0, 2, 0}, {0, 0, -1}));
    EXPECT_NEAR(hit.distance, 9.0f, 1e-4f);
}

TEST_F(PhysicsTest, ARayStartingInsideHitsAtZeroAndDirectionsNeedNotBeUnit) {
    AddBox("Box", {0, 0, 0});
    ASSERT_TRUE(Cast({0.1f, 0, 0}, {5, 0, 0}));
    EXPECT_FLOAT_EQ(hit.distance, 0.0f);

    AddBox("Right", {10, 0, 0});
    ASSERT_TRUE(Cast({3, 0, 0}, {7, 0, 0}));
    EXPECT_FLOAT_EQ(hit.distance, 6.5f);
    EXPECT_FALSE(Cast({3, 0, 0}, {0, 0, 0}));
}

// Boxes turned, stretched and sheared (under a turned parent of another scale), rays from far off
// to points inside them and just past their corners: every ray toward a point inside hits, no
// farther than that point, and one that passes a corner's way out misses; rays are told apart
// from boxes they pass wide of before any matrix is inverted, and that never loses a hit.
TEST_F(PhysicsTest, EveryRayTowardAPointInsideABoxHitsItHoweverItIsTurnedOrStretched) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    const auto vec = [&] { return glm::vec3(unit(random), unit(random), unit(random)); };
    for (int i = 0; i < 500; ++i) {
        SCOPED_TRACE(i);
        Scene one("Box");
        Object* parent = one.Create("Parent");
        parent->transform.rotation = glm::normalize(glm::quat(1.0f + unit(random), vec()));
        parent->transform.scale = glm::vec3(1.5f) + vec();
        parent->transform.position = vec() * 20.0f;
        Object* box = one.Create("Box", parent);
        box->transform.rotation = glm::normalize(glm::quat(1.0f + unit(random), vec()));
        box->transform.scale = glm::vec3(2.0f) + vec() * 1.5f;
        auto* collider = box->AddComponent<BoxCollider>();
        collider->size = glm::vec3(1.5f) + vec();
        collider->center = vec();
        const glm::mat4 world = box->WorldMatrix();
        const glm::vec3 inside(world * glm::vec4(collider->center + collider->size * vec() * 0.49f, 1.0f));
        const glm::vec3 from = inside + glm::normalize(vec() + glm::vec3(0.0f, 0.01f, 0.0f)) * 60.0f;
        RaycastHit got;
        ASSERT_TRUE(Physics::Raycast(one, Ray{from, inside - from}, got, 1000.0f));
        EXPECT_LE(got.distance, glm::length(inside - from) + 1e-3f);
        // Past a corner, outward along the corner's diagonal: nothing there.
        const glm::vec3 cornerLocal = collider->center + collider->size * 0.5f;
        const glm::vec3 corner(world * glm::vec4(cornerLocal, 1.0f));
        const glm::vec3 centre(world * glm::vec4(collider->center, 1.0f));
        const glm::vec3 beyond = corner + (corner - centre) * 0.5f;
        EXPECT_FALSE(Physics::Raycast(one, Ray{beyond, corner - centre}, got, 1000.0f));
    }
}

// Small boxes far off (as far as a camera sees, and farther): a ray aimed at a box's centre hits
// it, and one aimed a little wide of it misses, wherever the box lies round the ray's origin. The
// quick test of the sphere round each box must not lose a hit to rounding over the distance.
TEST_F(PhysicsTest, ARayAimedAtASmallBoxFarOffHitsIt) {
    std::mt19937 random(5);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    const glm::vec3 origin{3.0f, 40.0f, -7.0f};
    for (const float size : {0.1f, 0.3f}) {
        for (const float distance : {100.0f, 1000.0f, 3000.0f}) {
            for (int i = 0; i < 50; ++i) {
                SCOPED_TRACE(::testing::Message() << size << " at " << distance << ", " << i);
                Scene one("Far");
                Object* box = one.Create("Box");
                const glm::vec3 way = glm::normalize(glm::vec3(unit(random), unit(random), unit(random)));
                box->transform.position = origin + way * distance;
                box->transform.scale = glm::vec3(size);
                box->AddComponent<BoxCollider>();
                RaycastHit got;
                EXPECT_TRUE(Physics::Raycast(one, Ray{origin, box->transform.position - origin}, got, 1e5f));
                const glm::vec3 aside = glm::normalize(glm::cross(way, glm::vec3(0.3f, 1.0f, 0.2f)));
                EXPECT_FALSE(Physics::Raycast(
                    one, Ray{origin, box->transform.position + aside * size * 2.0f - origin}, got, 1e5f));
            }
        }
    }
}

} // namespace
