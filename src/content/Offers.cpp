// The offers and services of the "GamePlay" scene: the helicopter and the ship with their panels'
// buttons, the level-up reward's buttons, the settings panel's links and ads switch, the ad
// mediation, the no-video notice and the three cross-promotion slots.
#include "camera/RotatingCamera.h"
#include "content/Builder.h"
#include "content/GamePlayCamera.h"
#include "content/GamePlayParts.h"
#include "engine/Engine.h"
#include "engine/device/ServiceSettings.h"
#include "engine/tween/TweenAnimation.h"
#include "game/GameManager.h"
#include "profile/Preferences.h"
#include "profile/SavedKeys.h"
#include "services/AdsSDK.h"
#include "services/CrossPromoGoogleSheet.h"
#include "simulation/HelicopterFlight.h"
#include "simulation/HelicopterPropellersHandler.h"
#include "simulation/ShipHandler.h"
#include "ui/AdOverlay.h"

namespace parkhaven::content {

namespace {
using engine::ShapeKind;

constexpr glm::vec4 frame{0.10f, 0.18f, 0.30f, 0.97f};
constexpr glm::vec4 red{0.86f, 0.25f, 0.22f, 1.0f};
constexpr double heliFlightSeconds = 8.0;

// Where the helicopter leaves to.
constexpr glm::vec3 heliAway{-150.0f, 90.0f, -160.0f};

engine::Object* Child(Builder& b, const char* path) {
    return b.scene.FindPath(path);
}

void Resize(engine::Object* widget, glm::vec2 size) {
    if (auto* rect = widget ? widget->GetComponent<engine::RectTransform>() : nullptr) {
        rect->sizeDelta = size;
    }
}

void Move(engine::Object* widget, glm::vec2 position) {
    if (auto* rect = widget ? widget->GetComponent<engine::RectTransform>() : nullptr) {
        rect->anchoredPosition = position;
    }
}

engine::Button* ButtonAt(Builder& b, const char* path) {
    engine::Object* o = Child(b, path);
    return o ? o->GetComponent<engine::Button>() : nullptr;
}

engine::Button* CloseCross(Builder& b, engine::Object* panel) {
    engine::Button* close =
        b.Button("CloseButton", panel, Layout::At({1.0f, 1.0f}, {-25.0f, -25.0f}, {110.0f, 110.0f}), "", red);
    b.Picture("Icon", close->GetObject(), Layout::Fill(24.0f), "close");
    return close;
}

void BindVideo(engine::Button* button, AdsSDK& ads) {
    if (button) {
        Bind(*button, "AdsSDK.ShowRewardedVideoAd", [&ads] { ads.ShowRewardedVideoAd(); });
    }
}

// A cross-promotion slot: the slot object carries the behaviour; its picture button stays hidden
// until a picture has arrived.
void CrossPromoSlot(Builder& b, engine::Object* canvas, std::int32_t id) {
    engine::Object* slot = b.Widget(
        "CrossPromo" + std::to_string(id), canvas,
        Layout::At({0.0f, 0.5f}, {30.0f, 330.0f - 200.0f * static_cast<float>(id)}, {170.0f, 170.0f}));
    engine::Button* picture = b.Button("Picture", slot, Layout::Fill(), "", colors::white);
    engine::Image* image = picture->GetObject()->GetComponent<engine::Image>();
    b.Picture("Badge", picture->GetObject(), Layout::At({1.0f, 0.0f}, {0.0f, 0.0f}, {64.0f, 64.0f}), "");
    b.Label("Tag", picture->GetObject(), Layout::At({0.0f, 1.0f}, {4.0f, -4.0f}, {60.0f, 34.0f}), "Ad", 26.0f,
            colors::ink, engine::TextAlign::Left);
    picture->GetObject()->Child(0)->SetActive(false);
    picture->GetObject()->Child(1)->SetActive(false);
    auto* promo = slot->AddComponent<CrossPromoGoogleSheet>();
    promo->ID = id;
    promo->noOfColumns = 4;
    promo->Web_image = image;
    Bind(*picture, "CrossPromoGoogleSheet.OnClickButton", [promo] { promo->OnClickButton(); });
}
} // namespace

void BuildOfferVehicles(Builder& b, GameManager& gm) {
    // The park's helicopter (built with the traffic) lands where it stands now; its two flights
    // take it there from wherever the offer placed it, and away again.
    if (engine::Object* heli = gm.heli.Get()) {
        const glm::vec3 pad = heli->WorldPosition();
        for (const char* id : {"0", "1"}) {
            auto* flight = heli->AddComponent<engine::TweenAnimation>();
            flight->id = id;
            flight->duration = heliFlightSeconds;
        }
        auto* path = heli->AddComponent<HelicopterFlight>();
        path->landing = pad;
        path->away = heliAway;
        // The pad lies on the grass, just under the skids.
        b.Solid("Helipad", nullptr, ShapeKind::Cylinder, pad - glm::vec3(0.0f, 0.05f, 0.0f),
                {9.0f, 0.1f, 9.0f}, {0.35f, 0.37f, 0.40f, 1.0f});
    }
    // The offer puts the ship at (281.1, -34, 233.8) in its sea lane's space: the lane is laid so
    // that this point is where the ship's way begins.
    if (engine::Object* ship = gm.ship.Get()) {
        const glm::vec3 start = ship->WorldPosition();
        engine::Object* lane = b.Node("Sea Lane", nullptr, start - GameManager::shipStartLocal);
        ship->SetParent(lane);
        ship->transform.position = GameManager::shipStartLocal;
    }
}

void BuildOffers(Builder& b, GameManager& gm, engine::Engine& engine, engine::Object* canvas) {
    engine::Object* sdkObject = b.Node("AdsSDK");
    AdsSDK& ads = *sdkObject->AddComponent<AdsSDK>();
    const engine::ServiceSettings& services = engine.Services();
    ads.AdmobAndroidAppID = services.AdmobAndroidAppID;
    ads.AdmobAndroidBannerID = services.AdmobAndroidBannerID;
    ads.AdmobAndroidInterstitialID = services.AdmobAndroidInterstitialID;
    ads.AdmobAndroidRewardedVideoID = services.AdmobAndroidRewardedVideoID;
    ads.fbAndroidBannerID = services.fbAndroidBannerID;
    ads.fbAndroidInterstitalID = services.fbAndroidInterstitalID;
    ads.fbAndroidRewardedID = services.fbAndroidRewardedID;
    ads.placementId = services.placementId;

    // The level-up reward: the level button opens it, collect or double it.
    if (engine::Button* levelUp = ButtonAt(b, "Canvas/LevelPanel/LevelUpButton")) {
        Bind(*levelUp, "GameManager.OnClickUpdateLevel", [&gm] { gm.OnClickUpdateLevel(); });
    }
    engine::Object* levelPanel = gm.LevelUpdatePanel.Get();
    Resize(levelPanel, {900.0f, 760.0f});
    if (engine::Button* collect = ButtonAt(b, "Canvas/LevelUpPanel/ActionButton")) {
        Bind(*collect, "GameManager.OnClickNoOfLevelUpdate", [&gm] { gm.OnClickNoOfLevelUpdate(); });
    }
    BindVideo(ButtonAt(b, "Canvas/LevelUpPanel/DoubleButton"), ads);

    // The offers: a tap on the landed helicopter or its marker, the ship button, the panels.
    if (engine::Button* marker = ButtonAt(b, "Canvas/HeliButton")) {
        Bind(*marker, "GameManager.OnClickitem(104)", [&gm] { gm.OnClickitem(items::investorOffer); });
    }
    if (engine::Button* shipButton = ButtonAt(b, "Canvas/ShipButton")) {
        Bind(*shipButton, "GameManager.OnClickitem(105)", [&gm] { gm.OnClickitem(items::shipOffer); });
    }
    BindVideo(ButtonAt(b, "Canvas/InvestorPanel/ActionButton"), ads);
    engine::Button* closeInvestor = CloseCross(b, gm.rewardedPanel.Get());
    Bind(*closeInvestor, "GameManager.OnCloseRewardedPanel", [&gm] { gm.OnCloseRewardedPanel(); });
    BindVideo(ButtonAt(b, "Canvas/ShipPanel/ActionButton"), ads);
    engine::Button* closeShip = CloseCross(b, gm.shipRewardedPanel.Get());
    Bind(*closeShip, "GameManager.OnCloseShipRewardedPanel", [&gm] { gm.OnCloseShipRewardedPanel(); });

    // Settings: the gear opens it; the volumes, the links and the ads switch.
    engine::Button* gear =
        b.Button("SettingsButton", canvas, Layout::At({0.0f, 1.0f}, {40.0f, -195.0f}, {120.0f, 120.0f}), "");
    b.Picture("Icon", gear->GetObject(), Layout::Fill(18.0f), "gear");
    Bind(*gear, "GameManager.OnClickSettings", [&gm] { gm.OnClickSettings(); });
    engine::Object* settings = gm.settingsPanel.Get();
    Resize(settings, {900.0f, 1000.0f});
    Move(Child(b, "Canvas/SettingsPanel/Line"), {0.0f, 600.0f}); // out of the way: the panel has no line
    // The volumes above the links, the ads switch and the close button.
    Move(Child(b, "Canvas/SettingsPanel/Sound"), {60.0f, 210.0f});
    Move(Child(b, "Canvas/SettingsPanel/SoundIcon"), {-300.0f, 210.0f});
    Move(Child(b, "Canvas/SettingsPanel/Music"), {60.0f, 110.0f});
    Move(Child(b, "Canvas/SettingsPanel/MusicIcon"), {-300.0f, 110.0f});
    if (engine::Button* done = ButtonAt(b, "Canvas/SettingsPanel/ActionButton")) {
        Bind(*done, "GameManager.OnClickCloseSettings", [&gm] { gm.OnClickCloseSettings(); });
    }
    if (engine::Slider* slider = gm.sound.Get()) {
        slider->AddListener([&gm](float) { gm.OnChangeSoundValue(); });
    }
    if (engine::Slider* slider = gm.music.Get()) {
        slider->AddListener([&gm](float) { gm.OnChangeMusicValue(); });
    }
    engine::Button* rate = b.Button("RateUsButton", settings,
                                    Layout::At({0.5f, 0.0f}, {-220.0f, 310.0f}, {400.0f, 110.0f}), "Rate us");
    Bind(*rate, "GameManager.OnClickRateUs", [&gm] { gm.OnClickRateUs(); });
    engine::Button* more =
        b.Button("MoreGamesButton", settings, Layout::At({0.5f, 0.0f}, {220.0f, 310.0f}, {400.0f, 110.0f}),
                 "More games");
    Bind(*more, "GameManager.OnClickMoreGames", [&gm] { gm.OnClickMoreGames(); });
    engine::Button* adsSwitch = b.Button(
        "AdsSwitch", settings, Layout::At({0.5f, 0.0f}, {0.0f, 180.0f}, {840.0f, 110.0f}), "", frame, 38.0f);
    engine::Text* adsLabel = adsSwitch->GetObject()->GetComponentInChildren<engine::Text>();
    if (!adsLabel) {
        adsLabel = b.Label("Label", adsSwitch->GetObject(), Layout::Fill(), "", 38.0f);
    }
    auto showAdsLabel = [adsLabel] {
        adsLabel->text =
            Preferences::Instance().ShowAds() == 0 ? "Banners and breaks: on" : "Banners and breaks: off";
    };
    Bind(*adsSwitch, "GameManager.OnClickAdsSwitch", [&gm, &ads, showAdsLabel] {
        gm.OnClickAdsSwitch();
        if (Preferences::Instance().ShowAds() == 0) {
            ads.ShowBanner();
        } else {
            ads.RemoveBanners();
        }
        showAdsLabel();
    });
    Bind(*gear, "(the ads switch's label)", showAdsLabel);

    // The close-up camera: from an enclosure's panel, and back; it circles the enclosure. Home flies
    // the park's camera, which the close-up hides, and "Back to the park" takes its place.
    if (engine::Object* rotating = gm.RCam.Get()) {
        auto* circling = rotating->AddComponent<RotatingCamera>();
        if (engine::Object* home = b.scene.FindPath("Canvas/HomeButton")) {
            circling->parkControls.emplace_back(home);
        }
    }
    if (engine::Object* camButton = gm.camBtn.Get()) {
        Bind(*camButton->GetComponent<engine::Button>(), "GameManager.OnClickRotatingCamera",
             [&gm] { gm.OnClickRotatingCamera(); });
    }
    if (engine::Object* back = gm.closeCam.Get()) {
        Bind(*back->GetComponent<engine::Button>(), "GameManager.OnClickCloseRotatingCamera",
             [&gm] { gm.OnClickCloseRotatingCamera(); });
    }

    for (std::int32_t id = 1; id <= 3; ++id) {
        CrossPromoSlot(b, canvas, id);
    }
    // Row 0 may be picked: no slot has picked yet.
    gm.Icon1 = gm.Icon2 = gm.Icon3 = -1;

    // Drawn over the panel that asked for a video, which it dims (and keeps from taps): a card of
    // its own colour, so that the two never read as one.
    engine::Object* noVideo =
        b.Panel("NoVideoPanel", canvas, Layout::Fill(), {0.0f, 0.0f, 0.0f, 0.55f}, 0.0f)->GetObject();
    noVideo->SetTag(GameManager::panelTag);
    b.Panel("Card", noVideo, Layout::At({0.5f, 0.5f}, {0.0f, 0.0f}, {860.0f, 460.0f}),
            {0.97f, 0.96f, 0.92f, 1.0f}, 40.0f);
    b.Label("Title", noVideo, Layout::At({0.5f, 0.5f}, {0.0f, 140.0f}, {760.0f, 80.0f}), "No video right now",
            50.0f, colors::ink)
        ->bold = true;
    b.Label("Line", noVideo, Layout::At({0.5f, 0.5f}, {0.0f, 30.0f}, {760.0f, 90.0f}),
            "Please try again in a moment.", 40.0f, colors::ink);
    engine::Button* ok =
        b.Button("OkButton", noVideo, Layout::At({0.5f, 0.5f}, {0.0f, -130.0f}, {320.0f, 110.0f}), "OK");
    Bind(*ok, "(closes the notice)", [noVideo] { noVideo->SetActive(false); });
    noVideo->SetActive(false);
    ads.noVideoPanel = noVideo;

    // The stand-in networks' ads, over everything else.
    engine::Object* adCanvas = b.Canvas("AdCanvas");
    adCanvas->GetComponent<engine::Canvas>()->sortingOrder = 10;
    auto* overlay = adCanvas->AddComponent<AdOverlay>();
    overlay->parkCanvas = canvas->GetComponent<engine::Canvas>();
    engine::Object* full =
        b.Panel("FullScreenAd", adCanvas, Layout::Fill(), {0.04f, 0.05f, 0.08f, 0.96f}, 0.0f)->GetObject();
    overlay->fullScreen = full;
    // A tap anywhere on the ad but its close button is a click on the ad.
    Bind(*full->AddComponent<engine::Button>(), "AdOverlay.OnClickAd", [overlay] { overlay->OnClickAd(); });
    b.Label("StandIn", full, Layout::At({0.5f, 1.0f}, {0.0f, -260.0f}, {1000.0f, 70.0f}),
            "STAND-IN AD: no real network serves this build", 40.0f, colors::gold)
        ->bold = true;
    overlay->title =
        b.Label("Title", full, Layout::At({0.5f, 0.5f}, {0.0f, 80.0f}, {1000.0f, 220.0f}), "", 64.0f);
    overlay->countdown =
        b.Label("Countdown", full, Layout::At({0.5f, 0.5f}, {0.0f, -120.0f}, {800.0f, 90.0f}), "", 54.0f,
                colors::gold);
    engine::Button* closeAd =
        b.Button("CloseButton", full, Layout::At({1.0f, 1.0f}, {-40.0f, -300.0f}, {130.0f, 130.0f}), "", red);
    b.Picture("Icon", closeAd->GetObject(), Layout::Fill(30.0f), "close");
    Bind(*closeAd, "AdOverlay.OnClickClose", [overlay] { overlay->OnClickClose(); });
    full->SetActive(false);
    engine::Object* strip =
        b.Panel("Banner", adCanvas,
                Layout{{0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.0f}, {0.0f, 150.0f}},
                {0.95f, 0.95f, 0.92f, 1.0f}, 0.0f)
            ->GetObject();
    overlay->banner = strip;
    Bind(*strip->AddComponent<engine::Button>(), "AdOverlay.OnClickBanner",
         [overlay] { overlay->OnClickBanner(); });
    overlay->bannerText = b.Label("Text", strip, Layout::Fill(10.0f), "", 40.0f, colors::ink);
    strip->SetActive(false);
    full->SetAsLastSibling(); // a full-screen ad covers the banner too, as on a phone
}

} // namespace parkhaven::content
