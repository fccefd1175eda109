// The park in the world: the islands built from the park's table (one row each), the entrance island with the
// parking lot, the ticket office and the office, the shops, the tutorial arrows, the offers'
// helicopter and ship, the cameras and the light.
#include "camera/LookAtCamera.h"
#include "content/Animals.h"
#include "content/GamePlayCamera.h"
#include "content/GamePlayParts.h"
#include "content/ParkData.h"
#include "content/TrafficData.h"
#include "engine/audio/AudioSource.h"
#include "game/GameManager.h"
#include "ui/DisableOther.h"
#include "upgrades/EliteUpdateSystem.h"
#include "upgrades/UpgradeSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace parkhaven::content {

namespace {

using engine::ShapeKind;
namespace colour = data::colour;

constexpr glm::vec4 water{0.16f, 0.52f, 0.78f, 1.0f};
constexpr glm::vec4 sand{0.93f, 0.84f, 0.62f, 1.0f};
constexpr glm::vec4 grass{0.42f, 0.74f, 0.33f, 1.0f};
constexpr glm::vec4 asphalt{0.36f, 0.38f, 0.42f, 1.0f};
constexpr glm::vec4 officeBlue{0.36f, 0.55f, 0.85f, 1.0f};

// An island: a sandy shore with a grass top.
engine::Object* Island(Builder& b, std::string name, glm::vec3 centre, glm::vec2 size) {
    // With no parent, `centre` is a world position, and everything later hung under the island is
    // placed relative to it.
    engine::Object* island = b.Node(std::move(name), nullptr, centre);
    // The shore reaches 3 units past the grass on each side. Its top is at 0.2 and the grass top
    // at 0.5, so the sand shows only as a rim around the lower edge. Content that stands on an
    // island counts on that 0.5.
    b.Solid("Shore", island, ShapeKind::Cylinder, {0.0f, -0.6f, 0.0f}, {size.x + 6.0f, 1.6f, size.y + 6.0f},
            sand);
    b.Solid("Grass", island, ShapeKind::Cylinder, {0.0f, 0.0f, 0.0f}, {size.x, 1.0f, size.y}, grass);
    return island;
}

void Parts(Builder& b, engine::Object* parent, const std::vector<data::Part>& parts) {
    for (const data::Part& p : parts) {
        b.Solid("Part", parent, p.kind, p.position, p.scale, p.color);
    }
}

// The model is built around its own origin and the node carries the offset, so `at` is measured in
// the parent's space and should lie on the ground there.
void Tree(Builder& b, engine::Object* parent, glm::vec3 at) {
    engine::Object* tree = b.Node("Tree", parent, at);
    Parts(b, tree, data::Tree({0.0f, 0.0f, 0.0f}));
}

// Island k: its ground always shows; its area (the enclosure, its stages, its animals, its
// boardwalk) shows once the island is bought.
void BuildIsland(Builder& b, GameManager& gm, std::size_t k) {
    const IslandRow& island = gm.Park().islands[k];
    const glm::vec3 centre{island.centre.x, 0.0f, island.centre.y};
    engine::Object* ground = Island(b, "Island " + std::to_string(k + 1), centre, island.size);
    engine::Object* area = b.Node("Area", ground, {0.0f, 0.5f, 0.0f});
    area->SetActive(k == 0);

    engine::Object* enclosure = b.Node("Enclosure", area);
    AddTapTarget(*enclosure, static_cast<std::int32_t>(k + 1), {20.0f, 4.0f, 20.0f}, {0.0f, 2.0f, 0.0f});
    engine::Object* stages = b.Node("Stages", enclosure);
    auto* set = area->AddComponent<UpgradeSystem>();
    set->no = static_cast<std::int32_t>(k + 1);
    const std::vector<data::Stage> models =
        island.stageKind.stages == 10 ? data::TenStages() : data::FiveStages();
    for (std::size_t s = 0; s < models.size(); ++s) {
        engine::Object* stage = b.Node(models[s].name, stages);
        Parts(b, stage, models[s].parts);
        if (models[s].replaces >= 0) {
            stage->AddComponent<DisableOther>()->Object =
                set->objects[static_cast<std::size_t>(models[s].replaces)];
        }
        stage->SetActive(s == 0);
        set->objects.emplace_back(stage);
    }

    engine::Object* group = BuildAnimals(b, ground, enclosure, k, island);
    group->AddComponent<engine::AudioSource>();
    gm.areas.emplace_back(area);
    gm.animals.emplace_back(group);

    for (const glm::vec2 at : data::islandTrees) {
        Tree(b, area, {at.x, 0.0f, at.y});
    }

    // The boardwalk to the island before it, halfway between the two: long enough to rest 2 units
    // on each island's grass (the islands of a row are nearer than those of a column), so that
    // walkers on the walkable mesh cross from one to the other.
    const bool alongX = island.bridge.z > 0.5f;
    engine::Object* bridge =
        b.Node("Bridge", area, glm::vec3(island.bridge.x, 0.1f, island.bridge.y) - centre);
    const float span = alongX ? 2.0f * std::abs(island.bridge.x - island.centre.x) - island.size.x
                              : 2.0f * std::abs(island.bridge.y - island.centre.y) - island.size.y;
    const float length = std::max(16.0f, span + 4.0f);
    const glm::vec3 deck = alongX ? glm::vec3(length, 0.3f, 5.0f) : glm::vec3(5.0f, 0.3f, length);
    b.Solid("Deck", bridge, ShapeKind::Box, {0.0f, 0.0f, 0.0f}, deck, colour::wood);
    for (float side : {-2.6f, 2.6f}) {
        b.Solid("Rail", bridge, ShapeKind::Box,
                alongX ? glm::vec3(0.0f, 0.7f, side) : glm::vec3(side, 0.7f, 0.0f),
                alongX ? glm::vec3(length, 0.25f, 0.25f) : glm::vec3(0.25f, 0.25f, length), colour::wall);
    }
}

// A parking stage: the lot at one size (the blocks of its aisles in use, and the forecourt they
// open onto), its places' lines, and its lamps and canopy. Built in world units about the lot's
// object (at t::lotCentre, just under the roads' top).
void ParkingStage(Builder& b, engine::Object* set, int stage) {
    namespace t = traffic;
    const t::LotStage& lot = t::lotStages[static_cast<std::size_t>(stage)];
    engine::Object* model =
        b.Node("Parking " + std::to_string(t::LotPlaces(static_cast<std::size_t>(stage))), set);
    const glm::vec3 origin = set->WorldPosition();
    // A box from (x0, z0) to (x1, z1) in the world, its top at the roads' top.
    const auto slab = [&](const char* name, float x0, float z0, float x1, float z1, float height, glm::vec4 c,
                          float top = t::road) {
        return b.Solid(
            name, model, ShapeKind::Box,
            {(x0 + x1) * 0.5f - origin.x, top - height * 0.5f - origin.y, (z0 + z1) * 0.5f - origin.z},
            {x1 - x0, height, z1 - z0}, c);
    };
    // The forecourt, from the causeway to the aisles' mouths, and the lot as far as its longer
    // aisle needs.
    slab("Asphalt", -21.2f, -51.6f, -2.5f, t::lotSouth, 0.1f, asphalt);
    const float north = t::BlockNorth(std::max(lot.along[0], lot.along[1]));
    slab("Asphalt", t::RowSpan(3).x, t::lotSouth, t::lotEast, north, 0.1f, asphalt);
    for (int aisle = 0; aisle < 2; ++aisle) {
        const int along = lot.along[static_cast<std::size_t>(aisle)];
        // A line between each two places of a row, and at its ends.
        for (int row : {2 * aisle, 2 * aisle + 1}) {
            const glm::vec2 span = t::RowSpan(row);
            const float inner = t::RowFacing(row) > 0.0f ? span.x + 0.3f : span.x;
            const float outer = t::RowFacing(row) > 0.0f ? span.y : span.y - 0.3f;
            for (int k = 0; k <= along; ++k) {
                const float z = t::lotSouth + t::placePitch * static_cast<float>(k);
                slab("Line", inner, z - 0.06f, outer, z + 0.06f, 0.05f, colors::white, t::road + 0.02f);
            }
        }
    }
    if (stage >= 3) {
        for (float z : {t::lotSouth, north}) {
            b.Solid("Lamp", model, ShapeKind::Cylinder, {t::lotEast + 0.3f - origin.x, 2.0f, z - origin.z},
                    {0.3f, 4.0f, 0.3f}, colour::lamp);
            b.Solid("Light", model, ShapeKind::Sphere, {t::lotEast + 0.3f - origin.x, 4.2f, z - origin.z},
                    {0.8f, 0.8f, 0.8f}, colour::gold);
        }
    }
    if (stage >= 4) {
        // A roof over the west row, high over the cars.
        const glm::vec2 row = t::RowSpan(3);
        slab("Canopy", row.x, t::lotSouth + 2.0f, row.y, north - 2.0f, 0.25f, colour::stone, 3.3f);
    }
    model->SetActive(stage == 0);
}

engine::Object* BuildParking(Builder& b, GameManager& gm, engine::Object* entrance) {
    engine::Object* parking = b.Node("Parking Lot", entrance, {-12.0f, 0.55f, 0.0f});
    AddTapTarget(*parking, 101, {26.0f, 2.0f, 32.0f}, {0.0f, 1.0f, 0.0f});
    engine::Object* stages = b.Node("Parking Stages", parking);
    stages->AddComponent<EliteUpdateSystem>()->id = "101";
    for (int s = 0; s < static_cast<int>(traffic::lotStages.size()); ++s) {
        ParkingStage(b, stages, s);
    }

    // The count of parked cars on a board that keeps turned toward the camera.
    engine::Object* board = b.Node("Parking Counter", parking, {0.0f, 4.0f, 16.0f});
    board->AddComponent<LookAtCamera>();
    b.Solid("Board", board, ShapeKind::Box, {0.0f, 0.0f, 0.2f}, {7.0f, 3.6f, 0.2f}, asphalt);
    auto* counter = board->AddComponent<engine::TextLabel3D>();
    counter->size = 3.0f;
    counter->color = colors::white;
    gm.parkingCounter = counter;

    // The guards and the cameras, bought as extras.
    gm.security = b.Node("Security", parking);
    for (float z : {-8.0f, 8.0f}) {
        engine::Object* guard = b.Node("Guard", gm.security.Get(), {13.5f, 0.0f, z});
        b.Solid("Body", guard, ShapeKind::Capsule, {0.0f, 1.0f, 0.0f}, {0.9f, 2.0f, 0.9f},
                {0.15f, 0.2f, 0.45f, 1.0f});
        b.Solid("Cap", guard, ShapeKind::Cylinder, {0.0f, 2.1f, 0.0f}, {0.8f, 0.3f, 0.8f},
                {0.1f, 0.1f, 0.15f, 1.0f});
    }
    gm.security->SetActive(false);
    gm.CCTVs = b.Node("CCTVs", parking);
    for (float z : {-14.0f, 14.0f}) {
        engine::Object* pole = b.Node("Camera", gm.CCTVs.Get(), {-13.5f, 0.0f, z});
        b.Solid("Pole", pole, ShapeKind::Cylinder, {0.0f, 2.5f, 0.0f}, {0.3f, 5.0f, 0.3f}, colour::lamp);
        b.Solid("Head", pole, ShapeKind::Box, {0.5f, 5.0f, 0.0f}, {1.2f, 0.6f, 0.6f}, colors::white);
    }
    gm.CCTVs->SetActive(false);
    return stages;
}

void BuildTicketOffice(Builder& b, GameManager& gm, engine::Object* entrance) {
    engine::Object* office = b.Node("Ticket Office", entrance, {16.0f, 0.5f, 6.0f});
    AddTapTarget(*office, 102, {20.0f, 6.0f, 12.0f}, {0.0f, 3.0f, 0.0f});
    // Three variants: one, two and three counters, each with its entrance lanes behind it.
    for (int v = 0; v < 3; ++v) {
        const int counters = v + 1;
        engine::Object* variant = b.Node("Office " + std::to_string(counters), office);
        // The lanes are a sibling of the building rather than its child, so the two can be shown
        // and hidden independently.
        engine::Object* gates = b.Node("Entrance " + std::to_string(counters), office);
        const float width = 5.0f * static_cast<float>(counters) + 2.0f;
        b.Solid("Walls", variant, ShapeKind::Box, {0.0f, 2.0f, 0.0f}, {width, 4.0f, 6.0f}, colour::wall);
        b.Solid("Roof", variant, ShapeKind::Box, {0.0f, 4.4f, 0.0f}, {width + 1.5f, 0.8f, 7.5f},
                colour::roof);
        for (int c = 0; c < counters; ++c) {
            // Counters stand 5 apart and centred on the building. Two counters give a width of 12
            // and x of -2.5 and 2.5; three give 17 and -5, 0 and 5.
            const float x = -width * 0.5f + 3.5f + 5.0f * static_cast<float>(c);
            b.Solid("Window", variant, ShapeKind::Box, {x, 2.2f, -3.05f}, {2.6f, 1.6f, 0.2f},
                    {0.25f, 0.45f, 0.65f, 1.0f});
            // Each counter's lane lies between two gates 2.8 apart, in line with its window.
            b.Solid("Gate", gates, ShapeKind::Box, {x - 1.4f, 0.8f, 5.0f}, {0.3f, 1.6f, 2.5f}, colour::lamp);
            b.Solid("Gate", gates, ShapeKind::Box, {x + 1.4f, 0.8f, 5.0f}, {0.3f, 1.6f, 2.5f}, colour::lamp);
        }
        variant->SetActive(v == 0);
        gates->SetActive(v == 0);
        // Both lists grow together, so one index selects a building and its matching lanes.
        gm.offices.emplace_back(variant);
        gm.entrances.emplace_back(gates);
    }
}

// The plaza before the ticket office: three looks, one shown at a time. It is also the home view.
engine::Object* BuildTicketPlaza(Builder& b, engine::Object* entrance) {
    engine::Object* plaza = b.Node("Ticket Plaza", entrance, {16.0f, 0.52f, -4.0f});
    // Shares its number with the ticket office's tap target, although the component sits on the
    // plaza.
    plaza->AddComponent<EliteUpdateSystem>()->id = "102";
    for (int s = 0; s < 3; ++s) {
        engine::Object* look = b.Node("Plaza " + std::to_string(s + 1), plaza);
        b.Solid("Paving", look, ShapeKind::Box, {0.0f, 0.0f, 0.0f}, {10.0f + 3.0f * s, 0.12f, 5.0f},
                colour::stone);
        // Looks are not layered over each other: each holds all it shows, so the third repeats the
        // flowers and adds the flags.
        if (s >= 1) {
            for (float x : {-7.0f, 7.0f}) {
                b.Solid("Flowers", look, ShapeKind::Sphere, {x, 0.4f, 0.0f}, {2.4f, 0.8f, 2.4f},
                        colour::flower);
            }
        }
        if (s >= 2) {
            for (float x : {-9.0f, 9.0f}) {
                b.Solid("Flagpole", look, ShapeKind::Cylinder, {x, 3.0f, -2.0f}, {0.25f, 6.0f, 0.25f},
                        colour::lamp);
                b.Solid("Flag", look, ShapeKind::Box, {x + 0.9f, 5.3f, -2.0f}, {1.6f, 1.0f, 0.1f},
                        colour::gold);
            }
        }
        look->SetActive(s == 0);
    }
    return plaza;
}

engine::Object* BuildOffice(Builder& b, engine::Object* entrance) {
    engine::Object* office = b.Node("Office", entrance, {27.0f, 0.5f, -8.0f});
    AddTapTarget(*office, 103, {9.0f, 6.0f, 8.0f}, {0.0f, 3.0f, 0.0f});
    b.Solid("Walls", office, ShapeKind::Box, {0.0f, 2.5f, 0.0f}, {7.0f, 5.0f, 6.0f}, officeBlue);
    b.Solid("Roof", office, ShapeKind::Box, {0.0f, 5.3f, 0.0f}, {8.0f, 0.6f, 7.0f}, colour::wall);
    b.Solid("Sign", office, ShapeKind::Box, {0.0f, 6.3f, -2.8f}, {4.0f, 1.2f, 0.3f}, colour::gold);
    b.Solid("Door", office, ShapeKind::Box, {0.0f, 1.2f, -3.05f}, {1.6f, 2.4f, 0.2f}, colour::trunk);
    return office;
}

// A tutorial arrow: a gold shaft with its point down, its point just over `at`. Large enough to be
// seen at once from the camera's usual height (some 120 units away).
void Arrow(Builder& b, engine::Object* parent, const std::string& name, glm::vec3 at) {
    constexpr float size = 2.0f;
    engine::Object* arrow = b.Node(name, parent, at + glm::vec3(0.0f, 0.5f * size, 0.0f));
    b.Solid("Shaft", arrow, ShapeKind::Box, glm::vec3(0.0f, 3.5f, 0.0f) * size,
            glm::vec3(1.2f, 4.0f, 1.2f) * size, colour::gold);
    engine::Object* tip = b.Solid("Tip", arrow, ShapeKind::Cone, glm::vec3(0.0f, 0.75f, 0.0f) * size,
                                  glm::vec3(3.0f, 2.5f, 3.0f) * size, colour::gold);
    tip->transform.rotation = glm::angleAxis(glm::pi<float>(), glm::vec3(1.0f, 0.0f, 0.0f));
    arrow->SetActive(false);
}

} // namespace

