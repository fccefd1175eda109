// The settings panel, the shell links and the close-up camera on the real "GamePlay" scene.
#include "engine/audio/AudioSource.h"
#include "engine/device/Device.h"
#include "engine/render/CameraMath.h"
#include "engine/render/Shape.h"
#include "profile/Preferences.h"
#include "support/PlayFixture.h"

#include <gtest/gtest.h>

namespace parkhaven {
namespace {

using testing::PlayFixture;

TEST(SettingsTest, VolumesAreStoredAppliedAndShownAgain) {
    PlayFixture play;
    play.Start();
    play.gm->OnClickSettings();
    EXPECT_TRUE(GameManager::isPanelOpen);
    play.gm->sound->SetValue(0.0f);
    play.gm->music->SetValue(0.4f);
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
    EXPECT_EQ(engine::CameraMath::Main(*play.engine->ActiveScene())->GetObject(), play.gm->RCam.Get());
    EXPECT_NEAR(glm::distance(play.gm->RCam->WorldPosition(), spot), std::sqrt(16.0f * 16.0f + 9.0f * 9.0f),
                0.01f);
    play.gm->OnClickCloseRotatingCamera();
    EXPECT_EQ(engine::CameraMath::Main(*play.engine->ActiveScene())->GetObject()->Name(), "Main Camera");
    EXPECT_FALSE(play.gm->RCam->ActiveSelf());
    EXPECT_FALSE(play.gm->closeCam->ActiveSelf());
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
