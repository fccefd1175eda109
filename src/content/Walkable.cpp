// What the park's agents walk on and what they walk round, marked for the walkable mesh: the
// grass of every island (the entrance island and all twelve, bought or not), the boardwalks of the
// bought islands, the roads with their causeways, the parking lot, the plaza and the pier are
// ground (area 0); the buildings (the ticket office, the office, the shops) and the trees' trunks
// are solid. The enclosures' fenced grounds are marked where the animals are built. Water, the
// shores and everything else are not walkable. What shows only once bought (a boardwalk, a shop, a
// larger lot) is in the mesh only while it shows: the engine rebuilds the tiles under it as it
// comes.
#include "content/GamePlayParts.h"

#include "engine/nav/NavSurface.h"
#include "engine/render/Shape.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace parkhaven::content {

namespace {

constexpr std::array<std::string_view, 8> walkable{"Grass",  "Asphalt",  "Deck",         "Road",
                                                   "Paving", "Causeway", "Causeway Far", "Pier"};
constexpr std::array<std::string_view, 2> buildings{"Walls", "Kiosk"};

bool Among(const auto& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

void Mark(engine::Object& o) {
    if (o.GetComponent<engine::Shape>() && !o.GetComponent<engine::NavSurface>()) {
        if (Among(walkable, o.Name())) {
            o.AddComponent<engine::NavSurface>(engine::NavSurfaceKind::Walkable, 0);
        } else if (Among(buildings, o.Name())) {
            o.AddComponent<engine::NavSurface>(engine::NavSurfaceKind::Obstacle);
        }
    }
    if (o.Name() == "Tree" && o.ChildCount() > 0 && o.Child(0)->GetComponent<engine::Shape>()) {
        // Child 0 is the trunk; the crown is far over a walker's head.
        o.Child(0)->AddComponent<engine::NavSurface>(engine::NavSurfaceKind::Obstacle);
    }
    for (engine::Object* child : o.Children()) {
        if (child->Name() != "Templates") {
            Mark(*child);
        }
    }
}

} // namespace

void MarkWalkableSurfaces(Builder& b) {
    for (engine::Object* root : b.scene.Roots()) {
        if (root->Name() != "Templates") {
            Mark(*root);
        }
    }
}

} // namespace parkhaven::content
