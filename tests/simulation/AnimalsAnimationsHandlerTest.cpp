// Animals: a new animation state every 5 seconds; walking ones wander over the ground near them
// and stand still in the other states.
#include "simulation/AnimalsAnimationsHandler.h"

#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSurface.h"
#include "engine/scene/Object.h"
#include "support/SimulationFixture.h"

#include <gtest/gtest.h>
#include <set>

namespace parkhaven {
namespace {

// Runs animal handlers in small simulated scenes and checks the state they give their animator,
// the spots they pick and where their agents go. A test lays ground and places animals first, then
// calls Load, after which the handler has its first state and its animator can be read. From there
// simulated time is advanced in steps that add up to the handler's five-second period, so a state
// read at the top of a loop holds for that whole pass.
struct Meadow : testing::SimulationFixture {
    // A walkable square of `half` about `centre` in `area`.
    void Ground(glm::vec3 centre, float half, int area = 0) {
        // Lowering the node by 0.05, half its 0.1 height, puts the top of the ground level with
        // `centre`.
        engine::Object* g = b.Node("Ground", nullptr, centre - glm::vec3(0.0f, 0.05f, 0.0f));
        g->transform.scale = {2.0f * half, 0.1f, 2.0f * half};
        g->AddComponent<engine::NavSurface>(engine::NavSurfaceKind::Walkable, area);
    }
    AnimalsAnimationsHandler* Animal(glm::vec3 at, bool agent) {
        engine::Object* o = b.Node("Animal", nullptr, at);
        o->AddComponent<engine::Animator>();
        // Without an agent the handler still changes states but has nothing to walk with, which
        // suits the tests of timing and of spot picking.
        if (agent) {
            o->AddComponent<engine::NavAgent>()->speed = 2.0f;
        }
        return o->AddComponent<AnimalsAnimationsHandler>();
    }
    static int State(const AnimalsAnimationsHandler* a) { return a->animator->GetInteger("state"); }
};

TEST(AnimalsAnimationsHandlerTest, AnAnimalWithoutAnAgentChangesItsStateEveryFiveSecondsInPlace) {
    Meadow m;
    m.Ground({0, 0, 0}, 20.0f);
    AnimalsAnimationsHandler* a = m.Animal({1, 0, 1}, false);
    m.Load();
    ASSERT_TRUE(a->animator->HasParameter("state")) << "the first state is set at once";
    std::set<int> seen;
    // States are drawn at random, so the loop is long: if the four were equally likely, 24 draws
    // would miss one of them in about 0.4% of runs.
    for (int period = 0; period < 24; ++period) {
        const int state = Meadow::State(a);
        EXPECT_GE(state, 0);
        EXPECT_LE(state, 3);
        seen.insert(state);
        // 4.9 s stays just short of the change and the 0.1 s after it crosses it, which keeps the
        // loop in step with the period.
        m.Run(4.9);
        EXPECT_EQ(Meadow::State(a), state) << "no change within a period, " << period;
        m.Run(0.1);
    }
    EXPECT_EQ(seen.size(), 4u) << "all four states come up";
    EXPECT_EQ(a->GetObject()->transform.position, glm::vec3(1, 0, 1));
    EXPECT_FALSE(a->animator->GetBool("isWalking"));
}

// The ground is centred on (50, 0, 50), so with a half size of 30 it spans 20 to 80 and excludes
// the origin; a failed search can't pass for a found spot. In the last case the ground ends at 55,
// about 205 units from the animal at 200, far beyond the radius of 50.
TEST(AnimalsAnimationsHandlerTest, ARandomWalkableSpotLiesOnTheGroundWithinTheRadiusOrIsTheOrigin) {
    const struct {
        const char* name;
        float half;
        int area;
        glm::vec3 animal;
        bool onGround; // else the origin
    } cases[] = {
        {"ground about the animal", 30.0f, 0, {50, 0, 50}, true},
        {"ground of another area only", 30.0f, 1, {50, 0, 50}, false},
        {"ground too far away", 5.0f, 0, {200, 0, 200}, false},
    };
    for (const auto& c : cases) {
        Meadow m;
        m.Ground({50, 0, 50}, c.half, c.area);
        AnimalsAnimationsHandler* a = m.Animal(c.animal, false);
        m.Load();
        // The spot is random, so one good draw would prove little.
        for (int draw = 0; draw < 40; ++draw) {
            const glm::vec3 p = a->RandomNavmeshLocation(50.0f);
            if (!c.onGround) {
                EXPECT_EQ(p, glm::vec3(0.0f)) << c.name;
                continue;
            }
            EXPECT_LE(glm::length(p - c.animal), 50.0f) << c.name;
            EXPECT_LE(std::abs(p.x - 50.0f), c.half) << c.name;
            EXPECT_LE(std::abs(p.z - 50.0f), c.half) << c.name;
            EXPECT_NEAR(p.y, 0.0f, 0.3f) << c.name;
        }
    }
}

TEST(AnimalsAnimationsHandlerTest, AWalkingAnimalWandersAndStandsStillInTheOtherStates) {
    Meadow m;
    m.Ground({0, 0, 0}, 25.0f);
    AnimalsAnimationsHandler* a = m.Animal({0, 0, 0}, true);
    const auto* agent = a->GetObject()->GetComponent<engine::NavAgent>();
    m.Load();
    float travelled = 0.0f;
    int walks = 0;
    for (int period = 0; period < 40; ++period) {
        // The state changes every 5 seconds; look at the middle of each period.
        const int state = Meadow::State(a);
        // State 1 is the walking one; the comparison adds 1 or 0.
        walks += state == 1;
        // The 0.3 s margins at both ends keep the change of state out of the measured 4.4 s, and
        // the three runs together make one period.
        m.Run(0.3);
        const glm::vec3 from = a->GetObject()->WorldPosition();
        bool legsSwung = false;
        m.Run(4.4, [&] {
            // Remembers a swing seen at any call, since the animal may arrive and stop before the
            // window ends.
            legsSwung = legsSwung || a->animator->GetBool("isWalking");
            if (state != 1) {
                EXPECT_FALSE(a->animator->GetBool("isWalking")) << "state " << state;
            }
        });
        // Straight-line distance between start and end, not the length of the path.
        const float moved = glm::length(a->GetObject()->WorldPosition() - from);
        if (state == 1) {
            travelled += moved;
            // A walk may cover almost no ground, and then no swing is demanded.
            EXPECT_TRUE(legsSwung || moved < 0.05f) << "legs swing while it walks";
        } else {
            EXPECT_LT(moved, 0.05f) << "stands in state " << state;
        }
        m.Run(0.3);
    }
    // Makes sure the average below rests on several walks.
    ASSERT_GT(walks, 3);
    // On average more than 2 units a walk; at speed 2 the agent could cover at most about 8.8 in
    // 4.4 s.
    EXPECT_GT(travelled, 2.0f * static_cast<float>(walks)) << "it walked in its walking states";
    EXPECT_TRUE(agent->IsOnNavMesh());
}

// A copy of a started animal (a new one made from one in the park) moves its own agent: before its
// own start it has none, and the original's walk is left alone.
TEST(AnimalsAnimationsHandlerTest, ACopyOfAStartedAnimalNeverMovesTheOriginalsAgent) {
    Meadow m;
    m.Ground({0, 0, 0}, 25.0f);
    AnimalsAnimationsHandler* a = m.Animal({0, 0, 0}, true);
    const auto* agent = a->GetObject()->GetComponent<engine::NavAgent>();
    m.Load();
    // Copied after Load, when the original's handler has already started and holds its own agent.
    engine::Object* copy = m.Scene().Instantiate(*a->GetObject());
    copy->transform.position = {10, 0, 10};
    const glm::vec3 destination = agent->Destination();
    copy->GetComponent<AnimalsAnimationsHandler>()->ChangeAnimation(); // before the copy's start
    EXPECT_EQ(agent->Destination(), destination);
    // Long enough for the copy to start, yet far short of the five seconds after which the
    // original would choose anew, so its destination must still be the same.
    m.Run(0.1);
    EXPECT_EQ(agent->Destination(), destination);
    const auto* own = copy->GetComponent<engine::NavAgent>();
    EXPECT_TRUE(own->IsOnNavMesh());
    EXPECT_LE(glm::length(own->Destination() - glm::vec3(10, 0, 10)), 50.5f)
        << "its own walk, from where it is";
}

} // namespace
} // namespace parkhaven
