// A park of thirteen islands from the table (the standard park and one row more), and the real
// "GamePlay" scene started on it with the tutorials of a first start seen.
#pragma once

#include "park/ParkTable.h"
#include "profile/Preferences.h"
#include "profile/SavedKeys.h"
#include "support/PlayFixture.h"

#include <cstdint>

namespace parkhaven::testing {

// The standard park and a thirteenth island north of the tenth, with prices of its own.
inline ParkTable ThirteenIslands() {
    ParkTable park = StandardPark();
    IslandRow koala = park.islands[9];
    koala.animal = "Koala";
    koala.description = "Sleepy climbers. Upgrade for taller trees.";
    koala.levelPrice = "777";
    koala.visitAmount = "5000";
    koala.islandPrice = park.priceAfterLastIsland;
    koala.centre = {0, 276};
    koala.bridge = {0, 245, 0};
    park.islands.push_back(koala);
    park.priceAfterLastIsland = "123456789";
    return park;
}

// Starts `play` on `table` (which must outlive it) with `open` islands and `balance` coins.
inline void StartPark(PlayFixture& play, const ParkTable& table, std::int32_t open, const char* balance) {
    SavedProgress(play.own).MarkTutorialSeen(TutorialFlag::Opening);
    SavedProgress(play.own).MarkTutorialSeen(TutorialFlag::FirstEnclosurePanel);
    SavedProgress(play.own).MarkTutorialSeen(TutorialFlag::OfficePanel);
    Preferences(play.own).SetUnlockLevel(open);
    Preferences(play.own).SetScore(balance);
    play.park = &table;
    play.Start();
}

} // namespace parkhaven::testing
