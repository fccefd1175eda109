// The one controller of the game screen: start-up, the coin display, the player-level tick, the
// switch that starts the park's traffic, and the handlers the scene's buttons call. Its fields
// are filled by the scene; the lists and counters here are shared by the park's behaviours.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Widgets.h"

#include <cstdint>
#include <string>
#include <vector>

namespace parkhaven {

class Tutorials;

class GameManager final : public engine::BehaviourOf<GameManager> {
public:
    using ObjectRef = engine::Ref<engine::Object>;
    using TextRef = engine::Ref<engine::Text>;
    using ImageRef = engine::Ref<engine::Image>;
    using ButtonRef = engine::Ref<engine::Button>;
    using SliderRef = engine::Ref<engine::Slider>;
    using Sprite = std::string;
    using SoundClip = std::string;

    GameManager();

    // Shared by the whole program.
    static GameManager* _instance;
    static bool isPanelOpen;             // a modal panel is open: item taps and panning are ignored
    static std::int32_t rewardedVideoID; // 0 none, 1 doubled level-up reward, 2 investor coins, 3 ship
    static bool isMarketingActive;
    static std::int32_t t1, t2, t3; // next free ticket place of each counter

    // Cross-promotion slots.
    std::int32_t Icon1 = 0, Icon2 = 0, Icon3 = 0;
    SoundClip buttonClick;
    bool isAnimalsPanelOpen = false, isParkingPanelOpen = false, isTicketingPanelOpen = false,
         isOfficePanelOpen = false;
    std::int32_t currentItemSelected = 0; // item number of the open panel; 0 before any
    Sprite done, upgrade;
    engine::Ref<Tutorials> tutorials;
    ObjectRef FadeEffectPanel;
    ObjectRef RCam, closeCam;
    TextRef coins, coinsUnit;
    TextRef levelText, levelPercent;
    ImageRef levelFillImage; // its grandparent is the whole level bar
    ObjectRef UpdateLevelBtn, LevelUpdatePanel, LevelUpdateDouble;
    TextRef LevelUpdateRewardText;
    ObjectRef settingsPanel;
    SliderRef sound, music;
    engine::Ref<engine::AudioSource> musicSource;
    std::string rateusAndroid, rateUsIOS, moregameAndroid, moregameIOS;

    // The item upgrade panel.
    ObjectRef upgradePanel, camBtn;
    TextRef itemName;
    std::vector<std::string> itemNames;
    ImageRef UpgradeLevelFillImage;
    TextRef lastLevelText, NextLevelText;
    ImageRef itemImage;
    std::vector<Sprite> itemImages;
    TextRef itemDetail;
    std::vector<std::string> itemDetails;
    std::vector<ObjectRef> Elements;
    float levelPercentValue = 0.0f; // level progress 0..1, not saved
    ImageRef UEB1icon, UEB2icon, UEB3icon;
    TextRef UEB1title, UEB2title, UEB3title;
    TextRef UEB1details, UEB2details, UEB3details;
    ButtonRef UEB1upgrade, UEB2upgrade, UEB3upgrade;
    ButtonRef UEB1upgradeDone, UEB2upgradeDone, UEB3upgradeDone;
    std::vector<Sprite> ElementIcons;

    // Islands, shops, enclosures and the ticket office's variants.
    std::vector<ObjectRef> areas; // the second-to-last entry is the "home" view
    std::vector<ObjectRef> shops, animals, offices, entrances;

    // The office panel.
    ObjectRef officePanel;
    std::vector<ButtonRef> buyIsland;
    ImageRef buildBtn;
    Sprite buildBtnClickedSprite, buildBtnUnclickedSprite;
    ImageRef marketingBtn;
    Sprite marketingBtnClickedSprite, marketingBtnUnclickedSprite;
    std::vector<ObjectRef> marketingActiveBtns, marketingbars;
    std::vector<std::int32_t> timeofBar;
    ImageRef statsBtn;
    Sprite statsBtnClickedSprite, statsBtnUnclickedSprite;
    ObjectRef buildPanel, marketingPanel, statsPanel;

