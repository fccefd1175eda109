#include "content/Animals.h"

#include "content/ParkData.h"
#include "engine/animation/Animator.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSurface.h"
#include "simulation/AnimalsAnimationsHandler.h"
#include "simulation/AnimalsCountHandler.h"
#include "simulation/EmojieHandler.h"
#include "simulation/SeaAnimalsAnimationsHandler.h"

#include <glm/gtc/quaternion.hpp>

namespace parkhaven::content {

namespace {

using engine::ShapeKind;

// The enclosure's ground, inside its fence (the fence's half-width is 9 to 9.5).
constexpr float groundHalf = 8.6f;
constexpr float fenceHalf = 9.3f;
// Where a pond and a house may stand as the enclosure grows: the animals keep off them.
struct KeepOut {
    glm::vec2 centre, size;
};
constexpr KeepOut keepOuts[] = {{{3.5f, -3.0f}, {6.0f, 4.5f}}, {{-5.0f, 5.0f}, {5.5f, 4.0f}}};

// Where the three animals stand at first, and which of them walk.
struct Spot {
    glm::vec3 at;
    float turn;
    bool walks;
};
constexpr Spot spots[] = {{{-1.5f, 0.0f, -1.0f}, -0.4f, true},
                          {{3.0f, 0.0f, 2.5f}, 0.4f, true},
                          {{-3.5f, 0.0f, 0.5f}, 1.2f, false}};

// An invisible solid for the walkable mesh (a unit box scaled by its transform).
void NavBox(Builder& b, engine::Object* parent, const char* name, glm::vec3 at, glm::vec3 size,
            engine::NavSurfaceKind kind) {
    engine::Object* o = b.Node(name, parent, at);
    o->transform.scale = size;
    o->AddComponent<engine::NavSurface>(kind, 0);
}

// The ground the animals walk on, lying where the enclosure lies but under the island's root, so
// that it is part of the mesh whether or not the island is bought yet. The fence ring cuts it
// off from everything around, so an animal cannot walk out.
void WalkableGround(Builder& b, engine::Object* ground, glm::vec3 at) {
    engine::Object* paddock = b.Node("Animal Ground", ground, at);
    NavBox(b, paddock, "Ground", {0.0f, -0.05f, 0.0f}, {2.0f * groundHalf, 0.1f, 2.0f * groundHalf},
           engine::NavSurfaceKind::Walkable);
    const float thick = 0.8f;
    const float span = 2.0f * fenceHalf + thick;
    NavBox(b, paddock, "Fence", {0.0f, 1.0f, fenceHalf}, {span, 2.0f, thick},
           engine::NavSurfaceKind::Obstacle);
    NavBox(b, paddock, "Fence", {0.0f, 1.0f, -fenceHalf}, {span, 2.0f, thick},
           engine::NavSurfaceKind::Obstacle);
    NavBox(b, paddock, "Fence", {fenceHalf, 1.0f, 0.0f}, {thick, 2.0f, span},
           engine::NavSurfaceKind::Obstacle);
    NavBox(b, paddock, "Fence", {-fenceHalf, 1.0f, 0.0f}, {thick, 2.0f, span},
           engine::NavSurfaceKind::Obstacle);
    for (const KeepOut& k : keepOuts) {
        NavBox(b, paddock, "Keep Out", {k.centre.x, 1.0f, k.centre.y}, {k.size.x, 2.0f, k.size.y},
               engine::NavSurfaceKind::Obstacle);
    }
}

// An animal: four legs that swing from the hip while it walks, a body and a head that leads
// (the way it faces, -z).
engine::Object* Animal(Builder& b, engine::Object* group, const IslandRow& island, const Spot& spot) {
    engine::Object* animal = b.Node("Animal", group, spot.at);
    animal->transform.rotation = glm::angleAxis(spot.turn, glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::vec3 s = island.animalSize;
    const float leg = s.y * 0.4f;
    b.Solid("Body", animal, ShapeKind::Capsule, {0.0f, leg + s.y * 0.3f, 0.0f}, {s.x, s.y * 0.6f, s.z},
            island.body);
    const float head = std::min(s.x, s.z) * 0.6f;
    b.Solid("Head", animal, ShapeKind::Sphere, {0.0f, leg + s.y * 0.7f, -s.z * 0.5f}, glm::vec3(head),
            island.head);
    auto* animator = animal->AddComponent<engine::Animator>();
    animator->stepsPerSecond = 1.2f;
    const float width = s.x * 0.22f;
    for (const glm::vec2 corner : {glm::vec2(-1, -1), glm::vec2(1, 1), glm::vec2(1, -1), glm::vec2(-1, 1)}) {
        engine::Object* hip = b.Node("Leg", animal, {corner.x * s.x * 0.28f, leg, corner.y * s.z * 0.3f});
        b.Solid("Shin", hip, ShapeKind::Box, {0.0f, -leg * 0.5f, 0.0f}, {width, leg, width}, island.head);
        animator->AddLeg(hip);
    }
    animal->AddComponent<AnimalsAnimationsHandler>();
    if (spot.walks) {
        auto* agent = animal->AddComponent<engine::NavAgent>();
        agent->speed = 1.4f;
        agent->turnSpeed = 180.0f;
    }
    return animal;
}

} // namespace

engine::Object* BuildAnimals(Builder& b, engine::Object* ground, engine::Object* enclosure, std::size_t k,
                             const IslandRow& island) {
    WalkableGround(b, ground, enclosure->WorldPosition() - ground->WorldPosition());
    engine::Object* group = b.Node("Animals", enclosure);
    group->AddComponent<AnimalsCountHandler>()->animalNo = std::to_string(k + 1);
    // Enough for the largest count (2: three animals); child 0, the first, is where the camera looks.
    for (std::size_t a = 0; a < std::size(spots); ++a) {
        Animal(b, group, island, spots[a])->SetActive(a == 0);
    }
    return group;
}

void BuildSeaAnimals(Builder& b) {
    engine::Object* rock = b.Node("Seal Rock", nullptr, {14.0f, -0.8f, -63.0f});
    b.Solid("Rock", rock, ShapeKind::Sphere, {0.0f, 0.2f, 0.0f}, {9.0f, 2.4f, 6.0f}, data::colour::rock);
    constexpr glm::vec4 seal{0.30f, 0.25f, 0.22f, 1.0f};
    const struct {
        glm::vec3 at;
        float turn;
    } seals[] = {{{-1.8f, 1.5f, 0.4f}, 0.3f}, {{2.0f, 1.4f, -0.6f}, 2.2f}};
    for (const auto& s : seals) {
        engine::Object* animal = b.Node("Seal", rock, s.at);
        animal->transform.rotation = glm::angleAxis(s.turn, glm::vec3(0.0f, 1.0f, 0.0f));
        b.Solid("Body", animal, ShapeKind::Capsule, {0.0f, 0.0f, 0.0f}, {0.9f, 0.7f, 2.4f}, seal);
        b.Solid("Head", animal, ShapeKind::Sphere, {0.0f, 0.45f, -1.1f}, glm::vec3(0.6f), seal);
        animal->AddComponent<SeaAnimalsAnimationsHandler>();
    }
}

engine::Object* BuildMoodIcons(Builder& b, engine::Object* parent, glm::vec3 at) {
    engine::Object* moods = b.Node("Angry", parent, at);
    static constexpr glm::vec4 icons[] = {
        {0.95f, 0.25f, 0.20f, 1.0f}, {1.0f, 0.55f, 0.15f, 1.0f}, {0.75f, 0.10f, 0.12f, 1.0f}};
    for (std::size_t i = 0; i < std::size(icons); ++i) {
        b.Solid("Icon", moods, ShapeKind::Sphere, {0.7f * (static_cast<float>(i) - 1.0f), 0.0f, 0.0f},
                glm::vec3(0.5f), icons[i])
            ->SetActive(false);
    }
    moods->AddComponent<EmojieHandler>();
    moods->SetActive(false);
    return moods;
}

} // namespace parkhaven::content
