// The level-up reward: the panel behind the level-up button, the plain collect, the doubled reward
// a rewarded video pays, and the connectivity check that the offers run first.
#include "game/GameManager.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/ServiceSettings.h"
#include "engine/net/HttpClient.h"
#include "engine/net/PageStart.h"
#include "engine/services/Analytics.h"
#include "numbers/NumberFormatter.h"
#include "profile/Preferences.h"
#include "profile/SavedKeys.h"
#include "services/AdsSDK.h"
#include "upgrades/PanelWidgets.h"

namespace parkhaven {

namespace {
constexpr const char* rewardPerLevel = "300";

// The whole level bar: the grandparent of its fill image.
engine::Object* LevelBar(const engine::Ref<engine::Image>& fill) {
    engine::Image* image = fill.Get();
    engine::Object* parent = image ? image->GetObject()->Parent() : nullptr;
    return parent ? parent->Parent() : nullptr;
}
} // namespace

std::string GameManager::LevelReward(bool doubled) const {
    const NumberFormatter& n = NumberFormatter::Instance();
    const std::string plain = n.findmultiply(rewardPerLevel, std::to_string(Preferences::Instance().Level()));
    return doubled ? n.findmultiply(plain, "2") : plain;
}

std::string GameManager::GetHtmlFromUri(const std::string& resource) {
    engine::Engine& engine = GetEngine();
    engine::HttpClient& http = engine.GetHttp();
    const std::uint64_t frame = engine.Time().FrameCount();
    if (probeAnswer.valid && probeAnswer.frame == frame && probeAnswer.offline == http.Offline() &&
        probeAnswer.address == resource) {
        ++probeShared;
        return probeAnswer.page;
    }
    ++probeRequests;
    probeAnswer = {true, frame, http.Offline(), resource, engine::PageStart(http, resource, 80)};
    return probeAnswer.page;
}

GameManager::Connection GameManager::CheckConnection() {
    const engine::ServiceSettings& services = GetEngine().Services();
    const std::string page = GetHtmlFromUri(services.probeAddress);
    if (page.empty()) {
        return Connection::Offline;
    }
    return page.find(services.probeMarker) != std::string::npos ? Connection::Online : Connection::NoMarker;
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