    // The helicopter's and the ship's offers.
    ObjectRef heli, heliBtn, rewardedPanel;
    TextRef rewardedCoinsText;
    ObjectRef ship, shipBtn, shipRewardedPanel;
    TextRef shipRewardedPeoplesText;

    engine::Ref<engine::TextLabel3D> parkingCounter;
    std::int32_t parkingCount = 0;
    ObjectRef CCTVs, security;

    // Slot lists: 0 free, 1 taken.
    std::vector<std::int32_t> _1Queue, _2Queue, _3Queue, _4Queue, _5Queue, _6Queue, _7Queue, _8Queue, _9Queue,
        _10Queue, _11Queue, _12Queue;
    std::vector<std::int32_t> _ParkingQueue;
    std::vector<std::int32_t> ticketingQueue1, ticketingQueue2, ticketingQueue3;

    bool moveCameraToArea = false; // the next UpdateArea flies the camera to the newest area

    // Engine handlers.
    void Start() override;
    void OnDestroy() override;
    void VisitRefs(engine::RefVisitor& v) override;
    // Every object reference by its field name (lists as lists), for scripts and state dumps.
    void VisitFields(engine::FieldVisitor& v) const;

    // Refreshes the balance labels and the open panel's prices.
    void UpdateCoins();
    // The level tick: every 15 s while the level timer runs.
    void LevelUpdate();
    // Starts the park's traffic: the spawners and the offer checks.
    void ActivateMach();
    void OnChangeParkingNumber(std::int32_t no);
    void FadeEffect();
    // Starts the tutorial visitor's sequence.
    void TutorialChar();
    engine::Sequence waitForChar();

    void OnClickHome();
    // The device's back key (Esc in the window): closes the topmost open panel, if any.
    // Panels are the canvas objects tagged `panelTag`.
    bool OnBackKey();
    static constexpr const char* panelTag = "Panel";
    void OnButtonClickSound();
    void OnClickCloseTutorials();

    // Income of one parked car, one sold ticket and one enclosure visit.
    void AddParkingAmount();
    void AddTicketAmount();
    void AddAnimalVisitAmount();

    // Built with the islands, the settings, the offers and the upgrade panels.
    void UpdateArea() {}
    // A tap on item `no` (an enclosure, 101 parking, 102 tickets, 103 office, 104, 105 offers).
    void OnClickitem(std::int32_t no) { currentItemSelected = no; }
    void UpdateEliteArea(std::int32_t) {}
    void OnClickCloseRotatingCamera() {}
    void SendHeliAfter(float) {}
    void ShowShipAfter(float) {}
    void UpdateParkingVehicleCount() {}
    void CalculateAmountOfUpdate() {}
    void CalculateAmountOfUpdateParking() {}
    void CalculateAmountOfUpdateTicket() {}
    void CalculateMarketingAmounts() {}

    // The level timer's name and timing.
    static constexpr const char* levelTimer = "LevelUpdate";
    static constexpr double levelTickSeconds = 15.0;
    // Starts (or restarts) the level timer: first tick after 15 s, then every 15 s.
    void StartLevelTimer();
    // The level-progress text: whole percent and " %".
    std::string LevelProgressText() const;

    const std::string& ParkingStartValue() const { return parkingStartValue; }
    const std::string& TicketStartValue() const { return ticketStartValue; }
    const std::string& AnimalStartValue() const { return animalStartValue; }

private:
    void AddToBalance(const std::string& amount);

    std::string parkingStartValue = "10";
    std::string ticketStartValue = "20";
    std::string animalStartValue = "12";
    std::string animalbuyStartValue = "50";
    std::string levelUpdateStartValue = "100";
    std::string countUpdateStartValue = "1000";
    std::string queueUpdateStartValue = "750";
    std::string parkingUpdateStartValue = "500";
    std::string ticketUpdateStartValue = "350";
    std::string investorRewardedCoins = "0";
};

} // namespace parkhaven
