// A save as a player has it after some hours: the profile with a 60-digit balance, and the
// park's progress keys in the forms the game writes them, 250 keys in all.
#pragma once

#include "engine/store/KeyValueStore.h"
#include "profile/Preferences.h"
#include "profile/SavedKeys.h"

#include <string>

namespace bench {

inline constexpr int kSaveKeys = 250;
inline const std::string kBigBalance(60, '7');

// Fills `store` up to kSaveKeys keys (the profile's eight among them) and commits.
inline void FillPlayerSave(engine::KeyValueStore& store) {
    using namespace parkhaven;
    Preferences profile(store);
    profile.SetLevel(412);
    profile.SetUnlockLevel(12);
    profile.SetScore(kBigBalance);
    SavedProgress progress(store);
    progress.SetItemLevel(items::parkingLot, 180);
    progress.SetParkingAmount("1800");
    progress.SetItemLevel(items::ticketOffice, 150);
    progress.SetTicketAmount("3000");
    progress.SetIssueTime(8);
    progress.SetExtraCounters(2);
    progress.SetSecurity();
    progress.SetCctv();
    progress.SetLastAreaCost("1946195068359375");
    for (TutorialFlag flag :
         {TutorialFlag::Opening, TutorialFlag::FirstEnclosurePanel, TutorialFlag::HelicopterMarker,
          TutorialFlag::ShipButton, TutorialFlag::OfficePanel}) {
        progress.MarkTutorialSeen(flag);
    }
    // Enclosures, four keys each, until the save holds kSaveKeys keys.
    int count = 0;
    store.ForEach([&](const std::string&, const engine::StoredValue&) { ++count; });
    for (int n = 1; count < kSaveKeys; ++n) {
        progress.SetItemLevel(n, 100 + n);
        if (++count < kSaveKeys) {
            progress.SetAnimalCount(n, n % 3);
            ++count;
        }
        if (count < kSaveKeys) {
            progress.SetQueueSize(n, 5 + n % 6);
            ++count;
        }
        if (count < kSaveKeys) {
            progress.SetVisitAmount(n, std::to_string(12 * n * (100 + n)));
            ++count;
        }
    }
    store.Commit();
}

} // namespace bench
