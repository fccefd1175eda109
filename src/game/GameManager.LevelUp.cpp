// The level-up reward: the panel behind the level-up button, the plain collect, the doubled reward
// a rewarded video pays, and the connectivity check that the offers run first.
#include "game/GameManager.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/ServiceSettings.h"
#include "engine/services/Analytics.h"
#include "numbers/NumberFormatter.h"
#include "profile/Preferences.h"
#include "profile/SavedKeys.h"
#include "rewards/OfferProbe.h"
#include "rewards/Rewards.h"
#include "services/AdsSDK.h"
#include "ui/PanelWidgets.h"

namespace parkhaven {

namespace {
// The whole level bar: the grandparent of its fill image.
engine::Object* LevelBar(const engine::Ref<engine::Image>& fill) {
    engine::Image* image = fill.Get();
    engine::Object* parent = image ? image->GetObject()->Parent() : nullptr;
    return parent ? parent->Parent() : nullptr;
}
} // namespace

std::string GameManager::LevelReward(bool doubled) const {
    return Rewards::LevelReward(Preferences::Instance().Level(), doubled);
}

std::string GameManager::GetHtmlFromUri(const std::string& resource) {
    engine::Engine& engine = GetEngine();
    return OfferProbe(*this, engine.GetHttp()).Page(resource, engine.Time().FrameCount());
}

GameManager::Connection GameManager::CheckConnection() {
    engine::Engine& engine = GetEngine();
    const engine::ServiceSettings& services = engine.Services();
    return OfferProbe(*this, engine.GetHttp())
        .Check(services.probeAddress, services.probeMarker, engine.Time().FrameCount());
}

void GameManager::OnClickUpdateLevel() {
    rewardedVideoID = 1;
    panel::SetText(LevelUpdateRewardText, LevelReward(false));
    engine::Object* twice = LevelUpdateDouble.Get();
    auto* button = twice ? twice->GetComponent<engine::Button>() : nullptr;
    switch (CheckConnection()) {
    case Connection::Offline:
        if (button) {
            button->interactable = false;
        }
        break;
    case Connection::Online:
        if (button) {
            button->interactable = true;
        }
        break;
    case Connection::NoMarker:
        break; // left as it was
    }
    panel::SetActive(LevelUpdatePanel, true);
}

namespace {
// What both rewards share: the panel goes, the bar comes back, the balance grows, the tick restarts.
void TakeLevelReward(GameManager& gm, const std::string& reward, const char* event) {
    panel::SetActive(gm.UpdateLevelBtn, false);
    panel::SetActive(gm.LevelUpdatePanel, false);
    if (engine::Object* bar = LevelBar(gm.levelFillImage)) {
        bar->SetActive(true);
    }
    gm.AddRewardAmount(reward);
    SavedProgress::Current().SetPendingLevelReward(0);
    const Preferences profile = Preferences::Instance();
    gm.StartLevelTimer();
    engine::Engine& engine = gm.GetEngine();
    engine.GetAnalytics().LogEvent(
        event, {{"fb_description", "User Level Updated to " + std::to_string(profile.Level())}},
        engine.Time().Time());
}
} // namespace

void GameManager::OnClickNoOfLevelUpdate() {
    TakeLevelReward(*this, LevelReward(false), "level_achieved");
    // Play goes on at the next level: a break for an interstitial, every third time (the doubled
    // reward has had its video).
    if (AdsSDK* ads = AdsSDK::instance) {
        ads->TakeBreak(true);
    }
}

void GameManager::OnRewardedForDouble() {
    rewardedVideoID = 0;
    // A video that ends once the offer is gone (collected plain, or never opened) pays nothing:
    // the reward of a level is paid once.
    const engine::Object* offer = LevelUpdatePanel.Get();
    if (!offer || !offer->ActiveSelf()) {
        engine::Log::Warning("A rewarded video ended with no level-up reward on offer: nothing is paid");
        return;
    }
    TakeLevelReward(*this, LevelReward(true), "level_achieved_with_double_reward");
    ++bonusesPaid;
}

void GameManager::RestorePendingLevelReward() {
    const std::int32_t pending = SavedProgress::Current().PendingLevelReward();
    if (pending == 0) {
        return;
    }
    engine::Log::Info("The reward of level " + std::to_string(pending) +
                      " was not taken yet: it is offered again");
    CancelInvoke(levelTimer);
    panel::SetActive(UpdateLevelBtn, true);
    if (engine::Object* bar = LevelBar(levelFillImage)) {
        bar->SetActive(false);
    }
}

} // namespace parkhaven
