// The settings panel (two volumes and the ads switch), the rating and more-games links, and the
// close-up camera that circles an enclosure.
#include "game/GameManager.h"
#include "camera/RotatingCamera.h"
#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/device/ServiceSettings.h"
#include "profile/Preferences.h"
#include "ui/PanelWidgets.h"

namespace parkhaven {

void GameManager::OnClickSettings() {
    isPanelOpen = true;
    panel::SetActive(settingsPanel, true);
    const Preferences profile = Preferences::Instance();
    // Without telling the sliders' listeners: they would only store the same volumes again.
    if (engine::Slider* slider = music.Get()) {
        slider->SetValueWithoutNotify(profile.Music());
    }
    if (engine::Slider* slider = sound.Get()) {
        slider->SetValueWithoutNotify(profile.Sound());
    }
}

void GameManager::OnClickCloseSettings() {
    isPanelOpen = false;
    panel::SetActive(settingsPanel, false);
}

// The volume is stored before ApplyVolumes runs, because ApplyVolumes reads the preferences and
// not the slider. In the other order the sources would get the previous volume.
void GameManager::OnChangeSoundValue() {
    engine::Slider* slider = sound.Get();
    if (!slider) {
        return;
    }
    Preferences::Instance().SetSound(slider->Value());
    ApplyVolumes();
}

void GameManager::OnChangeMusicValue() {
    engine::Slider* slider = music.Get();
    if (!slider) {
        return;
    }
    Preferences::Instance().SetMusic(slider->Value());
    ApplyVolumes();
}

// Sets both volumes from the preferences, whichever of them changed. Sources that are missing are
// skipped.
void GameManager::ApplyVolumes() {
    const Preferences profile = Preferences::Instance();
    if (engine::AudioSource* source = musicSource.Get()) {
        source->volume = profile.Music();
    }
    // The sound volume goes to the audio source on each animal group's own object; a group without
    // one keeps silent company with the rest and is passed over.
    for (const auto& group : animals) {
        if (engine::Object* o = group.Get()) {
            if (auto* source = o->GetComponent<engine::AudioSource>()) {
                source->volume = profile.Sound();
            }
        }
    }
}

// The manager's own id wins over the one in the service settings, which serves only when the
// manager's is empty. An address that cannot be built ends in a warning and opens nothing.
void GameManager::OnClickRateUs() {
    engine::Engine& engine = GetEngine();
    const std::string& id = rateusAndroid.empty() ? engine.Services().rateUsId : rateusAndroid;
    const std::string address = engine::Device::StorePageAddress(engine.Services().storePageAddress, id);
    if (address.empty()) {
        engine::Log::Warning("The store page for rating cannot be built from '" + id + "': nothing opens");
        return;
    }
    engine.GetDevice().OpenAddress(address);
}

void GameManager::OnClickMoreGames() {
    engine::Engine& engine = GetEngine();
    engine.GetDevice().OpenAddress(moregameAndroid.empty() ? engine.Services().moreGamesAddress
                                                           : moregameAndroid);
}

// Needs currentItemSelected to still name the enclosure whose panel is open. Items count from 1
// and the animals list from 0, so item 1 uses animals[0]. Item 0 gives -1, which is rejected
// before the cast to an unsigned index could turn it into a huge number.
void GameManager::OnClickRotatingCamera() {
    const std::int32_t entry = currentItemSelected - 1;
    engine::Object* group =
        entry >= 0 && static_cast<std::size_t>(entry) < animals.size() ? animals[entry].Get() : nullptr;
    engine::Object* spot = group ? group->Child(0) : nullptr;
    if (!spot) {
        engine::Log::Warning("No enclosure for the close-up camera at item " +
                             std::to_string(currentItemSelected));
        return;
    }
    // The camera is placed and given its target while the panel is still up, before it is switched
    // on below, so that it does not start from the last enclosure's place.
    if (engine::Object* cam = RCam.Get()) {
        cam->SetWorldPosition(spot->WorldPosition());
        // The first animal walks about: the camera keeps to it rather than to where it stood.
        if (auto* circling = cam->GetComponent<RotatingCamera>()) {
            circling->target = spot;
        }
    }
    panel::SetActive(upgradePanel, false);
    isPanelOpen = false;
    // Cleared before OnCloseUpgradePanel, which reads this flag to decide whether to point the
    // player to the office. Leaving for the close-up camera therefore never brings up that arrow.
    isAnimalsPanelOpen = false;
    panel::SetActive(RCam, true);
    panel::SetActive(closeCam, true);
    OnCloseUpgradePanel();
}

void GameManager::OnClickCloseRotatingCamera() {
    panel::SetActive(RCam, false);
    panel::SetActive(closeCam, false);
}

// The setting is a number: 0 becomes 1, and any other value becomes 0.
void GameManager::OnClickAdsSwitch() {
    Preferences profile = Preferences::Instance();
    profile.SetShowAds(profile.ShowAds() == 0 ? 1 : 0);
}

} // namespace parkhaven
