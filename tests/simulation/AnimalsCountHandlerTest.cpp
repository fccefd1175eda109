// An enclosure's animal group shows the animals its bought count allows, and only ever adds.
#include "simulation/AnimalsCountHandler.h"

#include "support/SimulationFixture.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace parkhaven {
namespace {

struct Group : testing::SimulationFixture {
    Group() {
        group = b.Node("Animals");
        for (int a = 0; a < 3; ++a) {
            b.Node("Animal", group)->SetActive(false);
        }
        group->AddComponent<AnimalsCountHandler>()->animalNo = "4";
    }
    std::vector<int> Shown() const {
        std::vector<int> shown;
        for (std::size_t i = 0; i < group->ChildCount(); ++i) {
            if (group->Child(i)->ActiveSelf()) {
                shown.push_back(static_cast<int>(i));
            }
        }
        return shown;
    }
    engine::Object* group;
};

TEST(AnimalsCountHandlerTest, ShowsTheFirstCountPlusOneAnimals) {
    const struct {
        std::optional<int> count; // none: the key is missing
        std::vector<int> shown;
    } cases[] = {{std::nullopt, {0}},
                 {0, {0}},
                 {1, {0, 1}},
                 {2, {0, 1, 2}},
                 // A damaged save: more than the group has shows them all; a negative count none.
                 {40, {0, 1, 2}},
                 {-5, {}}};
    for (const auto& c : cases) {
        Group g;
        if (c.count) {
            g.store.SetInt("4count", *c.count);
        }
        g.store.SetInt("3count", 2); // another enclosure's count is not this group's
        g.Load();
        EXPECT_EQ(g.Shown(), c.shown) << (c.count ? *c.count : -100);
    }
}

TEST(AnimalsCountHandlerTest, ABoughtAnimalJoinsTheOthersWhenCalledOrEnabledAgain) {
    Group g;
    g.store.SetInt("4count", 0);
    g.Load();
    ASSERT_EQ(g.Shown(), std::vector<int>{0});

    g.store.SetInt("4count", 1);
    g.group->GetComponent<AnimalsCountHandler>()->OnEnable(); // as the purchase calls it
    EXPECT_EQ(g.Shown(), (std::vector<int>{0, 1}));

    g.store.SetInt("4count", 2);
    g.group->SetActive(false);
    g.group->SetActive(true);
    EXPECT_EQ(g.Shown(), (std::vector<int>{0, 1, 2}));

    // A lower count (a hand-edited save) hides nobody.
    g.store.SetInt("4count", 0);
    g.group->SetActive(false);
    g.group->SetActive(true);
    EXPECT_EQ(g.Shown(), (std::vector<int>{0, 1, 2}));
}

} // namespace
} // namespace parkhaven
