// A save as a player has it after some hours: the profile with a 60-digit balance, and the
// park's progress keys in the forms the game writes them, 250 keys in all.
#pragma once

#include "engine/store/KeyValueStore.h"
#include "profile/Preferences.h"
#include "profile/SavedKeys.h"

#include <fstream>
#include <regex>
#include <stdexcept>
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

// The keys of a file of save rows as docs/ writes them for the README's pictures (SQL lines
// INSERT ... VALUES ('key', kind, value); kind 1 an integer, 2 a float, 3 a text), into `store`.
inline void LoadSaveRows(const std::string& file, engine::KeyValueStore& store) {
    std::ifstream in(file);
    if (!in) {
        throw std::runtime_error("cannot read " + file);
    }
    const std::regex row(R"(VALUES \('([^']*)', ([123]), ('([^']*)'|[-0-9.]+)\);)");
    std::string line;
    while (std::getline(in, line)) {
        std::smatch m;
        if (!std::regex_search(line, m, row)) {
            continue;
        }
        const std::string key = m[1];
        const std::string kind = m[2];
        if (kind == "1") {
            store.SetInt(key, std::stoi(m[3]));
        } else if (kind == "2") {
            store.SetFloat(key, std::stof(m[3]));
        } else {
            store.SetString(key, m[4].str());
        }
    }
}

} // namespace bench
