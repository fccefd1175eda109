// The settings panel, the shell links and the close-up camera on the real "GamePlay" scene.
#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/render/CameraMath.h"
#include "engine/render/Shape.h"
#include "profile/Preferences.h"
#include "support/PlayFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace parkhaven {
namespace {

using testing::PlayFixture;

// Calls the settings, link, camera and ads handlers of a started scene and checks what they leave
// behind: stored values, audio volumes, the device's lists of opened and refused addresses, the
// active camera. The fixture's store outlives a second Start, which is how the volumes are shown
// to be read back. The link addresses are given to the services before Start, while the unusable
// replacements are written to the controller's own fields afterwards.
TEST(SettingsTest, VolumesAreStoredAppliedAndShownAgain) {
    PlayFixture play;
    play.Start();
    play.gm->OnClickSettings();
    EXPECT_TRUE(GameManager::isPanelOpen);
    play.gm->sound->SetValue(0.0f);
    play.gm->music->SetValue(0.4f);
    // The default of -1 tells a stored 0 from a key never written.
    EXPECT_EQ(play.own.GetFloat("_sound", -1.0f), 0.0f);
    EXPECT_FLOAT_EQ(play.own.GetFloat("_music", -1.0f), 0.4f);
    for (const auto& group : play.gm->animals) {
        if (auto* source = group->GetComponent<engine::AudioSource>()) {
            EXPECT_EQ(source->volume, 0.0f) << group->Name();
        }
    }
    EXPECT_FLOAT_EQ(play.gm->musicSource->volume, 0.4f) << "the music keeps its own volume";
    play.gm->OnClickCloseSettings();
    EXPECT_FALSE(GameManager::isPanelOpen);
    EXPECT_FALSE(play.gm->settingsPanel->ActiveSelf());

    play.Start();
    // Moves the slider off the saved 0 without storing the 1, so the 0 seen after opening must
    // have been read back from the store.
    play.gm->sound->SetValueWithoutNotify(1.0f);
    play.gm->OnClickSettings();
    EXPECT_EQ(play.gm->sound->Value(), 0.0f);
    EXPECT_FLOAT_EQ(play.gm->music->Value(), 0.4f);
}

TEST(SettingsTest, RateUsAndMoreGamesOpenCheckedAddresses) {
    PlayFixture play;
    play.services.storePageAddress = "https://store.example/apps/details?id=";
    play.services.moreGamesAddress = "https://store.example/dev?id=parkhaven";
    play.Start();
    play.gm->OnClickRateUs();
    play.gm->OnClickMoreGames();
    play.gm->rateusAndroid = "not a package; rm -rf";
    play.gm->OnClickRateUs();
    play.gm->moregameAndroid = "javascript:alert(1)";
    play.gm->OnClickMoreGames();
    const engine::Device& device = play.engine->GetDevice();
    EXPECT_EQ(device.OpenedAddresses(),
              (std::vector<std::string>{"https://store.example/apps/details?id=com.parkhaven.game",
                                        "https://store.example/dev?id=parkhaven"}));
    // The malformed package name shows up in neither list, so it was dropped before the device was
    // asked; the script address got as far as the device, which refused it.
    EXPECT_EQ(device.RefusedAddresses(), std::vector<std::string>{"javascript:alert(1)"});
}

TEST(SettingsTest, TheCloseUpCameraSitsAtTheEnclosureWhosePanelIsOpen) {
    PlayFixture play;
    play.Start();
    play.gm->OnClickitem(3);
    play.gm->OnClickRotatingCamera();
    EXPECT_EQ(play.gm->RCam->WorldPosition(), play.gm->animals[2]->Child(0)->WorldPosition());
    EXPECT_TRUE(play.gm->RCam->ActiveSelf());
    EXPECT_TRUE(play.gm->closeCam->ActiveSelf());
    EXPECT_FALSE(play.gm->upgradePanel->ActiveSelf());
    EXPECT_FALSE(GameManager::isPanelOpen);
    EXPECT_FALSE(play.gm->isAnimalsPanelOpen);
    // It is the camera the park is seen through while it circles the enclosure.
    const glm::vec3 spot = play.gm->RCam->WorldPosition();
    play.Run(1.0);
    EXPECT_EQ(engine::CameraMath::Main(play.Scene())->GetObject(), play.gm->RCam.Get());
    EXPECT_NEAR(glm::distance(play.gm->RCam->WorldPosition(), spot), std::sqrt(16.0f * 16.0f + 9.0f * 9.0f),
                0.01f);
    play.gm->OnClickCloseRotatingCamera();
    EXPECT_EQ(engine::CameraMath::Main(play.Scene())->GetObject()->Name(), "Main Camera");
    EXPECT_FALSE(play.gm->RCam->ActiveSelf());
    EXPECT_FALSE(play.gm->closeCam->ActiveSelf());

    // The first animal of an open enclosure walks off from where it stood: the camera keeps it in
    // the middle of the view.
    play.gm->OnClickitem(1);
    play.gm->OnClickRotatingCamera();
    const engine::Object* animal = play.gm->animals[0]->Child(0);
    const glm::vec3 stood = animal->WorldPosition();
    ASSERT_TRUE(play.RunUntil([&] { return glm::distance(animal->WorldPosition(), stood) > 3.0f; }, 120.0))
        << "it walks";
    const glm::vec3 toAnimal = glm::normalize(animal->WorldPosition() - play.gm->RCam->WorldPosition());
    EXPECT_GT(glm::dot(engine::CameraMath::Forward(*play.gm->RCam.Get()), toAnimal), 0.999f);
}

// Home flies the park's camera, which the close-up hides: in the close-up it is hidden (it lay
// under "Back to the park", its shadow showing), and it is back with the park, whichever way the
// player leaves the close-up.
TEST(SettingsTest, HomeIsHiddenInTheCloseUpAndBackWithThePark) {
    const struct Case {
        const char* how;
        void (*leave)(GameManager&);
    } cases[] = {
        {"Back to the park", [](GameManager& gm) { gm.OnClickCloseRotatingCamera(); }},
        {"the back key", [](GameManager& gm) { EXPECT_TRUE(gm.OnBackKey()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        PlayFixture play;
        play.Start();
        const engine::Object* home = play.Path("Canvas/HomeButton");
        ASSERT_TRUE(home->ActiveInHierarchy());
        play.gm->OnClickitem(1);
        play.gm->OnClickRotatingCamera();
        play.Run(0.1);
        EXPECT_FALSE(home->ActiveInHierarchy());
        EXPECT_TRUE(play.gm->closeCam->ActiveInHierarchy());
        c.leave(*play.gm);
        play.Run(0.1);
        EXPECT_TRUE(home->ActiveInHierarchy());
        EXPECT_FALSE(play.gm->closeCam->ActiveInHierarchy());
    }
}

// A drag or a pinch while the close-up shows moves nothing the player cannot see: back in the park,
// the park's camera is where it was left, at its zoom. The same fingers in the park do move it.
TEST(SettingsTest, DragsAndPinchesInTheCloseUpLeaveTheParksCameraAlone) {
    using engine::TouchPhase;
    const std::vector<std::vector<engine::Touch>> fingers = {
        {{0, {270, 300}, {-30, 40}, TouchPhase::Moved}},
        {{0, {170, 480}, {-20, 0}, TouchPhase::Moved}, {1, {370, 480}, {20, 0}, TouchPhase::Moved}},
    };
    for (const bool closeUp : {true, false}) {
        SCOPED_TRACE(closeUp ? "in the close-up" : "in the park");
        PlayFixture play;
        play.Start();
        engine::Object& park = *engine::CameraMath::Main(play.Scene())->GetObject();
        const glm::vec3 at = park.WorldPosition();
        const float fieldOfView = park.GetComponent<engine::Camera>()->fieldOfView;
        if (closeUp) {
            play.gm->OnClickitem(1);
            play.gm->OnClickRotatingCamera();
            play.Run(0.1);
        }
        for (const std::vector<engine::Touch>& frame : fingers) {
            play.GetInput().SetTouches(frame);
            play.Step();
        }
        play.GetInput().SetTouches({});
        play.gm->OnClickCloseRotatingCamera();
        play.Run(0.1);
        EXPECT_EQ(park.WorldPosition() == at, closeUp);
        EXPECT_EQ(park.GetComponent<engine::Camera>()->fieldOfView == fieldOfView, closeUp);
    }
}

TEST(SettingsTest, TheAdsSwitchTogglesTheProfilesShowAds) {
    PlayFixture play;
    play.Start();
    play.gm->OnClickAdsSwitch();
    EXPECT_EQ(Preferences(play.own).ShowAds(), 1);
    play.gm->OnClickAdsSwitch();
    EXPECT_EQ(Preferences(play.own).ShowAds(), 0);
}

} // namespace
} // namespace parkhaven