void BuildPark(Builder& b, GameManager& gm) {
    b.Solid("Water", nullptr, ShapeKind::Plane, {0.0f, -0.8f, 0.0f}, {1200.0f, 1.0f, 1200.0f}, water);

    for (std::size_t k = 0; k < gm.Park().islands.size(); ++k) {
        BuildIsland(b, gm, k);
    }

    // The entrance island: parking lot, ticket office, office, shops and the road in.
    engine::Object* entrance = Island(b, "Entrance Island", {0.0f, 0.0f, -30.0f}, {70.0f, 46.0f});
    engine::Object* parkingArea = BuildParking(b, gm, entrance);
    BuildTicketOffice(b, gm, entrance);
    engine::Object* plaza = BuildTicketPlaza(b, entrance);
    engine::Object* office = BuildOffice(b, entrance);
    b.Solid("Road", entrance, ShapeKind::Box, {16.0f, 0.52f, -17.0f}, {8.0f, 0.1f, 12.0f}, asphalt);
    Tree(b, entrance, {-30.0f, 0.5f, 14.0f});
    Tree(b, entrance, {30.0f, 0.5f, 6.0f});

    // The areas after the islands: the parking lot, the ticket office (the home view) and the office.
    gm.areas.emplace_back(parkingArea);
    gm.areas.emplace_back(plaza);
    gm.areas.emplace_back(office);

    for (int i = 0; i < 3; ++i) {
        engine::Object* shop = b.Node("Shop " + std::to_string(i + 1), entrance,
                                      {5.5f, 0.5f, -6.0f - 5.0f * static_cast<float>(i)});
        b.Solid("Kiosk", shop, ShapeKind::Box, {0.0f, 1.5f, 0.0f}, {3.6f, 3.0f, 3.6f}, colour::wall);
        b.Solid("Awning", shop, ShapeKind::Box, {0.6f, 3.2f, 0.0f}, {4.6f, 0.4f, 4.2f}, colors::gold);
        shop->SetActive(false);
        gm.shops.emplace_back(shop);
    }

    // The tutorials' arrows: 0 over the first enclosure, 1 over the office.
    engine::Object* arrows = b.Node("TutorialArrows");
    Arrow(b, arrows, "Arrow 0", {0.0f, 3.5f, 28.0f});
    Arrow(b, arrows, "Arrow 1", office->WorldPosition() + glm::vec3(0.0f, 7.5f, 0.0f));

    BuildSeaAnimals(b);
    BuildCamera(b);

    // The close-up camera that circles an enclosure.
    engine::Object* closeUp = b.Node("Rotating Camera", nullptr, {0.0f, 12.0f, 10.0f});
    auto* closeCam = closeUp->AddComponent<engine::Camera>();
    closeCam->isMain = false;
    closeCam->fieldOfView = 45.0f;
    closeUp->SetActive(false);
    gm.RCam = closeUp;

    engine::Object* light = b.Node("Directional Light");
    light->transform.rotation =
        glm::quatLookAt(glm::normalize(glm::vec3(-0.4f, -1.0f, 0.5f)), glm::vec3(0, 1, 0));
    light->AddComponent<engine::DirectionalLight>();
}

} // namespace parkhaven::content
