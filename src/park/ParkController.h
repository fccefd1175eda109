// The game screen's controller as the park's behaviours see it: the visitors and cars, the
// helicopter, the taps on the park, the tutorials and the ad and cross-promotion services. They
// read the screen's flags and the lists they share, and tell the controller what happens; the
// controller (GameManager) implements this and the behaviours know nothing else of it.
#pragma once

#include "park/ParkLists.h"
#include "park/ParkTable.h"
#include "profile/SavedKeys.h"

#include <cstdint>
#include <string>

namespace engine {
class Scene;
}

namespace parkhaven {

class ParkController {
public:
    // The screen's flags, shared by the whole program.
    static bool isPanelOpen;             // a modal panel is open: item taps and panning are ignored
    static std::int32_t rewardedVideoID; // 0 none, 1 doubled level-up reward, 2 investor coins, 3 ship,
                                         // 4 doubled earnings while away
    static constexpr std::int32_t awayRewardId = 4;
    static bool isMarketingActive;

    // The controller of the game screen that runs (nullptr when none does), and the one in `scene`.
    static ParkController* Running() { return running; }
    static ParkController* Of(const engine::Scene& scene);

    // The park, its shared lists, and how many counters and enclosures visitors may choose from.
    virtual const ParkTable& Park() const = 0;
    virtual ParkLists& Lists() = 0;
    virtual std::int32_t OpenCounters() const = 0;
    virtual std::int32_t OpenEnclosures() const = 0;

    // The traffic: incomes, parked cars, and the visitors and cars the park turned away.
    virtual void AddParkingAmount() = 0;
    virtual void AddTicketAmount() = 0;
    virtual void AddAnimalVisitAmount(std::int32_t n) = 0;
    virtual void OnChangeParkingNumber(std::int32_t no) = 0;
    virtual void VisitorTurnedAway() = 0;
    virtual void CarTurnedAway() = 0;
    // A visitor arrived in the park (on foot, by car or by ship): counted while a campaign runs.
    static void VisitorArrived();

    // The first run: the fade, the tutorial car and visitor, the lines they bring, the traffic's start.
    virtual void FadeEffect() = 0;
    virtual void StartTutorialCar() = 0;
    virtual void TutorialChar() = 0;
    virtual void ShowTutorialText(std::int32_t index) = 0;
    virtual void ActivateMach() = 0;
    // Whether what tutorial `flag` explains still shows, and whether an enclosure's panel is open.
    virtual bool TutorialStillDue(TutorialFlag flag) const = 0;
    virtual bool EnclosurePanelOpen() const = 0;

    // A tap on item `no` of the park, and whether the close-up camera shows (taps then do nothing).
    virtual void OnClickitem(std::int32_t no) = 0;
    virtual bool CloseUpShown() const = 0;

    // An enclosure's stage sets: the last stage shows (row 1 of the upgrade panel is done), and a
    // new stage reached flies the camera to enclosure `no` and closes the upgrade panel.
    virtual void DisableUpgradeBar() = 0;
    virtual void LookAtEnclosure(std::int32_t no) = 0;

    // The landed helicopter's button: shown while its propellers stand still, hidden while they turn.
    virtual void ShowHeliRewardedAdBtn() = 0;
    virtual void HideHeliRewardedAdBtn() = 0;

    // A rewarded video's pay, by `rewardedVideoID`.
    virtual void OnRewardedForDouble() = 0;
    virtual void OnRewardedForInvestor() = 0;
    virtual void OnRewardedForShip() = 0;
    virtual void RewardAwayEarningsDoubled() = 0;

    // The connectivity check (shared by the checks of one frame), and the cross-promotion slots'
    // picks (slot 1 to 3) and this app's own store id.
    virtual std::string GetHtmlFromUri(const std::string& resource) = 0;
    virtual std::int32_t PromoIcon(std::int32_t slot) const = 0;
    virtual void SetPromoIcon(std::int32_t slot, std::int32_t pick) = 0;
    virtual std::string OwnStoreId() const = 0;

protected:
    ParkController() = default;
    ParkController(const ParkController&) = default;
    ParkController& operator=(const ParkController&) = default;
    virtual ~ParkController() = default;
    // The game screen starts running, and stops.
    void SetRunning() { running = this; }
    void ClearRunning();
    // Counts a campaign's visitor in the figures.
    virtual void CampaignVisitor() = 0;

private:
    static ParkController* running;
};

} // namespace parkhaven
