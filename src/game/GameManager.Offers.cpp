// The handlers of the two bonus offers that visit a running park (their amounts are
// rewards/Rewards'): the helicopter that lands with an investor's coins, and the ship that brings
// a group of visitors. Both come only when the probe finds the network, and a rewarded video pays
// each of them once.
#include "game/GameManager.h"
#include "game/GameSystems.h"

#include "engine/Engine.h"
#include "engine/ads/AdNetworks.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/device/ServiceSettings.h"
#include "engine/paths/PathFollower.h"
#include "engine/time/Clock.h"
#include "engine/tween/TweenAnimation.h"
#include "numbers/NumberFormatter.h"
#include "profile/Preferences.h"
#include "profile/SavedKeys.h"
#include "simulation/HelicopterPropellersHandler.h"
#include "simulation/ShipHandler.h"
#include "ui/PanelWidgets.h"
#include "ui/Tutorials.h"

namespace parkhaven {

namespace {
constexpr glm::vec3 heliStart{-262.5f, 128.0f, 122.4f}; // world position
constexpr const char* heliTimer = "SendRewardedVideoHeli";
constexpr const char* shipTimer = "ShowRewardedVideoShip";

// A missing object counts as hidden, so the payment checks below refuse when their panel does not
// exist.
bool ActiveSelf(const engine::Ref<engine::Object>& ref) {
    const engine::Object* o = ref.Get();
    return o && o->ActiveSelf();
}
} // namespace

const char* GameManager::HeliPhaseName(HeliPhase phase) {
    return parkhaven::HeliPhaseName(phase);
}

// Also the retry path: an offline probe comes back here with heliRetrySeconds, so attempts go on
// until a page is received.
void GameManager::SendHeliAfter(float time) {
    Invoke(heliTimer, time, [this] { SendRewardedVideoHeli(); });
}

void GameManager::ShowShipAfter(float time) {
    Invoke(shipTimer, time, [this] { ShowRewardedVideoShip(); });
}

// Probes the network first. Offline tries again later, a page without the marker sets no new
// timer, and only a page with it brings the helicopter in.
void GameManager::SendRewardedVideoHeli() {
    switch (CheckConnection()) {
    case Connection::Offline:
        heliPhase = HeliPhase::Waiting;
        SendHeliAfter(heliRetrySeconds);
        return;
    case Connection::NoMarker:
        heliPhase = HeliPhase::Away;
        engine::Log::Info(
            "The probe page does not carry its marker: no helicopter comes while the park runs");
        return;
    case Connection::Online:
        break;
    }
    if (engine::Object* h = heli.Get()) {
        // Placed before it is activated, so it does not show up where the last visit left it.
        h->SetWorldPosition(heliStart);
        h->SetActive(true);
    }
    Invoke("StartHeli", 0.0, [this] { StartHeli(); });
}

void GameManager::StartHeli() {
    if (engine::Object* h = heli.Get()) {
        engine::TweenAnimation::RestartOn(*h, "0", Time().Time());
        heliPhase = HeliPhase::FlyingIn;
    }
}

// Has to be called repeatedly to notice the end of the flight, since nothing here waits for it. It
// changes the phase only and schedules no new visit.
void GameManager::FollowHeliDeparture() {
    // Its flight off puts the helicopter away at the end.
    if (heliPhase == HeliPhase::Leaving && !ActiveSelf(heli)) {
        heliPhase = HeliPhase::Waiting;
    }
}

void GameManager::ShowHeliRewardedAdBtn() {
    // Done before the early return, so the landing is recorded even if the button shows already.
    if (heliPhase == HeliPhase::FlyingIn) {
        heliPhase = HeliPhase::Landed;
    }
    // Keeps a repeated call from asking for the tutorial again while the button is up.
    if (ActiveSelf(heliBtn)) {
        return;
    }
    panel::SetActive(heliBtn, true);
    ShowTutorialOnce(TutorialFlag::HelicopterMarker, 4);
}

void GameManager::HideHeliRewardedAdBtn() {
    if (!ActiveSelf(heliBtn)) {
        return;
    }
    panel::SetActive(heliBtn, false);
    // The helicopter's tutorial asks for a tap on it: its dialog goes with the helicopter (one
    // waiting behind another tutorial is let go, its button being gone).
    if (Tutorials* t = tutorials.Get()) {
        t->FollowedLastLine(4);
    }
}

void GameManager::OpenInvestorOffer() {
    panel::SetActive(camBtn, false);
    currentItemSelected = items::investorOffer;
    isPanelOpen = true;
    panel::SetActive(rewardedPanel, true);
    rewardedVideoID = 2;
    if (heliPhase == HeliPhase::Landed) {
        heliPhase = HeliPhase::OfferOpen;
    }

    const std::int32_t open = OpenIslands();
    const std::string v =
        Sys().rewards.InvestorOffer(Preferences::Instance().Score(), open, investorRewardedCoins);
    investorRewardedCoins = v;
    panel::SetText(rewardedCoinsText, NumberFormatter::Instance().shortNotation(v, false));
}

void GameManager::OnRewardedForInvestor() {
    // Cleared before the check, so the id is reset even when nothing is paid.
    rewardedVideoID = 0;
    // Paid once per offer: a video that ends once the panel is gone pays nothing.
    if (!ActiveSelf(rewardedPanel)) {
        engine::Log::Warning("A rewarded video ended with no investor offer open: nothing is paid");
        return;
    }
    // The payment comes before the close, and the close hides the panel; a second call then stops
    // at the check above, which is what makes the offer pay once. The tally files these coins
    // under rewards.
    AddRewardAmount(investorRewardedCoins, IncomeSource::Investors);
    ++bonusesPaid;
    OnCloseRewardedPanel();
}

void GameManager::OnCloseRewardedPanel() {
    isPanelOpen = false;
    panel::SetActive(rewardedPanel, false);
    engine::Object* h = heli.Get();
    if (!h) {
        return;
    }
    for (std::size_t i = 0; i < 2; ++i) {
        if (engine::Object* child = h->Child(i)) {
            if (auto* propeller = child->GetComponent<HelicopterPropellersHandler>()) {
                propeller->start = true;
            }
        }
    }
    engine::TweenAnimation::RestartOn(*h, "1", Time().Time());
    if (h->ActiveSelf()) {
        heliPhase = HeliPhase::Leaving;
    }
}

void GameManager::ShowRewardedVideoShip() {
    switch (CheckConnection()) {
    case Connection::Offline:
        ShowShipAfter(shipRetrySeconds);
        return;
    case Connection::NoMarker:
        engine::Log::Info("The probe page does not carry its marker: no ship is offered while the park runs");
        return;
    case Connection::Online:
        break;
    }
    // An offer waiting for its video, or a video playing, keeps the bonus it named; the ship's
    // offer names its own when its panel opens.
    if (!RewardOnOffer()) {
        rewardedVideoID = 0;
    }
    panel::SetActive(shipBtn, true);
    ShowTutorialOnce(TutorialFlag::ShipButton, 5);
}

bool GameManager::RewardOnOffer() {
    for (const ObjectRef* offer :
         {&LevelUpdatePanel, &rewardedPanel, &shipRewardedPanel, &welcomeBackPanel}) {
        if (ActiveSelf(*offer)) {
            return true;
        }
    }
    const engine::Ad* shown = GetEngine().GetAds().Shown();
    return shown && (shown->Format() == engine::AdFormat::RewardedVideo ||
                     (shown->Network() == engine::AdNetworkId::Video &&
                      shown->Unit() == GetEngine().Services().placementId));
}

void GameManager::OpenShipOffer() {
    panel::SetActive(camBtn, false);
    currentItemSelected = items::shipOffer;
    isPanelOpen = true;
    panel::SetActive(shipRewardedPanel, true);
    rewardedVideoID = 3;
    ShipHandler::noOfVisitors = Rewards::ShipVisitors(GetRandom());
    panel::SetText(shipRewardedPeoplesText, std::to_string(ShipHandler::noOfVisitors));
}

void GameManager::OnRewardedForShip() {
    // `rewardedVideoID` keeps 3; the open panel is what says the offer is still to be paid.
    if (!ActiveSelf(shipRewardedPanel)) {
        engine::Log::Warning("A rewarded video ended with no ship offer open: nothing is paid");
        return;
    }
    if (engine::Object* s = ship.Get()) {
        s->transform.position = shipStartLocal;
        s->SetActive(true);
        if (auto* follower = s->GetComponent<engine::PathFollower>()) {
            follower->StartFollowing();
        }
    }
    panel::SetActive(shipBtn, false);
    // The ship's tutorial asked for this: its dialog goes with the button (one waiting behind
    // another tutorial is let go, its button being gone).
    if (Tutorials* t = tutorials.Get()) {
        t->FollowedLastLine(5);
    }
    ++bonusesPaid;
    OnCloseShipRewardedPanel();
}

void GameManager::OnCloseShipRewardedPanel() {
    isPanelOpen = false;
    panel::SetActive(shipRewardedPanel, false);
}

} // namespace parkhaven
