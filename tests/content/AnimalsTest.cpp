// The enclosures' animals as the park builds them: they wander, and never leave their fenced
// ground, even when the grass around the enclosure is walkable too.
#include "content/Animals.h"

#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSurface.h"
#include "engine/scene/Object.h"
#include "profile/Preferences.h"
#include "simulation/AnimalsCountHandler.h"
#include "support/PlayFixture.h"
#include "support/SimulationFixture.h"

#include <gtest/gtest.h>

namespace parkhaven {
namespace {

// Runs animals and mood icons over simulated time and checks their positions and visibility. The
// first test builds one enclosure on its own and watches its animals for ten minutes; the second
// starts the whole park and buys an animal; the third steps an icon cycle. Stored values are
// written before the load or start, so that the objects come up with them.
TEST(AnimalsTest, AnimalsWanderInsideTheirEnclosureAndNeverLeaveIt) {
    testing::SimulationFixture f;
    const glm::vec3 centre{72, 0, 28};
    engine::Object* island = f.b.Node("Island 2", nullptr, centre);
    // The island's grass and a boardwalk, walkable like the enclosure's ground.
    engine::Object* grass = f.b.Node("Grass", island, {0, 0.45f, 0});
    // The grass reaches 30 and 22 units from the centre, well past the fence at 9, so the end of
    // the walkable ground is not what holds the animals in.
    grass->transform.scale = {60, 0.1f, 44};
    grass->AddComponent<engine::NavSurface>(engine::NavSurfaceKind::Walkable, 0);
    engine::Object* enclosure = f.b.Node("Enclosure", f.b.Node("Area", island, {0, 0.5f, 0}));
    engine::Object* group = content::BuildAnimals(f.b, island, enclosure, 1, StandardPark().islands[1]);
    // The count is of extra animals, so 1 shows two and 2 shows three.
    f.store.SetInt("2count", 2);
    f.Load();
    ASSERT_EQ(group->ChildCount(), 3u);

    std::vector<engine::Object*> animals(group->Children().begin(), group->Children().end());
    std::vector<glm::vec3> start;
    int walkers = 0;
    for (engine::Object* a : animals) {
        ASSERT_TRUE(a->ActiveSelf()) << "a count of 2 shows all three";
        start.push_back(a->WorldPosition());
        if (const auto* agent = a->GetComponent<engine::NavAgent>()) {
            ++walkers;
            EXPECT_TRUE(agent->IsOnNavMesh());
        }
    }
    EXPECT_EQ(walkers, 2);

    // Straight-line distance from the start, indexed like the animals; pacing about on the spot
    // does not add up.
    std::vector<float> farthest(animals.size(), 0.0f);
    // A failed ASSERT leaves only this callback, not the test, so the run goes on and can report
    // the same animal again.
    f.Run(600.0, [&] {
        for (std::size_t i = 0; i < animals.size(); ++i) {
            const glm::vec3 at = animals[i]->WorldPosition() - centre;
            // Inside the fence (its half-width is 9), clear of the pond's and the house's places.
            ASSERT_LT(std::abs(at.x), 9.0f) << "animal " << i << " left at " << at.x << " " << at.z;
            ASSERT_LT(std::abs(at.z), 9.0f) << "animal " << i << " left at " << at.x << " " << at.z;
            // The pond's box is centred on (3.5, -3), so an animal at (1, -2) is 2.5 and 1 away
            // and fails, both being under 3 and 2.25.
            ASSERT_FALSE(std::abs(at.x - 3.5f) < 3.0f && std::abs(at.z + 3.0f) < 2.25f) << "in the pond";
            ASSERT_FALSE(std::abs(at.x + 5.0f) < 2.75f && std::abs(at.z - 5.0f) < 2.0f) << "in the house";
            farthest[i] = std::max(farthest[i], glm::length(animals[i]->WorldPosition() - start[i]));
        }
    });
    for (std::size_t i = 0; i < animals.size(); ++i) {
        if (animals[i]->GetComponent<engine::NavAgent>()) {
            EXPECT_GT(farthest[i], 4.0f) << "animal " << i << " wandered";
        } else {
            EXPECT_EQ(farthest[i], 0.0f) << "animal " << i << " has no agent and stays";
        }
    }
}

TEST(AnimalsTest, InTheParkABoughtAnimalShowsAtOnceAndTheAnimalsWalkOnTheMesh) {
    testing::PlayFixture play;
    play.own.SetInt("t0", 1);
    play.own.SetInt("1", 500); // the level that allows the first extra animal
    Preferences(play.own).SetScore("999999999999");
    play.Start();
    // Every enclosure's group counts its own enclosure's animals and has room for the largest count.
    ASSERT_EQ(play.gm->animals.size(), 12u);
    for (std::size_t k = 0; k < play.gm->animals.size(); ++k) {
        const engine::Object* g = play.gm->animals[k].Get();
        ASSERT_NE(g, nullptr);
        ASSERT_NE(g->GetComponent<AnimalsCountHandler>(), nullptr) << k;
        // Numbers start at 1 while the array starts at 0: the group at index 0 is number 1, whose
        // count is stored under "1count".
        EXPECT_EQ(g->GetComponent<AnimalsCountHandler>()->animalNo, std::to_string(k + 1));
        EXPECT_GE(g->ChildCount(), 3u) << k;
        EXPECT_NE(g->GetComponentInChildren<engine::NavAgent>(), nullptr) << "some wander, " << k;
    }
    engine::Object* group = play.gm->animals[0].Get();
    ASSERT_NE(group, nullptr);
    // The state before the purchase: one shown and the next hidden, so a second animal seen later
    // came from buying.
    ASSERT_TRUE(group->Child(0)->ActiveInHierarchy());
    ASSERT_FALSE(group->Child(1)->ActiveSelf());
    const auto* agent = group->Child(0)->GetComponent<engine::NavAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_TRUE(agent->IsOnNavMesh());

    // Item 1 is the group at index 0. No frame runs between these calls and the checks, so the
    // purchase itself has to show the animal.
    play.gm->OnClickitem(1);
    play.gm->OnClickUpdateQueue();
    ASSERT_EQ(play.own.GetInt("1count"), 1);
    EXPECT_TRUE(group->Child(1)->ActiveSelf()) << "shown by the purchase, before the next frame";
    EXPECT_FALSE(group->Child(2)->ActiveSelf());

    const glm::vec3 start = group->Child(0)->WorldPosition();
    EXPECT_TRUE(
        play.RunUntil([&] { return glm::length(group->Child(0)->WorldPosition() - start) > 2.0f; }, 120.0))
        << "the first animal wanders";
}

TEST(AnimalsTest, TheAngryMoodWaitsHiddenAndCyclesOnceShown) {
    testing::SimulationFixture f;
    engine::Object* visitor = f.b.Node("Visitor");
    engine::Object* angry = content::BuildMoodIcons(f.b, visitor, {0, 2.5f, 0});
    f.Load();
    // Longer than the 2.7 s after which the last check finds the cycle begun again, so a cycle
    // that ran while hidden would be well under way by now.
    f.Run(3.0);
    ASSERT_FALSE(angry->ActiveSelf());
    for (const engine::Object* icon : angry->Children()) {
        EXPECT_FALSE(icon->ActiveSelf()) << "nothing pops up while hidden";
    }
    angry->SetActive(true);
    f.Run(0.5);
    for (const engine::Object* icon : angry->Children()) {
        EXPECT_TRUE(icon->ActiveSelf());
    }
    f.Run(2.2);
    EXPECT_FALSE(angry->Child(2)->ActiveSelf()) << "the cycle began again";
}

} // namespace
} // namespace parkhaven
