// The park's traffic as data: where the ticket counters stand, the key points that the visitors'
// and cars' paths join at, the roads, the parking lot's layouts and the ship's way. Traffic.cpp
// turns these into the paths under "Waypoint Manager", the parking points and the templates.
#pragma once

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
inline constexpr float lineStart = -40.0f; // ticket place 0; place 11 is 11 units north
inline constexpr int ticketPlaces = 12;
inline constexpr int viewingPlaces = 10;
inline constexpr float ringHalf = 15.0f; // the walk round each enclosure, from the island's centre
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

// Roads, at the causeways' top.
inline const std::vector<std::vector<glm::vec2>> entryRoads{
    {{-10.0f, -138.0f}, {-10.0f, -100.0f}, {-10.0f, -70.0f}, {-10.0f, -50.0f}},
    {{-138.0f, -62.0f}, {-60.0f, -62.0f}, {-20.0f, -62.0f}, {-11.0f, -58.0f}, {-10.0f, -50.0f}},
};
inline const std::vector<std::vector<glm::vec2>> noParkingExits{
    {{-10.0f, -50.0f},
     {-11.5f, -47.5f},
     {-13.5f, -48.0f},
     {-14.0f, -52.0f},
     {-14.0f, -100.0f},
     {-14.0f, -138.0f}},
    {{-10.0f, -50.0f},
     {-11.5f, -47.5f},
     {-13.5f, -48.0f},
     {-14.0f, -54.0f},
     {-16.0f, -64.0f},
     {-30.0f, -66.0f},
     {-80.0f, -66.0f},
     {-138.0f, -66.0f}},
};
inline const std::vector<glm::vec2> parkingExit{
    {-14.0f, -47.0f}, {-14.0f, -60.0f}, {-14.0f, -100.0f}, {-14.0f, -138.0f}};

// The causeways the roads run on: centre (x, z) and size (x, z). They are walkable ground all
// along; cars keep to their roads and walk the mesh only from a road's end to their place.
struct Slab {
    glm::vec2 centre, size;
};
inline const std::array<Slab, 3> causeways{{{{-12.0f, -59.0f}, {8.0f, 22.0f}},
                                            {{-12.0f, -105.0f}, {8.0f, 70.0f}},
                                            {{-77.0f, -64.0f}, {126.0f, 8.0f}}}};
inline constexpr Slab pier{{33.0f, -46.0f}, {18.0f, 3.5f}};

// The parking lot: its centre and, per layout, the lot's size, the rows and the places.
inline constexpr glm::vec3 lotCentre{-12.0f, road, -30.0f};
struct ParkingLayout {
    glm::vec2 size; // the lot at this stage (x, z)
    int rows;
    int places;
};
inline constexpr std::array<ParkingLayout, 5> parkingLayouts{{
    {{18.0f, 20.0f}, 2, 10},
    {{20.0f, 23.0f}, 3, 15},
    {{22.0f, 26.0f}, 4, 25},
    {{24.0f, 29.0f}, 4, 31},
    {{26.0f, 32.0f}, 5, 48},
}};
inline constexpr float placePitch = 2.8f; // between cars side by side

// The ship's way: in from the east alongside the pier's south side, the landing (waypoint
// `landing`, the largest hull clear of the pier), and out to the south-east, turning away from
// the pier.
inline const std::vector<glm::vec2> shipWay{{160.0f, -55.0f}, {100.0f, -55.0f},  {64.0f, -55.0f},
                                            {48.0f, -55.0f},  {42.0f, -60.0f},   {36.0f, -70.0f},
                                            {50.0f, -86.0f},  {110.0f, -115.0f}, {170.0f, -150.0f}};
inline constexpr int shipLanding = 3;
inline constexpr glm::vec2 shipLandingPoint{40.0f, -46.5f}; // on the pier, where its visitors step ashore

} // namespace parkhaven::content::traffic
