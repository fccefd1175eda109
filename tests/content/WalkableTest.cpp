// The walkable mesh of the real "GamePlay" scene: every island's ground, its boardwalk once it is
// bought (joining it to the entrance), every road, the parking lot and the pier are on it; water, buildings,
// tree trunks and the enclosures' fences are not; walks round the buildings and the enclosures never cross
// them; and buying an island builds only the tiles under it again.
#include "content/ParkData.h"
#include "content/TrafficData.h"
#include "engine/Engine.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/Navigation.h"
#include "engine/paths/PathFollower.h"
#include "park/ParkTable.h"
#include "profile/Preferences.h"
#include "profile/SavedKeys.h"
#include "simulation/CharacterMovementHandler.h"
#include "simulation/CharacterSpawner.h"
#include "support/PlayFixture.h"

#include <gtest/gtest.h>

namespace parkhaven {
namespace {

namespace data = content::data;
namespace t = content::traffic;

// A park with every island bought, three counters and the largest lot.
void FullPark(testing::PlayFixture& play) {
    // The progress and the unlock level are written to the save before Start, so the park comes up
    // with these things already in place rather than bought one by one. A level saved after Start
    // would have to reach the running scene some other way, and the tests below read the mesh
    // straight after this call.
    SavedProgress progress(play.own);
    progress.MarkTutorialSeen(TutorialFlag::Opening);
    progress.SetExtraCounters(2);
    progress.SetItemLevel(items::parkingLot, 200);
    Preferences(play.own).SetUnlockLevel(StandardPark().IslandCount());
    play.Start();
}

// Asks the engine again on each call instead of keeping a reference, so checks made after a
// purchase read whatever mesh the navigation holds by then.
const engine::NavMesh& Mesh(testing::PlayFixture& play) {
    return play.engine->GetNavigation().Mesh();
}

// The found point is thrown away; only whether ground lies near enough counts. A point expected to
// be off the mesh must therefore lie well inside a solid or the water: one a few tenths from a
// walkable edge would still give true with the default reach of 0.5.
bool OnMesh(testing::PlayFixture& play, glm::vec3 at, float within = 0.5f) {
    glm::vec3 found;
    return Mesh(play).SamplePosition(at, within, 1u, found); // ground, area 0
}

// The box that an object's unit solid fills, seen from above (x, z).
struct Footprint {
    // The y of both corners holds the world z, so code that compares with a 3D position must pair
    // y with z.
    glm::vec2 min, max;
};
// The result is aligned with the world axes. An object turned about the vertical gets a box larger
// than itself: a unit cube turned by 45 degrees gives sides of about 1.41.
Footprint FootprintOf(const engine::Object& o) {
    const glm::mat4 world = o.WorldMatrix();
    // The box starts inside out, so the first corner replaces both ends and no separate first case
    // is needed.
    Footprint f{glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (int c = 0; c < 8; ++c) {
        // The three low bits of c pick the sides of a cube of size 1 centred on the origin: c = 5
        // has bits 1 and 4 set and gives (0.5, -0.5, 0.5).
        const glm::vec3 local((c & 1) ? 0.5f : -0.5f, (c & 2) ? 0.5f : -0.5f, (c & 4) ? 0.5f : -0.5f);
        const glm::vec3 w(world * glm::vec4(local, 1.0f));
        f.min = glm::min(f.min, glm::vec2(w.x, w.z));
        f.max = glm::max(f.max, glm::vec2(w.x, w.z));
    }
    return f;
}

// Whether the segment from a to b passes through the box (clipped against its four sides).
bool Crosses(glm::vec2 a, glm::vec2 b, const Footprint& f) {
    // The part of the segment still inside the box, as fractions of the way from a to b; each axis
    // can only narrow it. From (0, -5) to (0, 5) against a box from -1 to 1 on both axes, x is
    // parallel and inside, and z gives 0.4 to 0.6, so the segment crosses.
    float enter = 0.0f;
    float leave = 1.0f;
    const glm::vec2 d = b - a;
    for (int axis = 0; axis < 2; ++axis) {
        // A segment parallel to these two sides never meets them, and dividing by its tiny length
        // would give useless fractions. It is either outside for its whole length, where lying
        // exactly on a side counts as outside, or this axis sets no limit.
        if (std::abs(d[axis]) < 1e-6f) {
            if (a[axis] <= f.min[axis] || a[axis] >= f.max[axis]) {
                return false;
            }
            continue;
        }
        float t0 = (f.min[axis] - a[axis]) / d[axis];
        float t1 = (f.max[axis] - a[axis]) / d[axis];
        // When the segment runs towards smaller coordinates it meets the max side first. Going
        // from 5 to -5 against -1 to 1 gives 0.6 and 0.4, which must change places before they
        // narrow the range.
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
    }
    // Strictly less, so touching a single corner is no crossing. A box beyond the end of the
    // segment gives an enter above 1 while leave stays at most 1, which is false too.
    return enter < leave;
}

// Adds up the legs between neighbouring corners. Counting from 1 makes an empty list or a single
// corner give 0 without a special case.
float Length(const std::vector<glm::vec3>& corners) {
    float length = 0.0f;
    for (std::size_t i = 1; i < corners.size(); ++i) {
        length += glm::length(corners[i] - corners[i - 1]);
    }
    return length;
}

TEST(WalkableTest, EveryIslandEveryBoardwalkEveryRoadAndTheLotAreGroundAndWaterAndSolidsAreNot) {
    testing::PlayFixture play;
    FullPark(play);
    ASSERT_TRUE(Mesh(play).IsBuilt());
    const std::vector<IslandRow>& islands = StandardPark().islands;
    for (std::size_t k = 0; k < islands.size(); ++k) {
        const IslandRow& island = islands[k];
        // The island's centre is a point on the ground plane, so its y becomes the world z.
        const glm::vec3 c{island.centre.x, t::ground, island.centre.y};
        SCOPED_TRACE("island " + std::to_string(k + 1));
        EXPECT_TRUE(OnMesh(play, c + glm::vec3(0, 0, -t::ringHalf))) << "the walk round the enclosure";
        EXPECT_TRUE(OnMesh(play, c + glm::vec3(-t::ringHalf, 0, t::ringHalf))) << "the grass";
        EXPECT_TRUE(OnMesh(play, c + glm::vec3(0, 0, t::standsOffset))) << "the viewing places";
        EXPECT_TRUE(OnMesh(play, c + glm::vec3(-2, 0, 2))) << "the animals' ground";
        EXPECT_TRUE(OnMesh(play, {island.bridge.x, 0.75f, island.bridge.y})) << "the boardwalk";
        EXPECT_FALSE(OnMesh(play, c + glm::vec3(9.3f, 0, 0))) << "the fence";
        for (const glm::vec2 tree : data::islandTrees) {
            EXPECT_FALSE(OnMesh(play, c + glm::vec3(tree.x, 0, tree.y))) << "a tree's trunk";
        }
        // The sand lies a little below zero, and the reach is doubled here, so this also shows
        // that no walkable edge comes within 1 of that spot.
        EXPECT_FALSE(OnMesh(play, c + glm::vec3(22, -0.3f, -17), 1.0f)) << "the sand of the shore";
        // Joined to the entrance over the boardwalks.
        std::vector<glm::vec3> corners;
        const glm::vec3 ring = c + glm::vec3(0, 0, -t::ringHalf);
        // A true result is not taken as arrival: the last corner must also lie by the goal, or a
        // walk that stops short at a missing boardwalk would pass. The assertion also guards the
        // call to back() on the next line.
        ASSERT_TRUE(Mesh(play).FindPath({28, t::ground, -28}, ring, 1u, corners));
        EXPECT_LT(glm::length(corners.back() - ring), 0.5f)
            << "from the entrance, the walk ends at " << corners.back().x << " " << corners.back().z;
    }
    struct Case {
        const char* what;
        glm::vec3 at;
        bool walkable;
    };
    // Heights differ between rows because the search reaches only 0.5 from the point, so each
    // walkable place is probed near the height of its own surface.
    for (const Case& c : {
             Case{"the entrance island", {28, t::ground, -28}, true},
             Case{"the parking lot", {t::lotCentre.x, t::road, t::lotCentre.z}, true},
             Case{"the causeway by the lot", {-12, t::road, -59}, true},
             Case{"the causeway south", {-12, t::road, -130}, true},
             Case{"the causeway west", {-130, t::road, -64}, true},
             Case{"the road to the ticket office", {16, 0.62f, -47}, true},
             Case{"the plaza", {16, 0.58f, -34}, true},
             Case{"the pier", {38, t::ground, -46}, true},
             Case{"the sea between islands", {36, 0, 59}, false},
             Case{"the open sea", {120, 0, 0}, false},
             Case{"the water by the roads", {30, 0, -100}, false},
             Case{"inside the ticket office", {16, t::ground, -24}, false},
             Case{"inside the office", {27, t::ground, -38}, false},
             Case{"inside the first shop", {5.5f, t::ground, -36}, false},
             Case{"inside the third shop, open with nine islands", {5.5f, t::ground, -46}, false},
         }) {
        EXPECT_EQ(OnMesh(play, c.at), c.walkable) << c.what;
    }
}

TEST(WalkableTest, WalksBetweenOppositeSidesOfABuildingOrAnEnclosureGoRoundIt) {
    testing::PlayFixture play;
    FullPark(play);
    engine::Scene& scene = play.Scene();
    const std::vector<IslandRow>& islands = StandardPark().islands;
    // These take the first and the twelfth row of the table, so it must keep at least twelve
    // islands.
    const glm::vec3 first{islands[0].centre.x, t::ground, islands[0].centre.y};
    const glm::vec3 last{islands[11].centre.x, t::ground, islands[11].centre.y};
    struct Case {
        const char* solid; // whose footprint the walk must not cross
        glm::vec3 from, to;
    };
    // The straight line between the two ends would run through the solid, so only a walk that
    // bends can pass. The office row joins two neighbouring sides instead, from (21, -38) to (27,
    // -32), and so turns about one corner.
    for (const Case& c : {
             Case{"Entrance Island/Ticket Office/Office 3/Walls", {16, t::ground, -31}, {16, t::ground, -17}},
             Case{"Entrance Island/Shop 1/Kiosk", {1.5f, t::ground, -36}, {9.5f, t::ground, -36}},
             Case{"Entrance Island/Office/Walls", {21, t::ground, -38}, {27, t::ground, -32}},
             Case{"Island 1/Animal Ground/Fence", first + glm::vec3(0, 0, -12), first + glm::vec3(0, 0, 12)},
             Case{"Island 12/Animal Ground/Fence", last + glm::vec3(-12, 0, 0), last + glm::vec3(12, 0, 0)},
         }) {
        SCOPED_TRACE(c.solid);
        const engine::Object* solid = scene.FindPath(c.solid);
        ASSERT_NE(solid, nullptr);
        Footprint f = FootprintOf(*solid);
        if (std::string_view(c.solid).ends_with("Fence")) {
            // The fence's ring: the square its four sides enclose.
            for (const engine::Object* side : solid->Parent()->Children()) {
                // The sides share one name, so the path above yields just one of them. Joining
                // them all makes the whole enclosure count as solid, and a walk that slipped
                // through between two sides would be caught.
                if (side->Name() == "Fence") {
                    const Footprint s = FootprintOf(*side);
                    f = {glm::min(f.min, s.min), glm::max(f.max, s.max)};
                }
            }
        }
        std::vector<glm::vec3> corners;
        ASSERT_TRUE(Mesh(play).FindPath(c.from, c.to, 1u, corners));
        // A straight walk has two corners, its start and its end; a third means at least one bend.
        ASSERT_GE(corners.size(), 3u) << "it bends round";
        EXPECT_LT(glm::length(corners.front() - c.from), 0.5f);
        EXPECT_LT(glm::length(corners.back() - c.to), 0.5f) << "it gets there";
        // The detour must add real length: for the ticket office the straight line is 14, so the
        // walk must be longer than 14.5.
        EXPECT_GT(Length(corners), glm::length(c.to - c.from) + 0.5f);
        for (std::size_t i = 1; i < corners.size(); ++i) {
            EXPECT_FALSE(Crosses({corners[i - 1].x, corners[i - 1].z}, {corners[i].x, corners[i].z}, f))
                << "leg " << i << " from " << corners[i - 1].x << " " << corners[i - 1].z << " to "
                << corners[i].x << " " << corners[i].z;
        }
    }
}

TEST(WalkableTest, AVisitorWalkingTheMeshGoesRoundTheTicketOfficeAtItsSpeed) {
    testing::PlayFixture play;
    FullPark(play);
    engine::Object* visitor = play.gm->GetObject()->GetComponent<CharacterSpawner>()->Create();
    // The character's own movement and its path follower are switched off so that the agent alone
    // moves it; otherwise the time and route measured below would not be the agent's.
    visitor->GetComponent<CharacterMovementHandler>()->SetEnabled(false);
    visitor->GetComponent<engine::PathFollower>()->SetEnabled(false);
    // Placed before the agent is enabled, and one step is run after that, so that the agent is on
    // the mesh at this spot before it is given a destination.
    visitor->transform.position = {16, t::ground, -31};
    auto* agent = visitor->GetComponent<engine::NavAgent>();
    agent->SetEnabled(true);
    play.Run(0.02);
    ASSERT_TRUE(agent->IsOnNavMesh());
    ASSERT_TRUE(agent->SetDestination({16, t::ground, -17}));
    const Footprint office =
        FootprintOf(*play.Scene().FindPath("Entrance Island/Ticket Office/Office 3/Walls"));
    // Read before any further step, so it is the length of the whole walk and can be compared with
    // the time taken at the end.
    const float walk = agent->RemainingDistance();
    EXPECT_GT(walk, 14.5f);
    double seconds = 0.0;
    // The limit of 60 seconds keeps an agent that never arrives from looping forever; the distance
    // check after the loop then fails.
    while (agent->HasPath() && seconds < 60.0) {
        play.Run(0.02);
        seconds += 0.02;
        const glm::vec3 at = visitor->WorldPosition();
        ASSERT_FALSE(at.x > office.min.x && at.x < office.max.x && at.z > office.min.y && at.z < office.max.y)
            << "inside at " << at.x << " " << at.z;
    }
    EXPECT_LT(glm::length(visitor->WorldPosition() - glm::vec3(16, t::ground, -17)), 0.5f);
    // The tolerance of 0.1 is five steps of 0.02, so a visitor that paused at the bends or took
    // long to reach its speed would fail.
    EXPECT_NEAR(seconds, walk / agent->speed, 0.1);
}

TEST(WalkableTest, BuyingAnIslandBuildsOnlyTheTilesUnderWhatItShowsAndPutsItsBoardwalkOnTheMesh) {
    struct Case {
        // Also the index of the island about to be bought, since the table counts from 0: with 1
        // open, row 1 is the second island.
        int open; // islands open before the purchase
        std::size_t mostTiles;
        bool opensShop; // the ninth island opens the third shop at the entrance, far away
    };
    for (const Case& c : {Case{1, 6, false}, Case{8, 10, true}}) {
        SCOPED_TRACE("buying island " + std::to_string(c.open + 1));
        testing::PlayFixture play;
        SavedProgress(play.own).MarkTutorialSeen(TutorialFlag::Opening);
        Preferences(play.own).SetUnlockLevel(c.open);
        // The score is given as text; these 21 digits would not fit a 64-bit integer.
        Preferences(play.own).SetScore("999999999999999999999");
        play.Start();
        engine::Navigation& nav = play.engine->GetNavigation();
        const IslandRow& island = StandardPark().islands[static_cast<std::size_t>(c.open)];
        const glm::vec3 boardwalk{island.bridge.x, 0.75f, island.bridge.y};
        const glm::vec3 trunk = glm::vec3(island.centre.x, t::ground, island.centre.y) +
                                glm::vec3(data::islandTrees[2].x, 0, data::islandTrees[2].y);
        const glm::vec3 shop{5.5f, t::ground, -46};
        // These three checks fix the state before the purchase. Without them the later ones could
        // pass on a mesh that had not changed at all.
        ASSERT_FALSE(OnMesh(play, boardwalk)) << "not bought yet";
        ASSERT_TRUE(OnMesh(play, trunk)) << "no tree there yet";
        ASSERT_TRUE(OnMesh(play, shop)) << "no third shop yet";
        const std::size_t tiles = Mesh(play).TileCount();
        // The counter keeps growing, so only its difference from this value says what the purchase
        // caused.
        const std::size_t rebuilds = nav.TileRebuilds();
        glm::vec3 before;
        // A spot on the far causeway, sampled again after the purchase and compared for exact
        // equality, so even a slight shift of the ground there would show.
        ASSERT_TRUE(Mesh(play).SamplePosition({-12, t::road, -130}, 0.5f, 1u, before));

        play.gm->OnClickBuyIsland();
        ASSERT_EQ(Preferences(play.own).UnlockLevel(), c.open + 1);
        play.Run(0.02);
        // This counts passes, not tiles: the boardwalk, the trees and, in the second case, the
        // shop must all be gathered into one. The number of tiles in that pass is checked next.
        EXPECT_EQ(nav.TileRebuilds(), rebuilds + 1) << "one rebuild for all that the purchase showed";
        EXPECT_GT(Mesh(play).LastBuiltTiles(), 0u);
        EXPECT_LE(Mesh(play).LastBuiltTiles(), c.mostTiles) << "of " << tiles;
        EXPECT_TRUE(OnMesh(play, boardwalk));
        EXPECT_FALSE(OnMesh(play, trunk)) << "its tree stands there now";
        EXPECT_EQ(OnMesh(play, shop), !c.opensShop);
        glm::vec3 after;
        ASSERT_TRUE(Mesh(play).SamplePosition({-12, t::road, -130}, 0.5f, 1u, after)) << "far tiles kept";
        EXPECT_EQ(after, before);
        // From the entrance over every boardwalk to the new island's walk.
        std::vector<glm::vec3> corners;
        const glm::vec3 entrance{28, t::ground, -28};
        const glm::vec3 ring{island.centre.x, t::ground, island.centre.y - t::ringHalf};
        ASSERT_TRUE(Mesh(play).FindPath(entrance, ring, 1u, corners));
        EXPECT_LT(glm::length(corners.back() - ring), 0.5f)
            << "over the new boardwalk; ends at " << corners.back().x << " " << corners.back().z;

        play.Run(1.0);
        EXPECT_EQ(nav.TileRebuilds(), rebuilds + 1) << "nothing more to build while nothing changes";
    }
}

// Opening the panels reads the stage sets again; a purchase within a stage shows the same models:
// neither builds a tile (their models' ground and buildings stay as the mesh has them).
TEST(WalkableTest, PanelsAndPurchasesThatShowTheSameModelsBuildNoTile) {
    testing::PlayFixture play;
    SavedProgress progress(play.own);
    progress.MarkTutorialSeen(TutorialFlag::Opening);
    progress.SetExtraCounters(2);
    progress.SetItemLevel(items::parkingLot, 200);
    progress.SetItemLevel(items::ticketOffice, 120);
    progress.SetItemLevel(1, 1000);
    progress.SetItemLevel(2, 60);
    Preferences(play.own).SetUnlockLevel(12);
    Preferences(play.own).SetScore("999999999999999999999");
    play.Start();
    // Lets the changes made while the park starts settle, so that the count taken next covers only
    // what the panels and purchases do.
    play.Run(0.1);
    engine::Navigation& nav = play.engine->GetNavigation();
    const std::size_t rebuilds = nav.TileRebuilds();
    for (const int item : {items::parkingLot, items::ticketOffice, 1, 2}) {
        SCOPED_TRACE("item " + std::to_string(item));
        play.gm->OnClickitem(item);
        // Checked before a step runs, so a change queued by opening the panel is seen here and not
        // only through the rebuild it would lead to.
        EXPECT_FALSE(nav.HasChanges());
        play.Run(0.02);
        if (item != 1) { // enclosure 1 is at its last level
            play.gm->OnClickUpdateItemLevel();
            play.Run(0.02);
        }
        play.gm->OnCloseUpgradePanel();
        play.Run(0.02);
        // The count was taken once before the loop, so a rebuild caused by one item also fails the
        // rows after it; the trace of the first failure names the item to look at.
        EXPECT_EQ(nav.TileRebuilds(), rebuilds);
    }
}

} // namespace
} // namespace parkhaven
