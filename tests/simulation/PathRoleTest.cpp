// The paths' roles: each name takes the first row of the name table it passes, with the marks
// the walkers read (the park's exit, the no-ticket way, viewing and ticket places, the roads out),
// and the park's builder gives every path its role, so the walkers never read a path's name.
#include "simulation/PathRole.h"

#include "engine/scene/Object.h"
#include "support/TrafficFixture.h"

#include <gtest/gtest.h>

namespace parkhaven {
namespace {

using Row = PathRow;

TEST(PathRoleTest, EachNameTakesTheFirstRowItPasses) {
    const std::pair<const char*, Row> cases[] = {
        {"Entry", Row::Arrival},
        {"Parking Entry", Row::Arrival},
        {"Character Ship Entry Path", Row::Arrival}, // also contains " Path"
        {"Before Entry Level 2", Row::Approach},     // also contains "Entry Level "
        {"Entry Level 3 Wait Points", Row::TicketLine},
        {"Entry Level 3", Row::None}, // a ticket line needs " Wait Points" too
        {"After Entry Level 1", Row::AfterCounter},
        {"Cage 12 Path", Row::Enclosure},
        {"Cage 12 Stop Points", Row::Stands},
        {"Cage 12 Exit", Row::Exit},
        {"No Ticket 2", Row::Exit},
        {"Exit", Row::None}, // the park exit contains neither " Exit" nor "No Ticket "
        {"exit", Row::None},
        {"entry", Row::None}, // case counts
    };
    for (const auto& [name, row] : cases) {
        EXPECT_EQ(PathRole::Of(name).row, row) << name;
    }
}

TEST(PathRoleTest, TheMarksTheWalkersReadComeWithTheRow) {
    struct Case {
        const char* name;
        bool parkExit, noTicket, stopPoints, waitPoints, leavesPark;
    };
    for (const Case& c : {Case{"Exit", true, false, false, false, false},
                          Case{"No Ticket 2", false, true, false, false, false},
                          Case{"Cage 3 Stop Points", false, false, true, false, false},
                          Case{"Entry Level 1 Wait Points", false, false, false, true, false},
                          Case{"Parking Enter Exit 2", false, false, false, false, true},
                          Case{"Parking Exit", false, false, false, false, true},
                          Case{"Entry Road 1", false, false, false, false, false},
                          Case{"Cage 3 Exit", false, false, false, false, false}}) {
        const PathRole role = PathRole::Of(c.name);
        EXPECT_EQ(role.parkExit, c.parkExit) << c.name;
        EXPECT_EQ(role.noTicket, c.noTicket) << c.name;
        EXPECT_EQ(role.stopPoints, c.stopPoints) << c.name;
        EXPECT_EQ(role.waitPoints, c.waitPoints) << c.name;
        EXPECT_EQ(role.leavesPark, c.leavesPark) << c.name;
    }
    EXPECT_EQ(PathRole::Of(static_cast<const engine::Object*>(nullptr)).row, Row::None);
}

TEST(PathRoleTest, ThePathsOfTheParkCarryTheRoleOfTheirNameAsBuilt) {
    testing::TrafficFixture park;
    park.Start();
    engine::Object* paths = park.Waypoints();
    ASSERT_GT(paths->ChildCount(), 20u);
    for (engine::Object* path : paths->Children()) {
        const auto* given = path->GetComponent<PathRoleOf>();
        ASSERT_NE(given, nullptr) << path->Name();
        EXPECT_EQ(given->role.row, PathRole::Of(path->Name()).row) << path->Name();
    }
    // What is read is the role it was given: a name changed later changes nothing.
    engine::Object* exit = park.PathNamed("Exit");
    exit->SetName("Renamed");
    EXPECT_TRUE(PathRole::Of(exit).parkExit);
}

} // namespace
} // namespace parkhaven
