// The one controller of the game screen: start-up, the coin display, the player-level tick, the
// switch that starts the park's traffic, and the handlers the scene's buttons call. Its fields
// are filled by the scene; the lists and counters here are shared by the park's behaviours.
#pragma once

#include "economy/CoinTally.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "islands/IslandsFields.h"
#include "office/CampaignsFields.h"
#include "park/ParkController.h"
#include "park/ParkLists.h"
#include "park/ParkTable.h"
#include "rewards/HeliPhase.h"
#include "rewards/OfferProbeFields.h"
#include "stats/ParkStatistics.h"
#include "stats/StatsTab.h"
#include "upgrades/UpgradePanelFields.h"

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

// The widgets, charts and sources the fields refer to are only named here: a file that reaches
// into one includes its header (engine/ui/Widgets.h, engine/ui/LineChart.h, engine/ui/BarChart.h,
// engine/audio/AudioSource.h, engine/scene/FieldVisitor.h), so changing one rebuilds its users only.
namespace engine {
class AudioSource;
class BarChart;
class Button;
class FieldVisitor;
class Image;
class LineChart;
class Slider;
class Text;
class TextLabel3D;
} // namespace engine

namespace parkhaven {

class Prices;
class Tutorials;
enum class BulkBuy;
enum class Purchase;
enum class TutorialFlag;
struct PurchaseQuote;

class GameManager final : public engine::BehaviourOf<GameManager>,
                          public ParkController,
                          public ParkLists,
                          public StatsTabFields,
                          public IslandsFields,
                          public CampaignsFields,
                          public UpgradePanelFields,
                          public OfferProbeFields {
public:
    using ObjectRef = engine::Ref<engine::Object>;
    using TextRef = engine::Ref<engine::Text>;
    using ImageRef = engine::Ref<engine::Image>;
    using ButtonRef = engine::Ref<engine::Button>;
    using SliderRef = engine::Ref<engine::Slider>;
    using Sprite = std::string;
    using SoundClip = std::string;

    // The controller of the park `table` (the standard park unless the scene gives another): the
    // park and its slot lists are made here once, as the visitors keep places in those lists.
    explicit GameManager(const ParkTable& table = StandardPark());

    // Shared by the whole program; the screen's flags (isPanelOpen, rewardedVideoID,
    // isMarketingActive) are ParkController's, the slot lists and t1..t3 ParkLists'.
    static GameManager* _instance;

    // Cross-promotion slots.
    std::int32_t Icon1 = 0, Icon2 = 0, Icon3 = 0;
    SoundClip buttonClick;
    bool isAnimalsPanelOpen = false, isParkingPanelOpen = false, isTicketingPanelOpen = false,
         isOfficePanelOpen = false;
    std::int32_t currentItemSelected = 0; // item number of the open panel; 0 before any
    Sprite upgrade;                       // (`done`, a bought island's sprite, is IslandsFields')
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

    // The item upgrade panel (its widgets are UpgradePanelFields', but the close-up's button).
    ObjectRef camBtn;
    float levelPercentValue = 0.0f; // level progress 0..1, not saved
    // Row 1's bulk switch, x1 / x10 / x100 / Max in that order, and the colours of the chosen
    // and the other settings (game/GameManager.BulkBuy.cpp).
    std::vector<ButtonRef> bulkBuyButtons;
    glm::vec4 bulkBuyChosenColour{1.0f}, bulkBuyOtherColour{1.0f};

    // Islands, shops, enclosures, the ticket office's variants and the office's island buttons
    // are IslandsFields'.

    // The office panel.
    ObjectRef officePanel;
    ImageRef buildBtn;
    Sprite buildBtnClickedSprite, buildBtnUnclickedSprite;
    ImageRef marketingBtn;
    Sprite marketingBtnClickedSprite, marketingBtnUnclickedSprite;
    // The campaigns' buttons, bars and lengths are CampaignsFields'.
    ImageRef statsBtn;
    Sprite statsBtnClickedSprite, statsBtnUnclickedSprite;
    ObjectRef buildPanel, marketingPanel, statsPanel;
    // The stats tab's widgets are StatsTabFields'.

    // The welcome-back panel: what the park earned while the player was away.
    ObjectRef welcomeBackPanel;
    TextRef welcomeBackCoinsText, welcomeBackTimeText;

    // The helicopter's and the ship's offers.
    ObjectRef heli, heliBtn, rewardedPanel;
    TextRef rewardedCoinsText;
    ObjectRef ship, shipBtn, shipRewardedPanel;
    TextRef shipRewardedPeoplesText;

    engine::Ref<engine::TextLabel3D> parkingCounter;
    std::int32_t parkingCount = 0;
    ObjectRef CCTVs, security;
    // The short note shown when a purchase is refused (for want of coins, or a row's level) is
    // UpgradePanelFields' notEnoughCoins; it hides itself.
    static constexpr const char* notEnoughCoinsLine = "Not enough coins yet!";
    static constexpr const char* noHigherLevelLine = "Highest level reached"; // row 1 at the largest level

    // The park this controller runs (given when it is made): its islands, their prices and the
    // park's counts.
    const ParkTable& Park() const override { return park; }
    ParkLists& Lists() override { return *this; }

    bool islandBreakDue = false; // an island was bought: an ad break once the camera is there

    // Engine handlers.
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void VisitRefs(engine::RefVisitor& v) override;
    // Every object reference by its field name (lists as lists), for scripts and state dumps.
    void VisitFields(engine::FieldVisitor& v) const;

    // Refreshes the balance labels and the open panel's prices.
    void UpdateCoins();
    // The level tick: every 15 s while the level timer runs.
    void LevelUpdate();
    // Starts the park's traffic: the spawners and the offer checks.
    void ActivateMach() override;
    void OnChangeParkingNumber(std::int32_t no) override;
    void FadeEffect() override;
    // Starts the tutorial visitor's sequence.
    void TutorialChar() override;
    // The tutorial car that the opening's end sends in, and a tutorial's lines.
    void StartTutorialCar() override;
    void ShowTutorialText(std::int32_t index) override;
    bool EnclosurePanelOpen() const override { return isAnimalsPanelOpen; }
    bool CloseUpShown() const override;
    engine::Sequence waitForChar();

    void OnClickHome();
    // The device's back key (Esc in the window): acts on what is on top. A full-screen ad on
    // screen is closed early; otherwise the topmost open panel closes, if any. Panels are the
    // canvas objects tagged `panelTag`.
    bool OnBackKey();
    static constexpr const char* panelTag = "Panel";
    void OnButtonClickSound();
    void OnClickCloseTutorials();
    // Whether what the tutorial under `flag` explains is still on screen (its panel open, its
    // button shown): a tutorial that waited for another comes only then.
    bool TutorialStillDue(TutorialFlag flag) const override;

    // Income of one parked car, one sold ticket and one enclosure visit.
    void AddParkingAmount() override;
    void AddTicketAmount() override;
    void AddAnimalVisitAmount();
    // The income of one visit at enclosure `n` (a row of the park): its saved visit amount, the rule
    // as default.
    void AddAnimalVisitAmount(std::int32_t n) override;
    void VisitorTurnedAway() override;
    void CarTurnedAway() override;
    // A bonus (a level-up reward, an investor's coins) paid into the balance.
    void AddRewardAmount(const std::string& amount, IncomeSource source = IncomeSource::Rewards);

    // The park's traffic (game/GameManager.Traffic.cpp). How many counters and enclosures visitors may choose
    // from, within the lists whatever the save says: "102count" + 1 in 1..3, the open islands' enclosures
    // within the queue lists.
    std::int32_t OpenCounters() const override;
    std::int32_t OpenEnclosures() const override;
    // How many islands are open: the profile's `_LevelUnlock` within 1..IslandCount(), whatever
    // a damaged save says (a value outside is said once as a warning). Every reader of the
    // island count goes through it.
    std::int32_t OpenIslands() const;
    // Coins by source since the game screen started.
    CoinTally tally;

    // Level-up rewards (game/GameManager.LevelUp.cpp).
    void OnClickUpdateLevel();           // the level-up button: opens the reward panel
    void OnClickNoOfLevelUpdate();       // the panel's plain collect
    void OnRewardedForDouble() override; // a watched video: the doubled reward
    // The reward of the level just reached, plain or doubled, as a digit text.
    std::string LevelReward(bool doubled) const;
    // The connectivity check: the first 80 characters of the page at `resource` (padded with NUL
    // characters), or the empty text when the page could not be fetched. Blocks until answered,
    // at most 3 s. Checks of one address within a frame share one request (the cross-promotion
    // slots all start in the same frame), so a frame waits for the network once.
    std::string GetHtmlFromUri(const std::string& resource) override;
    // The check's counts and the frame's answer are OfferProbeFields' (rewards/OfferProbe).
    // The probe's three outcomes: no answer, an answer with the marker, an answer without it.
    using Connection = OfferConnection;
    Connection CheckConnection();
    // At start: a level-up whose reward was not taken (the game closed first) is offered again,
    // and the level tick waits until it is taken.
    void RestorePendingLevelReward();

    // The helicopter's investor and the ship's visitors (game/GameManager.Offers.cpp).
    void SendHeliAfter(float time);
    void ShowShipAfter(float time);
    void SendRewardedVideoHeli();
    void StartHeli();
    void FollowHeliDeparture(); // every frame: a helicopter that has flown off is waited for again
    void ShowRewardedVideoShip();
    void ShowHeliRewardedAdBtn() override; // every frame while the landed helicopter's propellers stand still
    void HideHeliRewardedAdBtn() override; // every frame while they turn
    void OnRewardedForInvestor() override;
    void OnCloseRewardedPanel();
    void OnRewardedForShip() override;
    void OnCloseShipRewardedPanel();
    // OnClickitem(104) and (105).
    void OpenInvestorOffer();
    void OpenShipOffer();
    // Whether a bonus is on offer: an offer's panel is open (level-up, investor, ship, welcome
    // back) or a rewarded video is on screen.
    bool RewardOnOffer();
    const std::string& InvestorRewardedCoins() const { return investorRewardedCoins; }
    static constexpr float heliRetrySeconds = 60.0f, shipRetrySeconds = 100.0f;
    // Where the helicopter is in its visit, for the dump.
    using HeliPhase = parkhaven::HeliPhase; // (rewards/HeliPhase)
    HeliPhase heliPhase = HeliPhase::Waiting;
    static const char* HeliPhaseName(HeliPhase phase);
    // Bonuses paid since the game screen started, for the dump and the scenario's tally.
    std::int32_t bonusesPaid = 0;

    // Settings and shell actions (game/GameManager.Settings.cpp).
    void OnClickSettings();
    void OnClickCloseSettings();
    void OnChangeSoundValue();
    void OnChangeMusicValue();
    void OnClickRateUs();
    void OnClickMoreGames();
    void OnClickRotatingCamera();
    void OnClickCloseRotatingCamera();
    // The settings' ads switch: banners and interstitials on (profile `_showads` 0) or off (1).
    void OnClickAdsSwitch();

    // The item upgrade panel (game/GameManager.UpgradePanel.cpp).
    // A tap on item `no`: an enclosure, 101 parking lot, 102 ticket office, 103 office, 104/105 offers.
    void OnClickitem(std::int32_t no) override;
    void OnClickUpdateItemLevel(); // row 1's buy button
    void OnClickUpdateCount();     // row 2's buy button
    void OnClickUpdateQueue();     // row 3's buy button
    // A press on row `row`'s buy button while it cannot be pressed: the note says why for a moment
    // (the level that unlocks the row, that no level lies above the largest a save holds, else
    // that the balance does not cover the price).
    void OnClickLockedRow(std::int32_t row);
    void OnCloseUpgradePanel();
    // Row 1's price label and clickability, for the open kind.
    void CalculateAmountOfUpdate();
    void CalculateAmountOfUpdateParking();
    void CalculateAmountOfUpdateTicket();
    void itemLevelBar(std::int32_t no);
    void EnableUpgradeBar();
    void DisableUpgradeBar() override;
    // A stage set's new stage: the camera flies to enclosure `no`'s group, the upgrade panel closes.
    void LookAtEnclosure(std::int32_t no) override;
    float GetPercentage(float value, float maxValue) const;
    void UpdateAnimalPriceText();
    void UpdateParkingTicketPriceText();
    void UpdateTicketPriceText();

    // Row 1's bulk switch (game/GameManager.BulkBuy.cpp). A bulk buy is that many single
    // purchases in one frame; Max buys as many levels as the balance covers, up to the item's
    // last stage. The setting is saved.
    using BulkBuy = parkhaven::BulkBuy;
    static constexpr std::int64_t maxLevelsPerBuy = 1000; // Max's bound for an item without a last stage
    void OnSelectBulkBuy(std::int32_t mode);              // 0 x1, 1 x10, 2 x100, 3 Max
    BulkBuy BulkBuyMode() const;

    // Enclosure rows 2 and 3 (game/GameManager.EnclosureRows.cpp). The rows of a ten-stage and
    // of a five-stage enclosure (the ...for5 handlers) both follow the rules of the enclosure's
    // stage kind in the park's table.
    void CheckQueue();
    void CheckLevelOfUEB2();
    void CheckLevelOfUEB2for5();
    void CheckCount();
    void CheckLevelOfUEB3();
    void CheckLevelOfUEB3for5();
    void UpdateQueueText();
    void UpdateAnimalsText();

    // Parking lot and ticket office rows 2 and 3 (game/GameManager.ParkingRows.cpp,
    // game/GameManager.TicketRows.cpp).
    void UpdateParkingVehicleCount();
    void CheckSecurity();
    void CheckCCTV();
    void CheckLevelParking();
    void UpdateTicketTimeText();
    void UpdateTicketQueueText();
    void CheckTicketTime();
    void CheckLevelOfUEB2Ticket();
    void CheckTicketCount();
    void CheckLevelOfUEB3Ticket();

    // Islands (game/GameManager.Areas.cpp).
    void UpdateArea();
    void OnClickBuyIsland();
    void UpdateEliteArea(std::int32_t no);

    // The office panel and marketing (game/GameManager.Office.cpp).
    void OnSelectTabFromOfficePanel(std::int32_t no);
    void CalculateMarketingAmounts();
    void OnClickActivateMarketing(std::int32_t no);
    void OnCloseOfficePanel();
    // The campaign that runs: its number (-1 for none), and its time left in seconds. It runs
    // from its purchase for its whole time, whatever is on screen.
    std::int32_t RunningCampaign() const { return runningCampaign; }
    double CampaignSecondsLeft() const;
    // The campaign's timer handler: its time is over.
    void EndMarketingCampaign();
    static constexpr const char* campaignTimer = "EndMarketingCampaign";
    // The tabs' look: the chosen tab and the others.
    glm::vec4 officeTabChosenColour{1.0f}, officeTabOtherColour{1.0f};

    // The statistics (game/GameManager.Stats.cpp). The figures of the running game; with no game
    // running, a spare tally that nobody shows (so a hook can always be called).
    static ParkStatistics& Statistics();
    ParkStatistics statistics;
    // Puts the figures as they are now into the store (they go in as it commits, and a headless
    // run commits as the wall clock says): a state dump then shows the figures of its own frame.
    // Nothing before the start has read the saved figures, which must not be written over.
    void WriteStatistics();
    // Refreshes the stats tab's lines and charts from the statistics.
    void UpdateStatsTab();
    // The tab's table, a row a line of it: earned by source, spent by kind, the traffic's counts,
    // each group under a heading row (the first also names the columns).
    using StatsRow = StatsTab::Row; // what, this start, all time
    std::vector<StatsRow> StatsRows() const;
    // Earnings while away: the offer made at the start ("0" when none), its time away, and
    // whether it has been paid.
    std::string awayEarnings = "0";
    std::int64_t awaySeconds = 0;
    void OnClickCollectAwayEarnings();
    // Asks for the rewarded video that doubles the offer (id 4); the reward dispatch then calls
    // RewardAwayEarningsDoubled.
    void OnClickDoubleAwayEarnings();
    void RewardAwayEarningsDoubled() override;

    // The parking lot and the ticket office as panel items: entries L - 2 and L - 1 of
    // `itemNames` (L its size).
    std::int32_t ParkingPanelItem() const { return static_cast<std::int32_t>(itemNames.size()) - 2; }
    std::int32_t TicketPanelItem() const { return static_cast<std::int32_t>(itemNames.size()) - 1; }
    // The area of panel item `k` (entry k - 1 of `areas`), or nullptr when there is none.
    engine::Object* AreaOf(std::int32_t k) const;
    // Flies the main camera to `target` through its LookAtObjects focus.
    void FlyCameraTo(engine::Object* target);
    // Shows a stage model; a DisableOther on it hides the model it replaces.
    static void ShowStage(engine::Object* stage);
    // Parked cars the parking lot takes at `level`.
    static std::int32_t ParkingCapacity(std::int32_t level);

    // Where the ship offer places the ship, in its sea lane's space.
    static constexpr glm::vec3 shipStartLocal{281.1f, -34.0f, 233.8f};

    // The level timer's name and timing.
    static constexpr const char* levelTimer = "LevelUpdate";
    static constexpr double levelTickSeconds = 15.0;
    // Starts (or restarts) the level timer: first tick after 15 s, then every 15 s.
    void StartLevelTimer();
    // The level-progress text: whole percent and " %".
    std::string LevelProgressText() const;

    // The prices of this park (economy/Prices).
    Prices Pricing() const;

    // The cross-promotion slots' picks and this app's store id, for the slots.
    std::int32_t PromoIcon(std::int32_t slot) const override;
    void SetPromoIcon(std::int32_t slot, std::int32_t pick) override;
    std::string OwnStoreId() const override { return rateUsIOS; }

private:
    // The systems behind the handlers (game/GameSystems.h), made on first use.
    struct Systems;
    struct SystemsHolder {
        SystemsHolder();
        SystemsHolder(const SystemsHolder&); // empty: a copied controller makes its own
        SystemsHolder& operator=(const SystemsHolder&);
        ~SystemsHolder();
        std::unique_ptr<Systems> made;
    };
    SystemsHolder systems;
    Systems& Sys() const;

    void CampaignVisitor() override;
    // `inThisMinute` false: coins earned over a span gone by (the earnings while away), which
    // count in the totals but not as this minute's income.
    void AddToBalance(const std::string& amount, IncomeSource source, bool inThisMinute = true);
    // Makes the earnings-while-away offer from the saved time of the last frame.
    void OfferAwayEarnings();
    void PayAwayEarnings(std::int32_t times);
    void WriteFrameTime();
    std::int64_t lastFrameTimeWritten = -1;
    // UpdateCoins with the balance already read.
    void UpdateCoins(const std::string& balance);
    // Shows tutorial `text` unless `flag` says it was shown before, and marks it shown as it comes
    // on screen (a second start never shows it again, finished or not): at once, or after the
    // tutorial on screen when it has to wait. Returns whether it had not been shown before.
    bool ShowTutorialOnce(TutorialFlag flag, std::int32_t text);
    // Gives the music and the animals' sounds the volumes the profile holds.
    void ApplyVolumes();

    // The five widgets of upgrade row 1, 2 or 3.
    using UpgradeRow = UpgradeRowRefs;
    UpgradeRow Row(int row);
    void SetRowTexts(int row, std::string title, std::string details, std::size_t icon);
    // Shows the row's done object instead of its buy button, or the other way round.
    void SetRowDone(int row, bool isDone);
    // The row's price label (the text on child 1 of its buy button) and whether it can be clicked.
    void SetRowPrice(int row, const std::string& label, bool clickable);
    // Sets a row's price label from a price and makes it clickable when the balance covers it.
    void ShowAffordablePrice(int row, const std::string& price);
    // Row 2 or 3: the level that unlocks it, on its lock line; 0 for none (on sale, or done).
    void SetRowUnlock(int row, std::int64_t level);
    // (the levels on the lock lines are UpgradePanelFields' rowUnlocksAt)
    // The note of a refused purchase with this line and picture, shown again from its start.
    void ShowNote(const std::string& line, const Sprite& picture);
    // Takes `charge` from the balance when the balance covers it. Otherwise changes nothing, logs
    // why, shows the note and returns false.
    bool Spend(const std::string& charge, const std::string& what, SpendKind kind);
    // Whether a purchase bought; the note shows when the balance did not cover it.
    bool Bought(Purchase purchase);
    // The balance as the profile reads it, without loading the whole profile.
    std::string Balance() const;
    // An item's level with the reader's default; a damaged (negative) value reads as the default.
    std::int32_t ReadLevel(int item, std::int32_t def) const;
    // Row 1's price: the next level of `item` (an enclosure, 101 or 102) at its level as the panel reads it.
    std::string LevelPrice(int item) const;
    // The level item (an enclosure, 101 or 102) that panel item k's row 1 sells, 0 for none.
    int RowOneItem(std::int32_t k) const;
    PurchaseQuote QuoteRowOne(int item) const;
    void ShowRowOnePrice(int item);
    // One row-1 purchase of `item`, as the buy button makes it; `flyToStage` lets a stage
    // reached exactly fly the camera, `stageReached` (if given) is set when one was.
    bool BuyOneItemLevel(int item, bool flyToStage, bool* stageReached);
    void ShowBulkBuyChoice();
    // Whether panel item k's area carries an enclosure's stage set.
    bool IsEnclosureItem(std::int32_t k) const;
    // Row 2 or 3 of the open enclosure, priced by its stage kind's rule.
    void CheckEnclosureStepRow(int row);
    // The ticket price the marketing campaigns are priced from.
    std::string CurrentTicketPrice() const;
    std::string CampaignPrice(std::size_t no, const std::string& ticketPrice) const;
    // Shows the running campaign's bar, filled as far as its time has gone, and hides the others.
    void ShowCampaignBars();
    bool islandBoughtInOffice = false; // closing the office then is a break for an ad
    // The ad break after an island was bought comes once the camera's flight to it is over.
    void TakeIslandBreak();
    void OpenUpgradePanel(std::size_t entry);
    // Sets the kind flag and shows the information group of kind 0 enclosure, 1 parking lot,
    // 2 ticket office, and clears the others.
    void ShowKind(std::size_t kind);
    void OpenParkingPanel();
    void OpenTicketPanel();
    void OpenEnclosurePanel(std::int32_t n);
    void OpenOfficePanel();
    void ShowTutorialArrow(int y);
    // The text of information group `group`, child `child`.
    void SetInfoLabel(std::size_t group, std::size_t child, std::string text);
    // A row that a level unlocks step by step (Prices::StepOnSale): its price, or the level that
    // unlocks its next purchase.
    void ShowStepPrice(int row, const StepRule& rule, std::int64_t level, std::int64_t counter);
    // The purchases of rows 2 and 3 by kind.
    void BuyEnclosureQueuePlace();
    void BuyEnclosureAnimal();
    void BuyParkingSecurity();
    void BuyParkingCctv();
    void BuyTicketTime();
    void BuyTicketCounter();
    // The price of the next island, repaired by the rule when the save holds no digit text.
    std::string NextAreaPrice();
    // How many islands the park has and the scene's lists can show.
    std::int32_t IslandCount() const;

    std::string investorRewardedCoins = "0";
    ParkTable park;
};

} // namespace parkhaven
