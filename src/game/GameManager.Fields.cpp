// GameManager's object references by name: what scripts address as "GameManager.UEB1upgrade"
// and state dumps show under the controller. Keep it in step with VisitRefs (a test checks).
#include "game/GameManager.h"

#include "engine/scene/FieldVisitor.h"
#include "ui/Tutorials.h"

namespace parkhaven {

// Hands each listed member to the visitor together with its name. The method is const, so a
// visitor cannot change which object a member refers to through it.
void GameManager::VisitFields(engine::FieldVisitor& v) const {
// The # turns the member's identifier into the text scripts use: PARKHAVEN_FIELD(heli) becomes
// v("heli", heli). Renaming a member therefore renames it for scripts and dumps too.
#define PARKHAVEN_FIELD(name) v(#name, name)
    PARKHAVEN_FIELD(tutorials);
    PARKHAVEN_FIELD(FadeEffectPanel);
    PARKHAVEN_FIELD(RCam);
    PARKHAVEN_FIELD(closeCam);
    PARKHAVEN_FIELD(coins);
    PARKHAVEN_FIELD(coinsUnit);
    PARKHAVEN_FIELD(levelText);
    PARKHAVEN_FIELD(levelPercent);
    PARKHAVEN_FIELD(levelFillImage);
    PARKHAVEN_FIELD(UpdateLevelBtn);
    PARKHAVEN_FIELD(LevelUpdatePanel);
    // The object that holds the doubled reward's button, not the button itself; OnClickUpdateLevel
    // looks the button up on it.
    PARKHAVEN_FIELD(LevelUpdateDouble);
    PARKHAVEN_FIELD(LevelUpdateRewardText);
    PARKHAVEN_FIELD(settingsPanel);
    PARKHAVEN_FIELD(sound);
    PARKHAVEN_FIELD(music);
    PARKHAVEN_FIELD(musicSource);

    PARKHAVEN_FIELD(upgradePanel);
    PARKHAVEN_FIELD(camBtn);
    PARKHAVEN_FIELD(itemName);
    PARKHAVEN_FIELD(UpgradeLevelFillImage);
    PARKHAVEN_FIELD(lastLevelText);
    PARKHAVEN_FIELD(NextLevelText);
    PARKHAVEN_FIELD(itemLevelText);
    PARKHAVEN_FIELD(itemImage);
    PARKHAVEN_FIELD(itemDetail);
    PARKHAVEN_FIELD(Elements);
    PARKHAVEN_FIELD(UEB1icon);
    PARKHAVEN_FIELD(UEB2icon);
    PARKHAVEN_FIELD(UEB3icon);
    PARKHAVEN_FIELD(UEB1title);
    PARKHAVEN_FIELD(UEB2title);
    PARKHAVEN_FIELD(UEB3title);
    PARKHAVEN_FIELD(UEB1details);
    PARKHAVEN_FIELD(UEB2details);
    PARKHAVEN_FIELD(UEB3details);
    PARKHAVEN_FIELD(UEB1upgrade);
    PARKHAVEN_FIELD(UEB2upgrade);
    PARKHAVEN_FIELD(UEB3upgrade);
    PARKHAVEN_FIELD(UEB1upgradeDone);
    PARKHAVEN_FIELD(UEB2upgradeDone);
    PARKHAVEN_FIELD(UEB3upgradeDone);
    // Locks exist for rows 2 and 3 only, the rows whose steps wait for a level.
    PARKHAVEN_FIELD(UEB2lock);
    PARKHAVEN_FIELD(UEB3lock);
    // A list whose order matters: position i is the button of bulk mode i, and ShowBulkBuyChoice
    // colours it by that position.
    PARKHAVEN_FIELD(bulkBuyButtons);

    PARKHAVEN_FIELD(areas);
    PARKHAVEN_FIELD(shops);
    // Ordered by enclosure number less one, as LookAtEnclosure and BuyEnclosureAnimal index it.
    PARKHAVEN_FIELD(animals);
    PARKHAVEN_FIELD(offices);
    PARKHAVEN_FIELD(entrances);

    PARKHAVEN_FIELD(officePanel);
    PARKHAVEN_FIELD(buyIsland);
    PARKHAVEN_FIELD(buildBtn);
    PARKHAVEN_FIELD(marketingBtn);
    PARKHAVEN_FIELD(marketingActiveBtns);
    PARKHAVEN_FIELD(marketingbars);
    PARKHAVEN_FIELD(statsBtn);
    PARKHAVEN_FIELD(buildPanel);
    PARKHAVEN_FIELD(marketingPanel);
    PARKHAVEN_FIELD(statsPanel);
    PARKHAVEN_FIELD(statsLines);
    PARKHAVEN_FIELD(statsIncomeChart);
    PARKHAVEN_FIELD(statsVisitsChart);
    // While this panel is active, RewardOnOffer counts it as an open offer, so a newly arriving
    // ship leaves rewardedVideoID alone.
    PARKHAVEN_FIELD(welcomeBackPanel);
    PARKHAVEN_FIELD(welcomeBackCoinsText);
    PARKHAVEN_FIELD(welcomeBackTimeText);

    // Its first two children are searched for propellers when the investor panel closes, so their
    // order under the helicopter matters.
    PARKHAVEN_FIELD(heli);
    PARKHAVEN_FIELD(heliBtn);
    PARKHAVEN_FIELD(rewardedPanel);
    PARKHAVEN_FIELD(rewardedCoinsText);
    PARKHAVEN_FIELD(ship);
    PARKHAVEN_FIELD(shipBtn);
    // Being active is what marks the ship's offer as unpaid; OnRewardedForShip pays nothing once
    // it is closed.
    PARKHAVEN_FIELD(shipRewardedPanel);
    PARKHAVEN_FIELD(shipRewardedPeoplesText);
    PARKHAVEN_FIELD(parkingCounter);
    PARKHAVEN_FIELD(CCTVs);
    PARKHAVEN_FIELD(security);
    PARKHAVEN_FIELD(notEnoughCoins);
#undef PARKHAVEN_FIELD
}

} // namespace parkhaven
