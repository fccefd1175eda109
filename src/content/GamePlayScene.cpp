// The park: the controller "GameManager", the park in the world, the heads-up display and the
// panels.
#include "content/Builder.h"
#include "content/GamePlayParts.h"
#include "content/GameTick.h"
#include "content/Scenes.h"
#include "engine/audio/AudioSource.h"
#include "engine/tween/TweenAnimation.h"
#include "game/GameManager.h"
#include "simulation/CarSpawner.h"
#include "simulation/CharacterSpawner.h"

namespace parkhaven::content {

void BuildHud(Builder& b, GameManager& gm, engine::Object* canvas) {
    // The balance: a coin, the number and its magnitude.
    engine::Object* coinsPanel =
        b.Panel("CoinsPanel", canvas, Layout::At({0.0f, 1.0f}, {40.0f, -40.0f}, {520.0f, 130.0f}),
                colors::panel, 65.0f)
            ->GetObject();
    engine::Image* coinIcon =
        b.Picture("CoinIcon", coinsPanel, Layout::At({0.0f, 0.5f}, {15.0f, 0.0f}, {100.0f, 100.0f}), "coin",
                  colors::gold);
    // Where the cars' coins fly to: the coin icon, 40 units (plus 5) in front of the camera.
    AimCarCoins(b, b.Node("CoinTarget", coinIcon->GetObject(), {0.0f, 0.0f, 40.0f}));
    engine::Text* coins =
        b.Label("Coins", coinsPanel, Layout::At({0.0f, 0.5f}, {135.0f, 20.0f}, {370.0f, 76.0f}), "", 64.0f,
                colors::white, engine::TextAlign::Left);
    coins->bold = true;
    auto* punch = coins->GetObject()->AddComponent<engine::TweenAnimation>();
    punch->kind = engine::TweenAnimationKind::Punch;
    punch->duration = 0.3;
    gm.coins = coins;
    gm.coinsUnit =
        b.Label("CoinsUnit", coinsPanel, Layout::At({0.0f, 0.5f}, {135.0f, -40.0f}, {370.0f, 40.0f}), "",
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
    // Under the bar, and part of it: the level-up button takes the place of both.
    gm.levelPercent = b.Label(
        "LevelPercent", fill->GetObject()->Parent()->Parent(),
        Layout{{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 1.0f}, {0.0f, -8.0f}, {265.0f, 44.0f}}, "0 %", 32.0f);
    engine::Button* levelUp =
        b.Button("LevelUpButton", levelPanel, Layout::At({0.0f, 0.5f}, {145.0f, 0.0f}, {270.0f, 96.0f}),
                 "Level up!", colors::button, 40.0f);
    levelUp->GetObject()->SetActive(false);
    gm.UpdateLevelBtn = levelUp->GetObject();

    engine::Button* home =
        b.Button("HomeButton", canvas, Layout::At({0.5f, 0.0f}, {0.0f, 90.0f}, {300.0f, 110.0f}), "Home",
                 colors::button, 46.0f);
    Bind(*home, "GameManager.OnButtonClickSound", [&gm] { gm.OnButtonClickSound(); });
    Bind(*home, "GameManager.OnClickHome", [&gm] { gm.OnClickHome(); });

    // The offers' buttons: the helicopter's investor and the ship. Hidden until an offer comes.
    engine::Button* heliButton =
        b.Button("HeliButton", canvas, Layout::At({1.0f, 0.5f}, {-40.0f, 120.0f}, {150.0f, 150.0f}), "");
    b.Picture("Icon", heliButton->GetObject(), Layout::Fill(20.0f), "coin", colors::gold);
    gm.heliBtn = heliButton->GetObject();
    engine::Button* shipButton =
        b.Button("ShipButton", canvas, Layout::At({1.0f, 0.5f}, {-40.0f, -60.0f}, {150.0f, 150.0f}), "");
    b.Picture("Icon", shipButton->GetObject(), Layout::Fill(20.0f), "person", colors::white);
    gm.shipBtn = shipButton->GetObject();
}

std::unique_ptr<engine::Scene> BuildGamePlay(engine::Engine& engine) {
    return BuildGamePlay(engine, StandardPark());
}

std::unique_ptr<engine::Scene> BuildGamePlay(engine::Engine& engine, const ParkTable& park) {
    auto scene = std::make_unique<engine::Scene>(gamePlayScene);
    scene->SetTickPhases(TickPhaseOf); // the frame's order (content/GameTick.h)
    Builder b(*scene);

    engine::Object* controller = b.Node("GameManager");
    auto* click = controller->AddComponent<engine::AudioSource>();
    click->clip = "click";
    auto* gm = controller->AddComponent<GameManager>(park); // what the builders below make the park from
    gm->buttonClick = "click";
    controller->AddComponent<CharacterSpawner>()->SetEnabled(false);
    controller->AddComponent<CarSpawner>()->SetEnabled(false);

    engine::Object* music = b.Node("Music");
    auto* musicSource = music->AddComponent<engine::AudioSource>();
    musicSource->clip = "music";
    musicSource->loop = true;
    musicSource->Play();
    gm->musicSource = musicSource;

    BuildFollowCamera(b); // before the main camera: the view while it is on
    BuildPark(b, *gm);
    BuildTraffic(b, *gm);
    BuildOfferVehicles(b, *gm);
    engine::Object* canvas = b.Canvas();
    BuildHud(b, *gm, canvas);
    BuildPanels(b, *gm, canvas);
    BuildOffers(b, *gm, engine, canvas);
    RaiseSmallPanels(*gm, canvas);

    engine::Image* fade = b.Panel("FadeEffectPanel", canvas, Layout::Fill(), {0.0f, 0.0f, 0.0f, 1.0f}, 0.0f);
    auto* fadeAnimation = fade->GetObject()->AddComponent<engine::TweenAnimation>();
    fadeAnimation->id = "0";
    fadeAnimation->kind = engine::TweenAnimationKind::Fade;
    fadeAnimation->duration = 1.5;
    fade->raycastTarget = false;
    fade->GetObject()->SetActive(false);
    gm->FadeEffectPanel = fade->GetObject();
    BuildAccessibility(b, *gm, canvas);
    return scene;
}

} // namespace parkhaven::content
