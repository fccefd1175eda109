// The park's traffic as data: where the ticket counters stand, the key points that the visitors'
// and cars' paths join at, the roads, the parking lot's layouts and the ship's way. Traffic.cpp
// turns these into the paths under "Waypoint Manager", the parking points and the templates.
#pragma once

#include "park/ParkTable.h"

#include <algorithm>
#include <array>
#include <glm/glm.hpp>
#include <vector>

namespace parkhaven::content::traffic {

inline constexpr float ground = 0.5f; // the islands' grass top
inline constexpr float road = 0.6f;   // the causeways' and the parking lot's top

inline constexpr glm::vec2 entryHub{16.0f, -44.0f}; // where the arrival paths meet, south of the plaza
inline constexpr glm::vec2 parkHub{0.0f, -10.0f};   // the foot of the first island's boardwalk
inline constexpr glm::vec2 exitHub{5.0f, -28.6f};   // where the ways out meet, west of the office
inline constexpr std::array<float, 3> counterX{16.0f, 11.0f, 21.0f}; // ticket line k's x
inline constexpr float lineStart = -40.0f; // ticket place 0; each next one a unit north
inline constexpr float ringHalf = 15.0f;   // the walk round each enclosure, from the island's centre
inline constexpr float standsOffset = -12.5f;

// The parts of the walk from the office's north side to the first island.
inline const std::vector<glm::vec2> counterToPark{{4.8f, -26.0f}, {4.5f, -20.0f}, {2.5f, -14.0f}, parkHub};

// Arrival paths, ending at the entry hub.
inline const std::vector<glm::vec2> walkInEntry{{20.0f, -53.0f}, {18.5f, -48.0f}, entryHub};
inline const std::vector<glm::vec2> parkingEntry{
    {2.5f, -42.0f}, {2.5f, -49.0f}, {8.0f, -50.0f}, {13.0f, -47.5f}, entryHub};
inline const std::vector<glm::vec2> shipEntry{
    {40.0f, -46.0f}, {31.0f, -46.5f}, {23.0f, -46.5f}, {18.0f, -45.0f}, entryHub};
// The park exit, walked from its last waypoint (the exit hub) to its first (the road's bus stop).
inline const std::vector<glm::vec2> parkExit{{18.0f, -52.0f}, {13.0f, -49.5f}, {8.0f, -50.3f}, {2.5f, -48.0f},
                                             {2.4f, -36.0f},  {3.0f, -31.0f},  exitHub};

// Roads, at the causeways' top. A car on an entry road asks for a parking place where the road
// ends, short of the crossing where the roads from the south and the west meet the way out; from
// there the lot's ways (below) take it on: into a place, or round and away to its no-parking exit.
inline constexpr glm::vec2 askSouth{-10.0f, -72.0f};   // where the cars from the south ask
inline constexpr glm::vec2 askWest{-24.0f, -62.0f};    // and those from the west
inline constexpr glm::vec2 exitSouth{-14.0f, -72.0f};  // where "Parking Exit" begins, heading south
inline constexpr glm::vec2 turnedWest{-24.0f, -66.0f}; // where a car sent away from the west turns out
inline const std::vector<std::vector<glm::vec2>> entryRoads{
    {{-10.0f, -138.0f}, {-10.0f, -100.0f}, askSouth},
    {{-138.0f, -62.0f}, {-60.0f, -62.0f}, askWest},
};
// The no-parking exits begin where the turn of a car sent away ends.
inline const std::vector<std::vector<glm::vec2>> noParkingExits{
    {exitSouth, {-14.0f, -100.0f}, {-14.0f, -138.0f}},
    {turnedWest, {-30.0f, -66.0f}, {-80.0f, -66.0f}, {-138.0f, -66.0f}},
};
inline const std::vector<glm::vec2> parkingExit{exitSouth, {-14.0f, -100.0f}, {-14.0f, -138.0f}};

// The causeways the roads run on: centre (x, z) and size (x, z). They are walkable ground all
// along; cars keep to their roads and to the lot's ways.
struct Slab {
    glm::vec2 centre, size;
};
inline const std::array<Slab, 3> causeways{{{{-12.0f, -59.0f}, {8.0f, 22.0f}},
                                            {{-12.0f, -105.0f}, {8.0f, 70.0f}},
                                            {{-77.0f, -64.0f}, {126.0f, 8.0f}}}};
inline constexpr Slab pier{{33.0f, -46.0f}, {18.0f, 3.5f}};

// A car seen from above: half its width (x) and half its length (z), wheels included.
inline constexpr glm::vec2 carHalf{0.99f, 1.89f};

// The parking lot: four rows of places, nose in, on either side of two aisles that run north
// from the forecourt at the lot's south edge (aisle 0 between rows 0 and 1 in the east, aisle 1
// between rows 2 and 3 in the west). Each stage lengthens the rows and keeps every place of the
// stages before where it was, so a car parked before a purchase never stands where one that parks
// after it is sent. From the east: row 0 faces east, row 1 west, row 2 east, row 3 west. Places
// are handed out lowest first, so the places of each stage take turns between the two aisles:
// the cars coming and going spread over both.
inline constexpr glm::vec3 lotCentre{-12.0f, road, -30.0f}; // the lot's object, its layouts' origin
inline constexpr float lotEast = 0.7f;                      // world x of the lot's east edge
inline constexpr float lotSouth = -45.0f; // world z of its south edge, where the aisles open
inline constexpr float placePitch = 2.3f; // between cars side by side
inline constexpr float placeDepth = 3.9f; // a row, across
inline constexpr float aisleWidth = 5.0f;
inline constexpr float backRoom = 2.2f;   // aisle beyond its last place, for a car backing out of it
inline constexpr float turnRadius = 1.2f; // of a car turning into a place or backing out of it
inline constexpr float gateZ = -51.0f;    // where the ways from the roads reach the forecourt
// Where a car waits for the next stretch of its way: on the way in short of the forecourt (the
// lot's gate), and on the way out past it.
inline constexpr glm::vec2 waitIn{-10.0f, -55.0f};
inline constexpr glm::vec2 waitOut{-14.0f, -52.0f};
inline constexpr float forecourtLane = -48.5f; // z of the forecourt's crossing from aisle to aisle
// The lot's layout at each of its sizes (ParkTable::lotSizes, which says how many places each
// has: its layout's points).
struct LotStage {
    std::array<int, 2> along; // places in each row along aisle 0 and aisle 1
};
inline constexpr std::array<LotStage, 5> lotStages{{{{3, 2}}, {{4, 4}}, {{7, 6}}, {{8, 8}}, {{12, 12}}}};
static_assert(lotStages.size() == ParkTable::lotSizes.size(), "a layout for each of the lot's sizes");
// The places of the lot's layout `stage`.
inline constexpr int LotPlaces(std::size_t stage) {
    return ParkTable::lotSizes[stage].places;
}
static_assert(
    [] {
        for (std::size_t s = 0; s < lotStages.size(); ++s) {
            if (2 * (lotStages[s].along[0] + lotStages[s].along[1]) < LotPlaces(s)) {
                return false;
            }
        }
        return true;
    }(),
    "each layout's rows hold its places");

// A row's x range: its west and east edges.
inline glm::vec2 RowSpan(int row) {
    const float d = placeDepth;
    const float a = aisleWidth;
    const float east[] = {lotEast, lotEast - d - a, lotEast - 2.0f * d - a, lotEast - 3.0f * d - 2.0f * a};
    return {east[row] - d, east[row]};
}
// +1 for the rows whose cars face east, -1 for those facing west.
inline float RowFacing(int row) {
    return row % 2 == 0 ? 1.0f : -1.0f;
}
// Where a row meets its aisle (its west edge for a row facing east).
inline float RowMouth(int row) {
    return RowFacing(row) > 0.0f ? RowSpan(row).x : RowSpan(row).y;
}
// An aisle's x range.
inline glm::vec2 AisleSpan(int aisle) {
    return {RowSpan(2 * aisle + 1).y, RowSpan(2 * aisle).x};
}
// The north end of an aisle's block (its rows and the aisle) with `along` places in each row.
inline float BlockNorth(int along) {
    return lotSouth + placePitch * static_cast<float>(along) + backRoom;
}

// A parking place: where a parked car stands, its row and how far along the aisle.
struct Place {
    glm::vec2 at;
    int row;
    int slot;
};
// Every place in the order they are handed out: each stage's new places follow those of the
// stages before, nearest the forecourt first, an aisle's east row before its west row, the two
// aisles in turn.
inline std::vector<Place> Places() {
    std::vector<Place> out;
    std::array<int, 2> before{0, 0};
    for (const LotStage& stage : lotStages) {
        for (int slot = std::min(before[0], before[1]); slot < std::max(stage.along[0], stage.along[1]);
             ++slot) {
            for (std::size_t aisle = 0; aisle < 2; ++aisle) {
                if (slot < before[aisle] || slot >= stage.along[aisle]) {
                    continue;
                }
                for (int row : {2 * static_cast<int>(aisle), 2 * static_cast<int>(aisle) + 1}) {
                    const glm::vec2 span = RowSpan(row);
                    out.push_back({{(span.x + span.y) * 0.5f,
                                    lotSouth + placePitch * (static_cast<float>(slot) + 0.5f)},
                                   row,
                                   slot});
                }
            }
        }
        before = stage.along;
    }
    return out;
}

// The ship's way: in from the east alongside the pier's south side, the landing (waypoint
// `landing`, the largest hull clear of the pier), and out to the south-east, turning away from
// the pier.
inline const std::vector<glm::vec2> shipWay{{160.0f, -55.0f}, {100.0f, -55.0f},  {64.0f, -55.0f},
                                            {48.0f, -55.0f},  {42.0f, -60.0f},   {36.0f, -70.0f},
                                            {50.0f, -86.0f},  {110.0f, -115.0f}, {170.0f, -150.0f}};
inline constexpr int shipLanding = 3;
inline constexpr glm::vec2 shipLandingPoint{40.0f, -46.5f}; // on the pier, where its visitors step ashore

} // namespace parkhaven::content::traffic
