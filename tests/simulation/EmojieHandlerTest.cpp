// Mood icons: shown one after another, held together for 2 seconds, hidden, and again.
#include "simulation/EmojieHandler.h"

#include "support/SimulationFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace parkhaven {
namespace {

struct Moods : testing::SimulationFixture {
    explicit Moods(int icons, float time = 0.2f) {
        group = b.Node("Moods");
        for (int i = 0; i < icons; ++i) {
            b.Node("Icon", group)->SetActive(false);
        }
        handler = group->AddComponent<EmojieHandler>();
        handler->time = time;
    }
    // The game times at which each icon was shown and hidden, from the first icon's showing.
    struct Changes {
        std::vector<std::vector<double>> shown, hidden;
    };
    Changes Watch(double seconds) {
        Changes c{std::vector<std::vector<double>>(group->ChildCount()),
                  std::vector<std::vector<double>>(group->ChildCount())};
        std::vector<bool> was(group->ChildCount(), false);
        const auto look = [&] {
            for (std::size_t i = 0; i < group->ChildCount(); ++i) {
                const bool is = group->Child(i)->ActiveSelf();
                if (is != was[i]) {
                    (is ? c.shown : c.hidden)[i].push_back(Now() - start);
                    was[i] = is;
                }
            }
        };
        Load();
        start = Now();
        look();
        Run(seconds, look);
        return c;
    }
    engine::Object* group;
    EmojieHandler* handler;
    double start = 0.0;
};

void ExpectTimes(const std::vector<double>& actual, const std::vector<double>& expected, const char* what,
                 std::size_t icon) {
    ASSERT_EQ(actual.size(), expected.size()) << what << " icon " << icon;
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_NEAR(actual[k], expected[k], 0.021) << what << " icon " << icon << " time " << k;
    }
}

TEST(EmojieHandlerTest, IconsComeOneByOneHoldTwoSecondsAndStartAgain) {
    const struct {
        int icons;
        float time;
        double watch;
        std::vector<std::vector<double>> shown, hidden;
    } cases[] = {
        // Icons at 0, 0.2, 0.4; all three until 2.6; icon 0 again at the next timer pass (the
        // next frame, 0.02 s on), and the others after it.
        {3, 0.2f, 5.0, {{0.0, 2.62}, {0.2, 2.82}, {0.4, 3.02}}, {{2.6}, {2.6}, {2.6}}},
        // Two icons half a second apart: hidden together at 1.0 + 2.
        {2, 0.5f, 6.3, {{0.0, 3.02, 6.04}, {0.5, 3.52}}, {{3.0, 6.02}, {3.0, 6.02}}},
    };
    for (const auto& c : cases) {
        Moods m(c.icons, c.time);
        const Moods::Changes seen = m.Watch(c.watch);
        for (std::size_t i = 0; i < c.shown.size(); ++i) {
            ExpectTimes(seen.shown[i], c.shown[i], "shown", i);
            ExpectTimes(seen.hidden[i], c.hidden[i], "hidden", i);
        }
    }
}

TEST(EmojieHandlerTest, AGroupHiddenDuringItsHoldCyclesAgainWhenShown) {
    Moods m(3);
    m.Load();
    m.Run(1.0); // holding all three
    ASSERT_TRUE(m.handler->Holding());
    m.group->SetActive(false);
    m.Run(5.0);
    m.group->SetActive(true);
    m.Run(0.01);
    EXPECT_TRUE(m.group->Child(0)->ActiveSelf());
    EXPECT_FALSE(m.group->Child(1)->ActiveSelf());
    m.Run(0.5);
    EXPECT_TRUE(m.group->Child(2)->ActiveSelf());
    m.Run(2.2);
    EXPECT_FALSE(m.group->Child(2)->ActiveSelf()) << "the hold ends as it did before";
}

TEST(EmojieHandlerTest, AGroupWithoutIconsOnlyHolds) {
    Moods m(0);
    m.Load();
    m.Run(10.0);
    EXPECT_EQ(m.handler->x, 0);
}

} // namespace
} // namespace parkhaven
