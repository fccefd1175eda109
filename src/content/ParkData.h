// The scene's data beside the park's table (park/ParkTable.h, the islands with their animals,
// prices and layout): the stage models that grow with an item's level, the item texts, the
// campaigns and the tutorials' lines. The builders in Park.cpp and Panels.cpp turn these tables
// into scene objects.
#pragma once

#include "engine/render/Shape.h"

#include <array>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace parkhaven::content::data {

using engine::ShapeKind;

inline constexpr glm::vec4 Rgb(float r, float g, float b) {
    return {r, g, b, 1.0f};
}

// A part of a stage model: a solid relative to the enclosure's centre.
struct Part {
    ShapeKind kind;
    glm::vec3 position;
    glm::vec3 scale;
    glm::vec4 color;
};

// A stage model of an enclosure: its parts, and the earlier stage it replaces (-1: none).
struct Stage {
    const char* name;
    std::vector<Part> parts;
    int replaces = -1;
};

namespace colour {
inline constexpr glm::vec4 wood = Rgb(0.55f, 0.36f, 0.20f);
inline constexpr glm::vec4 stone = Rgb(0.70f, 0.68f, 0.64f);
inline constexpr glm::vec4 water = Rgb(0.20f, 0.58f, 0.86f);
inline constexpr glm::vec4 leaves = Rgb(0.20f, 0.55f, 0.25f);
inline constexpr glm::vec4 trunk = Rgb(0.45f, 0.30f, 0.18f);
inline constexpr glm::vec4 rock = Rgb(0.62f, 0.60f, 0.58f);
inline constexpr glm::vec4 roof = Rgb(0.85f, 0.30f, 0.25f);
inline constexpr glm::vec4 wall = Rgb(0.97f, 0.94f, 0.86f);
inline constexpr glm::vec4 gold = Rgb(1.00f, 0.82f, 0.25f);
inline constexpr glm::vec4 flower = Rgb(0.95f, 0.45f, 0.65f);
inline constexpr glm::vec4 lamp = Rgb(0.25f, 0.27f, 0.30f);
inline constexpr glm::vec4 sand = Rgb(0.93f, 0.84f, 0.62f);
} // namespace colour

// The four sides of a square fence of half-width `half`, `height` tall and `thick` thick.
inline std::vector<Part> Fence(float half, float height, float thick, glm::vec4 color) {
    return {{ShapeKind::Box, {0, height / 2, half}, {2 * half, height, thick}, color},
            {ShapeKind::Box, {0, height / 2, -half}, {2 * half, height, thick}, color},
            {ShapeKind::Box, {half, height / 2, 0}, {thick, height, 2 * half}, color},
            {ShapeKind::Box, {-half, height / 2, 0}, {thick, height, 2 * half}, color}};
}

// The trees of every island, around its enclosure (x, z from the island's centre): each clear of
// the walk round the ring and of the curves that walk takes at its corners.
inline constexpr std::array<glm::vec2, 3> islandTrees{{{20.0f, 8.0f}, {-20.0f, -6.0f}, {20.0f, -12.0f}}};

inline std::vector<Part> Tree(glm::vec3 at, float scale = 1.0f) {
    return {{ShapeKind::Cylinder, at + glm::vec3(0, 1.5f * scale, 0), glm::vec3(0.6f, 3.0f, 0.6f) * scale,
             colour::trunk},
            {ShapeKind::Sphere, at + glm::vec3(0, 4.0f * scale, 0), glm::vec3(3.2f) * scale, colour::leaves}};
}

inline std::vector<Part> Join(std::initializer_list<std::vector<Part>> groups) {
    std::vector<Part> all;
    for (const auto& g : groups) {
        all.insert(all.end(), g.begin(), g.end());
    }
    return all;
}

