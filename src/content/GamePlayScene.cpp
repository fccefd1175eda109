// The park: water, the entrance island with the parking lot and the ticket office, the first
// island, the controller "GameManager" and the heads-up display.
#include "content/Builder.h"
#include "content/GamePlayCamera.h"
#include "content/Scenes.h"
#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/tween/TweenAnimation.h"
#include "game/GameManager.h"
#include "simulation/CarMoveToParkingPoint.h"
#include "simulation/CarSpawner.h"
#include "simulation/CharacterSpawner.h"
#include "ui/Tutorials.h"

namespace parkhaven::content {

namespace {

using engine::ShapeKind;

constexpr glm::vec4 water{0.16f, 0.52f, 0.78f, 1.0f};
constexpr glm::vec4 sand{0.93f, 0.84f, 0.62f, 1.0f};
constexpr glm::vec4 grass{0.42f, 0.74f, 0.33f, 1.0f};
constexpr glm::vec4 asphalt{0.36f, 0.38f, 0.42f, 1.0f};
constexpr glm::vec4 roof{0.85f, 0.30f, 0.25f, 1.0f};
constexpr glm::vec4 wall{0.97f, 0.94f, 0.86f, 1.0f};
constexpr glm::vec4 fence{0.55f, 0.36f, 0.20f, 1.0f};
constexpr glm::vec4 leaves{0.20f, 0.55f, 0.25f, 1.0f};
constexpr glm::vec4 trunk{0.45f, 0.30f, 0.18f, 1.0f};

// An island: a sandy shore with a grass top.
engine::Object* Island(Builder& b, std::string name, glm::vec3 centre, glm::vec2 size) {
    engine::Object* island = b.Node(std::move(name), nullptr, centre);
    b.Solid("Shore", island, ShapeKind::Cylinder, {0.0f, -0.6f, 0.0f}, {size.x + 6.0f, 1.6f, size.y + 6.0f},
            sand);
    b.Solid("Grass", island, ShapeKind::Cylinder, {0.0f, 0.0f, 0.0f}, {size.x, 1.0f, size.y}, grass);
    return island;
}

void Tree(Builder& b, engine::Object* parent, glm::vec3 at) {
    engine::Object* tree = b.Node("Tree", parent, at);
    b.Solid("Trunk", tree, ShapeKind::Cylinder, {0.0f, 1.5f, 0.0f}, {0.6f, 3.0f, 0.6f}, trunk);
    b.Solid("Crown", tree, ShapeKind::Sphere, {0.0f, 4.0f, 0.0f}, {3.2f, 3.2f, 3.2f}, leaves);
}

void BuildPark(Builder& b, GameManager& gm) {
    b.Solid("Water", nullptr, ShapeKind::Plane, {0.0f, -0.8f, 0.0f}, {1200.0f, 1.0f, 1200.0f}, water);

    // The entrance island: parking lot, ticket office and the road in.
    engine::Object* entrance = Island(b, "Entrance Island", {0.0f, 0.0f, -30.0f}, {70.0f, 46.0f});
    engine::Object* parking = b.Node("Parking Lot", entrance, {-14.0f, 0.55f, 0.0f});
    b.Solid("Asphalt", parking, ShapeKind::Box, {0.0f, 0.0f, 0.0f}, {26.0f, 0.1f, 30.0f}, asphalt);
    for (int i = 0; i < 6; ++i) {
        b.Solid("Line", parking, ShapeKind::Box, {-6.0f, 0.08f, -12.5f + 5.0f * static_cast<float>(i)},
                {10.0f, 0.05f, 0.3f}, colors::white);
    }
    auto* counter =
        b.Node("Parking Counter", parking, {0.0f, 4.0f, 16.0f})->AddComponent<engine::TextLabel3D>();
    counter->size = 3.0f;
    counter->color = colors::white;
    gm.parkingCounter = counter;
    gm.CCTVs = b.Node("CCTVs", parking);
    gm.CCTVs->SetActive(false);
    gm.security = b.Node("Security", parking);
    gm.security->SetActive(false);

    engine::Object* office = b.Node("Ticket Office", entrance, {16.0f, 0.5f, 6.0f});
    b.Solid("Walls", office, ShapeKind::Box, {0.0f, 2.5f, 0.0f}, {12.0f, 5.0f, 7.0f}, wall);
    b.Solid("Roof", office, ShapeKind::Box, {0.0f, 5.4f, 0.0f}, {13.5f, 0.8f, 8.5f}, roof);
    b.Solid("Road", entrance, ShapeKind::Box, {16.0f, 0.52f, -12.0f}, {8.0f, 0.1f, 22.0f}, asphalt);
    Tree(b, entrance, {28.0f, 0.5f, -14.0f});
    Tree(b, entrance, {-30.0f, 0.5f, 14.0f});

    // The first island and its enclosure.
    engine::Object* areasRoot = b.Node("Areas");
    engine::Object* first = Island(b, "Area 1", {0.0f, 0.0f, 28.0f}, {60.0f, 44.0f});
    first->SetParent(areasRoot);
    engine::Object* enclosure = b.Node("Enclosure 1", first, {0.0f, 0.5f, 0.0f});
    enclosure->AddComponent<engine::AudioSource>();
    for (int side = 0; side < 4; ++side) {
        const bool alongX = side % 2 == 0;
        const float offset = side < 2 ? 9.0f : -9.0f;
        b.Solid("Fence", enclosure, ShapeKind::Box,
                alongX ? glm::vec3(0.0f, 0.8f, offset) : glm::vec3(offset, 0.8f, 0.0f),
                alongX ? glm::vec3(18.0f, 1.6f, 0.4f) : glm::vec3(0.4f, 1.6f, 18.0f), fence);
    }
    b.Solid("Pond", enclosure, ShapeKind::Cylinder, {3.0f, 0.05f, -3.0f}, {6.0f, 0.1f, 4.5f}, water);
    b.Solid("Rock", enclosure, ShapeKind::Sphere, {-4.0f, 0.4f, 3.5f}, {2.4f, 1.2f, 1.8f},
            {0.62f, 0.60f, 0.58f, 1.0f});
    b.Solid("Bush", enclosure, ShapeKind::Sphere, {-5.5f, 0.6f, -5.0f}, {2.0f, 1.4f, 2.0f}, leaves);
    Tree(b, first, {20.0f, 0.5f, 8.0f});
    Tree(b, first, {-20.0f, 0.5f, -6.0f});
    Tree(b, first, {16.0f, 0.5f, -12.0f});

    // A boardwalk joins the entrance island to the first island.
    engine::Object* bridge = b.Node("Bridge", nullptr, {0.0f, 0.6f, -1.0f});
    b.Solid("Deck", bridge, ShapeKind::Box, {0.0f, 0.0f, 0.0f}, {5.0f, 0.3f, 14.0f}, fence);
    for (float side : {-2.6f, 2.6f}) {
        b.Solid("Rail", bridge, ShapeKind::Box, {side, 0.7f, 0.0f}, {0.25f, 0.25f, 14.0f}, wall);
    }
    gm.areas = {first, b.Node("Home View", areasRoot, {0.0f, 0.0f, -10.0f}), entrance};
    gm.animals = {enclosure};

    engine::Object* shops = b.Node("Shops");
    for (int i = 0; i < 3; ++i) {
        engine::Object* shop = b.Node("Shop " + std::to_string(i + 1), shops,
                                      {-26.0f + 9.0f * static_cast<float>(i), 0.5f, -46.0f});
        b.Solid("Kiosk", shop, ShapeKind::Box, {0.0f, 1.5f, 0.0f}, {5.0f, 3.0f, 4.0f}, wall);
        b.Solid("Awning", shop, ShapeKind::Box, {0.0f, 3.2f, 0.5f}, {5.6f, 0.4f, 5.0f}, colors::gold);
        shop->SetActive(false);
        gm.shops.push_back(shop);
    }

    // The tutorial car waits at the parking lot's entry.
    engine::Object* tutorialCar = b.Node("Tutorial", nullptr, {10.0f, 1.2f, -44.0f});
    b.Solid("Body", tutorialCar, ShapeKind::Box, {0.0f, 0.0f, 0.0f}, {2.4f, 1.2f, 4.4f}, roof);
    tutorialCar->AddComponent<CarMoveToParkingPoint>();

    BuildCamera(b);
    // Tap targets: the enclosure, the parking lot and the ticket office.
    AddTapTarget(*enclosure, 1, {18.0f, 3.0f, 18.0f}, {0.0f, 1.0f, 0.0f});
    AddTapTarget(*parking, 101, {26.0f, 2.0f, 30.0f});
    AddTapTarget(*office, 102, {12.0f, 6.0f, 7.0f}, {0.0f, 2.5f, 0.0f});

    engine::Object* light = b.Node("Directional Light");
    light->transform.rotation =
        glm::quatLookAt(glm::normalize(glm::vec3(-0.4f, -1.0f, 0.5f)), glm::vec3(0, 1, 0));
    light->AddComponent<engine::DirectionalLight>();
}

void BuildHud(Builder& b, GameManager& gm) {
    engine::Object* canvas = b.Canvas();

    // The balance: a coin, the number and its magnitude.
    engine::Object* coinsPanel =
        b.Panel("CoinsPanel", canvas, Layout::At({0.0f, 1.0f}, {40.0f, -40.0f}, {520.0f, 130.0f}),
                colors::panel, 65.0f)
            ->GetObject();
    b.Picture("CoinIcon", coinsPanel, Layout::At({0.0f, 0.5f}, {15.0f, 0.0f}, {100.0f, 100.0f}), "coin",
              colors::gold);
    engine::Text* coins =
        b.Label("Coins", coinsPanel, Layout::At({0.0f, 0.5f}, {135.0f, 14.0f}, {370.0f, 80.0f}), "", 64.0f,
                colors::white, engine::TextAlign::Left);
    coins->bold = true;
    auto* punch = coins->GetObject()->AddComponent<engine::TweenAnimation>();
    punch->kind = engine::TweenAnimationKind::Punch;
    punch->duration = 0.3;
    gm.coins = coins;
    gm.coinsUnit =
        b.Label("CoinsUnit", coinsPanel, Layout::At({0.0f, 0.5f}, {135.0f, -38.0f}, {370.0f, 44.0f}), "",
                34.0f, colors::gold, engine::TextAlign::Left);

    // The player level: a star with the level, the bar, its percent, and the level-up button.
    engine::Object* levelPanel =
        b.Panel("LevelPanel", canvas, Layout::At({1.0f, 1.0f}, {-40.0f, -40.0f}, {440.0f, 130.0f}),
                colors::panel, 65.0f)
            ->GetObject();
    b.Picture("LevelStar", levelPanel, Layout::At({0.0f, 0.5f}, {15.0f, 0.0f}, {110.0f, 110.0f}), "star",
              colors::gold);
    gm.levelText = b.Label("LevelText", levelPanel, Layout::At({0.0f, 0.5f}, {15.0f, -4.0f}, {110.0f, 60.0f}),
                           "0", 44.0f, colors::ink);
    gm.levelText->bold = true;
    engine::Image* fill =
        b.Bar("LevelBar", levelPanel, Layout::At({0.0f, 0.5f}, {145.0f, 20.0f}, {265.0f, 40.0f}), 0.0f);
    gm.levelFillImage = fill;
    gm.levelPercent = b.Label("LevelPercent", levelPanel,
                              Layout::At({0.0f, 0.5f}, {145.0f, -32.0f}, {265.0f, 44.0f}), "0 %", 32.0f);
    engine::Button* levelUp =
        b.Button("LevelUpButton", levelPanel, Layout::At({0.0f, 0.5f}, {145.0f, 0.0f}, {270.0f, 96.0f}),
                 "Level up!", colors::button, 40.0f);
    levelUp->GetObject()->SetActive(false);
    gm.UpdateLevelBtn = levelUp->GetObject();

    engine::Button* home =
        b.Button("HomeButton", canvas, Layout::At({0.5f, 0.0f}, {0.0f, 90.0f}, {300.0f, 110.0f}), "Home",
                 colors::button, 46.0f);
    home->AddListener([&gm] { gm.OnButtonClickSound(); }, "GameManager.OnButtonClickSound");
    home->AddListener([&gm] { gm.OnClickHome(); }, "GameManager.OnClickHome");

    // The offers' buttons: the helicopter's investor and the ship. Hidden until an offer comes.
    engine::Button* heliButton =
        b.Button("HeliButton", canvas, Layout::At({1.0f, 0.5f}, {-40.0f, 120.0f}, {150.0f, 150.0f}), "");
    b.Picture("Icon", heliButton->GetObject(), Layout::Fill(20.0f), "coin", colors::gold);
    gm.heliBtn = heliButton->GetObject();
    engine::Button* shipButton =
        b.Button("ShipButton", canvas, Layout::At({1.0f, 0.5f}, {-40.0f, -60.0f}, {150.0f, 150.0f}), "");
    b.Picture("Icon", shipButton->GetObject(), Layout::Fill(20.0f), "person", colors::white);
    gm.shipBtn = shipButton->GetObject();

    auto* tutorials = b.Widget("Tutorials", canvas, Layout::Fill())->AddComponent<Tutorials>();
    gm.tutorials = tutorials;

    engine::Image* fade = b.Panel("FadeEffectPanel", canvas, Layout::Fill(), {0.0f, 0.0f, 0.0f, 1.0f}, 0.0f);
    auto* fadeAnimation = fade->GetObject()->AddComponent<engine::TweenAnimation>();
    fadeAnimation->id = "0";
    fadeAnimation->kind = engine::TweenAnimationKind::Fade;
    fadeAnimation->duration = 1.5;
    fade->raycastTarget = false;
    fade->GetObject()->SetActive(false);
    gm.FadeEffectPanel = fade->GetObject();
}

} // namespace

std::unique_ptr<engine::Scene> BuildGamePlay(engine::Engine&) {
    auto scene = std::make_unique<engine::Scene>(gamePlayScene);
    Builder b(*scene);

    engine::Object* controller = b.Node("GameManager");
    auto* click = controller->AddComponent<engine::AudioSource>();
    click->clip = "click";
    auto* gm = controller->AddComponent<GameManager>();
    gm->buttonClick = "click";
    controller->AddComponent<CharacterSpawner>()->SetEnabled(false);
    controller->AddComponent<CarSpawner>()->SetEnabled(false);

    engine::Object* music = b.Node("Music");
    auto* musicSource = music->AddComponent<engine::AudioSource>();
    musicSource->clip = "music";
    musicSource->loop = true;
    musicSource->Play();
    gm->musicSource = musicSource;

    BuildPark(b, *gm);
    BuildHud(b, *gm);
    return scene;
}

} // namespace parkhaven::content
