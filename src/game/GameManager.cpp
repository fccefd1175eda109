/*
 * Brings the game screen up from the saved state and then reacts to timers, buttons and the back
 * key. Start reads the store, fills the labels, starts the level timer and, unless the opening
 * tutorial is due, the traffic. Balance changes go through UpdateCoins, which also reprices the
 * open panel, and the level tick runs until a level-up stops it. The panel flags are shared state:
 * the refresh methods, the tutorial check and the back key depend on them matching the screen.
 * OnDestroy undoes the registrations made in Start.
 */
#include "game/GameManager.h"

#include "engine/Engine.h"
#include "engine/ads/AdNetworks.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/render/Shape.h"
#include "engine/scene/Scene.h"
#include "engine/services/Analytics.h"
#include "engine/store/KeyValueStore.h"
#include "engine/time/Sequence.h"
#include "engine/tween/TweenAnimation.h"
#include "numbers/NumberFormatter.h"
#include "profile/Preferences.h"
#include "profile/SavedKeys.h"
#include "simulation/CarMoveToParkingPoint.h"
#include "simulation/CarSpawner.h"
#include "simulation/CharacterSpawner.h"
#include "ui/PanelWidgets.h"
#include "ui/Tutorials.h"

#include <algorithm>
#include <limits>

namespace parkhaven {

GameManager* GameManager::_instance = nullptr;

GameManager::GameManager(const ParkTable& table) : park(table) {
    // Asks for the capacity at the largest level an int32 can hold, not at the current one,
    // because the lists are made once while the level keeps rising.
    MakeLists(park, ParkingCapacity(std::numeric_limits<std::int32_t>::max()));
}

// A reference missing from these calls is not seen by the visitor, so a new Ref field has to be
// added here as well.
void GameManager::VisitRefs(engine::RefVisitor& v) {
    v(tutorials, FadeEffectPanel, RCam, closeCam, coins, coinsUnit, levelText, levelPercent, levelFillImage,
      UpdateLevelBtn, LevelUpdatePanel, LevelUpdateDouble, LevelUpdateRewardText, settingsPanel, sound, music,
      musicSource);
    v(upgradePanel, camBtn, itemName, UpgradeLevelFillImage, lastLevelText, NextLevelText, itemLevelText,
      itemImage, itemDetail, Elements);
    v(UEB1icon, UEB2icon, UEB3icon, UEB1title, UEB2title, UEB3title, UEB1details, UEB2details, UEB3details,
      UEB1upgrade, UEB2upgrade, UEB3upgrade, UEB1upgradeDone, UEB2upgradeDone, UEB3upgradeDone, UEB2lock,
      UEB3lock);
    v(bulkBuyButtons);
    v(areas, shops, animals, offices, entrances);
    v(officePanel, buyIsland, buildBtn, marketingBtn, marketingActiveBtns, marketingbars, statsBtn,
      buildPanel, marketingPanel, statsPanel, statsLines, statsIncomeChart, statsVisitsChart);
    v(welcomeBackPanel, welcomeBackCoinsText, welcomeBackTimeText);
    v(heli, heliBtn, rewardedPanel, rewardedCoinsText, ship, shipBtn, shipRewardedPanel,
      shipRewardedPeoplesText, parkingCounter, CCTVs, security, notEnoughCoins);
}

using panel::SetActive;
using panel::SetText;

void GameManager::Start() {
    GetEngine().GetAnalytics().Initialize();
    rewardedVideoID = 0;
    isMarketingActive = false; // a campaign ends with the game screen it ran on
    ResetTicketCounters();
    currentItemSelected = 0;
    _instance = this;
    SetRunning();
    moveCameraToArea = false;
    engine::KeyValueStore& store = GetEngine().Store();
    // Loaded before the hook below is set. In the other order a commit in between would write the
    // still empty figures over the saved ones.
    statistics.Load(store);
    // The figures go into every commit with the coins they count, however late in its frames the
    // coins came in.
    store.SetBeforeCommit(this, [this, &store] { statistics.Save(store); });
    OfferAwayEarnings();

    const Preferences profile = Preferences::Instance();
    SetText(levelText, std::to_string(profile.Level()));
    SetText(levelPercent, LevelProgressText());
    if (engine::Image* fill = levelFillImage.Get()) {
        fill->SetFillAmount(levelPercentValue);
    }

    ApplyVolumes();

    // The timer has to be started before the pending reward is restored, since a reward still
    // waiting holds the tick back.
    StartLevelTimer();
    RestorePendingLevelReward();
    UpdateCoins();
    SetActive(heliBtn, false);
    SetActive(shipBtn, false);

    // When the opening has not been seen yet, the traffic is not started here; later starts go
    // straight to ActivateMach.
    if (!ShowTutorialOnce(TutorialFlag::Opening, 0)) {
        ActivateMach();
    }

    UpdateArea();
    // A change of 0 leaves the count alone and only writes it on the counter.
    OnChangeParkingNumber(0);
    OnClickCloseRotatingCamera();

    // Stops at the shorter of the two lists. An entry of 0 means open from the beginning, and an
    // entry of 3 needs three open islands. Shops are only shown here, not hidden.
    for (std::size_t i = 0; i < shops.size() && i < park.shopsOpenAt.size(); ++i) {
        if (park.shopsOpenAt[i] == 0 || OpenIslands() >= park.shopsOpenAt[i]) {
            SetActive(shops[i], true);
        }
    }
    const SavedProgress progress = SavedProgress::Current();
    if (progress.HasCctv()) {
        SetActive(CCTVs, true);
    }
    if (progress.HasSecurity()) {
        SetActive(security, true);
    }
    UpdateEliteArea(progress.ExtraCounters());
}

// With a tutorials object the flag travels with the text, which may have to wait its turn; without
// one it is marked at once. True means the flag was unset on entry, not that a text is on screen
// already.
bool GameManager::ShowTutorialOnce(TutorialFlag flag, std::int32_t text) {
    SavedProgress progress = SavedProgress::Current();
    if (progress.TutorialSeen(flag)) {
        return false;
    }
    if (Tutorials* t = tutorials.Get()) {
        t->ShowText(text, flag);
    } else {
        progress.MarkTutorialSeen(flag);
    }
    return true;
}

bool GameManager::TutorialStillDue(TutorialFlag flag) const {
    const auto shown = [](const engine::Ref<engine::Object>& ref) {
        const engine::Object* o = ref.Get();
        return o && o->ActiveInHierarchy();
    };
    switch (flag) {
    case TutorialFlag::FirstEnclosurePanel:
        // The parking lot and the ticket office use the same upgrade panel, so the panel being
        // visible is not enough; the enclosure flag has to be set too.
        return isAnimalsPanelOpen && shown(upgradePanel);
    case TutorialFlag::OfficePanel:
        return isOfficePanelOpen && shown(officePanel);
    case TutorialFlag::HelicopterMarker:
        return shown(heliBtn);
    case TutorialFlag::ShipButton:
        return shown(shipBtn);
    case TutorialFlag::Opening:
        break;
    }
    return true;
}

void GameManager::OnDestroy() {
    // The scene ends (a switch, the end of the game): what the figures hold goes with its commit.
    engine::KeyValueStore& store = GetEngine().Store();
    // The hook captures this object and must be gone before the object is.
    store.ClearBeforeCommit(this);
    if (Started()) { // figures that were never read from the store are not written over them
        statistics.Save(store);
    }
    // Another controller may have taken the pointer in its own Start by now, and that one must
    // stay.
    if (_instance == this) {
        _instance = nullptr;
    }
    ClearRunning();
}

void GameManager::StartLevelTimer() {
    // Ten ticks of 15 s make a level, so one takes 150 s from the timer's start.
    InvokeRepeating(levelTimer, levelTickSeconds, levelTickSeconds, [this] { LevelUpdate(); });
}

std::string GameManager::LevelProgressText() const {
    // The cast drops the fraction. After three ticks the value is slightly above 0.3 and reads "30
    // %".
    return std::to_string(static_cast<std::int32_t>(levelPercentValue * 100.0f)) + " %";
}

void GameManager::UpdateCoins() {
    UpdateCoins(Preferences::Instance().Score());
}

void GameManager::UpdateCoins(const std::string& balance) {
    const std::string t = NumberFormatter::Instance().shortNotation(balance, true);
    // Splits at the first blank: a text like "1.2 M" gives "1.2" and "M". Without a blank the
    // whole text is the number and the unit label is emptied.
    const auto blank = t.find(' ');
    SetText(coins, t.substr(0, blank));
    SetText(coinsUnit, blank == std::string::npos ? std::string() : t.substr(blank + 1));
    if (engine::Object* label = coins.GetObject()) {
        engine::TweenAnimation::RestartOn(*label, {}, GetEngine().Time().Time());
    }
    // Whether a price can be paid depends on the balance, so each open kind of panel is
    // recalculated with it.
    if (isAnimalsPanelOpen) {
        CalculateAmountOfUpdate();
    }
    if (isParkingPanelOpen) {
        CalculateAmountOfUpdateParking();
    }
    if (isTicketingPanelOpen) {
        CalculateAmountOfUpdateTicket();
    }
    if (isOfficePanelOpen) {
        UpdateArea();
        CalculateMarketingAmounts();
    }
}

void GameManager::LevelUpdate() {
    // 32-bit float on purpose: ten steps of 0.1f add up to just over 1, so the tenth tick levels up.
    levelPercentValue = levelPercentValue + 0.1f;
    if (levelPercentValue > 1.0f) {
        Preferences profile = Preferences::Instance();
        profile.SetLevel(PlusOne(GetEngine().Store(), keys::profileLevel, profile.Level()));
        // Saved before the button appears, so a game closed at this point can offer the reward
        // again at its next start.
        SavedProgress::Current().SetPendingLevelReward(profile.Level());
        levelPercentValue = 0.0f;
        // No more ticks come after this one, so progress stays at 0 until StartLevelTimer is
        // called again.
        CancelInvoke(levelTimer);
        SetActive(UpdateLevelBtn, true);
        if (engine::Image* fill = levelFillImage.Get()) {
            if (engine::Object* parent = fill->GetObject()->Parent()) {
                if (engine::Object* bar = parent->Parent()) {
                    bar->SetActive(false);
                }
            }
        }
    }
    SetText(levelText, std::to_string(Preferences::Instance().Level()));
    SetText(levelPercent, LevelProgressText());
    if (engine::Image* fill = levelFillImage.Get()) {
        fill->SetFillAmount(levelPercentValue);
    }
}

void GameManager::ActivateMach() {
    if (auto* spawner = GetObject()->GetComponent<CharacterSpawner>()) {
        spawner->SetEnabled(true);
    }
    if (auto* spawner = GetObject()->GetComponent<CarSpawner>()) {
        spawner->SetEnabled(true);
    }
    // The first waits equal heliRetrySeconds and shipRetrySeconds, written out as numbers.
    SendHeliAfter(60);
    ShowShipAfter(100);
}

// `no` is a signed change, not the new total: 1 adds a car and -1 takes one away.
void GameManager::OnChangeParkingNumber(std::int32_t no) {
    parkingCount = parkingCount + no;
    if (engine::TextLabel3D* label = parkingCounter.Get()) {
        label->text = std::to_string(parkingCount);
    }
    if (isPanelOpen) {
        UpdateParkingVehicleCount();
    }
}

void GameManager::FadeEffect() {
    if (engine::Object* panel = FadeEffectPanel.Get()) {
        panel->SetActive(true);
        engine::TweenAnimation::RestartOn(*panel, "0", GetEngine().Time().Time());
    }
}

void GameManager::TutorialChar() {
    StartSequence(waitForChar());
}

void GameManager::StartTutorialCar() {
    if (auto* spawner = GetObject()->GetComponent<CarSpawner>()) {
        spawner->CreateTutorialCar();
    }
}

void GameManager::ShowTutorialText(std::int32_t index) {
    if (Tutorials* t = tutorials.Get()) {
        t->ShowText(index);
    }
}

bool GameManager::CloseUpShown() const {
    const engine::Object* closeUp = RCam.Get();
    return closeUp && closeUp->ActiveInHierarchy();
}

// Slots count from 1. Any other slot reads as 0, the same as a slot without a pick, and
// SetPromoIcon ignores it.
std::int32_t GameManager::PromoIcon(std::int32_t slot) const {
    return slot == 1 ? Icon1 : slot == 2 ? Icon2 : slot == 3 ? Icon3 : 0;
}

void GameManager::SetPromoIcon(std::int32_t slot, std::int32_t pick) {
    if (slot == 1) {
        Icon1 = pick;
    } else if (slot == 2) {
        Icon2 = pick;
    } else if (slot == 3) {
        Icon3 = pick;
    }
}

engine::Sequence GameManager::waitForChar() {
    if (_instance) {
        _instance->FadeEffect();
    }
    co_await engine::Wait(1.75);
    // Looked up by name after the wait, because a pointer taken before it could outlive the car.
    // If the car or its mover is gone, no character is created.
    if (engine::Object* car = GetScene().Find("Tutorial")) {
        if (auto* mover = car->GetComponent<CarMoveToParkingPoint>()) {
            mover->CreateCharacter();
        }
    }
}

void GameManager::OnClickHome() {
    // The sizes are unsigned: with a single area, size() - 2 would wrap round to a huge index.
    if (areas.size() < 2) {
        return;
    }
    FlyCameraTo(areas[areas.size() - 2].Get());
}

// One press closes one thing, tried in the order ad, panel, close-up camera. False tells the
// caller that nothing was there to close.
bool GameManager::OnBackKey() {
    // A full-screen ad lies over everything: the key closes it early, and its network's ending for
    // an early close decides whether it pays. The panel under it stays as it was.
    engine::AdNetworks& ads = GetEngine().GetAds();
    if (ads.Shown()) {
        ads.CloseShown();
        return true;
    }
    // The panel drawn last is the one on top.
    const std::vector<engine::Object*> panels = GetScene().FindWithTag(panelTag);
    // Walks from the last drawn panel back and takes the first active one; hidden panels keep
    // their place in the list and are passed over.
    for (auto it = panels.rbegin(); it != panels.rend(); ++it) {
        engine::Object* top = *it;
        if (!top->ActiveInHierarchy()) {
            continue;
        }
        // Through the panel's own close handler, so that its flags go with it.
        if (top == upgradePanel.Get()) {
            OnCloseUpgradePanel();
        } else if (top == officePanel.Get()) {
            OnCloseOfficePanel();
        } else if (top == rewardedPanel.Get()) {
            OnCloseRewardedPanel(); // the helicopter leaves, as with the close button
        } else if (top == shipRewardedPanel.Get()) {
            OnCloseShipRewardedPanel();
        } else if (top == settingsPanel.Get()) {
            OnClickCloseSettings();
        } else {
            // A panel without a branch above is merely hidden, so one that keeps flags or has an
            // action on closing needs its own branch.
            top->SetActive(false);
        }
        // A panel below stays open, and so does the block on taps and panning.
        isPanelOpen = std::any_of(panels.begin(), panels.end(),
                                  [](const engine::Object* p) { return p->ActiveInHierarchy(); });
        return true;
    }
    // Under every panel: the close-up camera, left as "Back to the park" leaves it.
    if (engine::Object* closeUp = RCam.Get(); closeUp && closeUp->ActiveSelf()) {
        OnClickCloseRotatingCamera();
        return true;
    }
    return false;
}

void GameManager::OnButtonClickSound() {
    if (auto* source = GetObject()->GetComponent<engine::AudioSource>()) {
        source->PlayOneShot(buttonClick);
    }
}

void GameManager::OnClickCloseTutorials() {
    if (Tutorials* t = tutorials.Get()) {
        t->OnClose();
    }
}

} // namespace parkhaven