// The ten stages of a large enclosure: each adds to what stands, and a few replace an earlier model.
inline std::vector<Stage> TenStages() {
    return {
        {"Wooden Fence", Fence(9.0f, 1.2f, 0.35f, colour::wood)},
        {"Pond", {{ShapeKind::Cylinder, {3.5f, 0.05f, -3.0f}, {6.0f, 0.1f, 4.5f}, colour::water}}},
        {"Bushes", Join({{{ShapeKind::Sphere, {-5.5f, 0.6f, -5.0f}, {2.2f, 1.4f, 2.2f}, colour::leaves},
                          {ShapeKind::Sphere, {5.8f, 0.6f, 5.5f}, {2.0f, 1.3f, 2.0f}, colour::leaves}}})},
        {"Stone Wall", Fence(9.5f, 2.2f, 0.7f, colour::stone), 0},
        {"Shelter",
         {{ShapeKind::Box, {-5.0f, 1.2f, 5.0f}, {4.0f, 2.4f, 3.0f}, colour::wall},
          {ShapeKind::Box, {-5.0f, 2.6f, 5.0f}, {4.6f, 0.5f, 3.6f}, colour::roof}}},
        {"Rock Garden",
         {{ShapeKind::Sphere, {-4.0f, 0.5f, -1.0f}, {2.6f, 1.4f, 2.0f}, colour::rock},
          {ShapeKind::Sphere, {0.5f, 0.4f, 5.0f}, {1.8f, 1.0f, 1.6f}, colour::rock}}},
        {"Trees", Join({Tree({6.5f, 0.0f, -6.5f}, 0.8f), Tree({-6.5f, 0.0f, -6.5f}, 0.7f)})},
        {"Big House",
         {{ShapeKind::Box, {-5.0f, 1.8f, 5.0f}, {5.5f, 3.6f, 4.0f}, colour::wall},
          {ShapeKind::Cone, {-5.0f, 4.6f, 5.0f}, {6.4f, 2.0f, 5.0f}, colour::roof}},
         4},
        {"Lamps",
         {{ShapeKind::Cylinder, {9.5f, 2.0f, 9.5f}, {0.3f, 4.0f, 0.3f}, colour::lamp},
          {ShapeKind::Sphere, {9.5f, 4.2f, 9.5f}, {0.8f, 0.8f, 0.8f}, colour::gold},
          {ShapeKind::Cylinder, {-9.5f, 2.0f, 9.5f}, {0.3f, 4.0f, 0.3f}, colour::lamp},
          {ShapeKind::Sphere, {-9.5f, 4.2f, 9.5f}, {0.8f, 0.8f, 0.8f}, colour::gold}}},
        {"Golden Gate",
         {{ShapeKind::Box, {-2.5f, 2.5f, -9.8f}, {0.8f, 5.0f, 0.8f}, colour::gold},
          {ShapeKind::Box, {2.5f, 2.5f, -9.8f}, {0.8f, 5.0f, 0.8f}, colour::gold},
          {ShapeKind::Box, {0.0f, 5.2f, -9.8f}, {6.4f, 0.8f, 1.0f}, colour::gold}}},
    };
}

// The five stages of a smaller enclosure.
inline std::vector<Stage> FiveStages() {
    return {
        {"Wooden Fence", Fence(9.0f, 1.2f, 0.35f, colour::wood)},
        {"Pond and Bushes",
         {{ShapeKind::Cylinder, {3.5f, 0.05f, -3.0f}, {6.0f, 0.1f, 4.5f}, colour::water},
          {ShapeKind::Sphere, {-5.5f, 0.6f, -5.0f}, {2.2f, 1.4f, 2.2f}, colour::leaves}}},
        {"Stone Wall", Fence(9.5f, 2.2f, 0.7f, colour::stone), 0},
        {"House and Trees", Join({{{ShapeKind::Box, {-5.0f, 1.8f, 5.0f}, {5.5f, 3.6f, 4.0f}, colour::wall},
                                   {ShapeKind::Cone, {-5.0f, 4.6f, 5.0f}, {6.4f, 2.0f, 5.0f}, colour::roof}},
                                  Tree({6.5f, 0.0f, -6.5f}, 0.8f)})},
        {"Golden Gate",
         {{ShapeKind::Box, {-2.5f, 2.5f, -9.8f}, {0.8f, 5.0f, 0.8f}, colour::gold},
          {ShapeKind::Box, {2.5f, 2.5f, -9.8f}, {0.8f, 5.0f, 0.8f}, colour::gold},
          {ShapeKind::Box, {0.0f, 5.2f, -9.8f}, {6.4f, 0.8f, 1.0f}, colour::gold}}},
    };
}

// The panel texts of the parking lot and the ticket office.
inline constexpr const char* parkingName = "Parking Lot";
inline constexpr const char* parkingDetail = "Room for every car. More levels, more places and a higher fee.";
inline constexpr const char* ticketName = "Ticket Office";
inline constexpr const char* ticketDetail = "Every visitor buys a ticket here. Upgrade to raise the price.";

// The nine icons of the upgrade rows.
inline const std::array<const char*, 9> rowIcons{"star",  "person", "heart", "car", "lock",
                                                 "video", "ticket", "clock", "plus"};

// Marketing campaigns: name, what it does, seconds.
struct Campaign {
    const char* name;
    const char* detail;
    int seconds;
};
inline const std::array<Campaign, 3> campaigns{{
    {"Flyers", "More visitors for 1 minute", 60},
    {"Radio Spot", "More visitors for 2 minutes", 120},
    {"TV Advert", "More visitors for 5 minutes", 300},
}};

// The seven tutorials' lines, tutorial 0 first.
inline const std::array<std::vector<std::string>, 7> tutorialLines{{
    {"Welcome to Parkhaven! Your very own island park starts here.",
     "Visitors come by car. Let's watch the first one arrive!"},
    {"The car has parked, and parking earns you coins.",
     "Now the visitor walks to the ticket office. Follow along!"},
    {"A ticket sold: more coins for you!", "Your coins are up here. Every car and every ticket adds to them.",
     "Your player level grows as you play, and each new level pays a reward.",
     "Now tap the enclosure under the arrow to make it better."},
    {"This is the enclosure's panel.", "Tap this button to buy the next level: every visit then pays more.",
     "At levels 25, 50, 100 and on, the enclosure grows. Keep going!"},
    {"A helicopter brings an investor! Tap the button to hear the offer."},
    {"A ship full of visitors is waiting! Tap the button to let them in."},
    {"Welcome to your office! Buy new islands here, and run campaigns to bring more visitors."},
}};

} // namespace parkhaven::content::data
