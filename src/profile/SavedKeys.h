// The catalogue of saved keys: the one place where key texts are formed, with the kind of value
// each holds and the defaults its readers use. Nothing else in the game spells a key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class KeyValueStore;
}

namespace parkhaven {

// Item numbers: enclosures are 1, 2, 3, ...; these name the other items.
namespace items {
inline constexpr int parkingLot = 101;
inline constexpr int ticketOffice = 102;
inline constexpr int office = 103;        // tap target only
inline constexpr int investorOffer = 104; // tap target only
inline constexpr int shipOffer = 105;     // tap target only
} // namespace items

namespace keys {
// The player profile's keys.
inline constexpr const char* profileQuality = "_quality";
inline constexpr const char* profileSound = "_sound";
inline constexpr const char* profileMusic = "_music";
inline constexpr const char* profileLevel = "_Level";
inline constexpr const char* profileLevelUnlock = "_LevelUnlock";
inline constexpr const char* profileScore = "_score";
inline constexpr const char* profileDiamonds = "_diamonds";
inline constexpr const char* profileShowAds = "_showads";
// The accessibility settings, saved beside the volumes: the text size in percent (100, 125 or
// 150; default 100) and reduced motion (integer flag; default 0).
inline constexpr const char* profileTextSize = "_textSize";
inline constexpr const char* profileReducedMotion = "_reducedMotion";

// Key forms of the park's progress. `n` is an enclosure number, `item` any item with a level.
// The texts are made once; the readers on hot paths (every income) build no string. The keys of
// items 0 to 127 are kept for good; those of any other number are made into one of
// `otherItemSlots` slots used in turn, so a text of such a number stays valid only until that many
// other such numbers have been formed (copy it to keep it).
inline constexpr std::size_t otherItemSlots = 64;
// How many items' keys are held now: the 128 kept and the other slots in use.
std::size_t ItemKeysHeld();
const std::string& Level(int item);    // integer: "3", "101", "102"
const std::string& AnimalCount(int n); // integer: "3count", extra animals 0..2
const std::string& Queue(int n);       // integer: "3queue", queue places 5..10
const std::string& VisitAmount(int n); // big number: "3AVA"
const std::string& ParkingAmount();    // big number: "101LA"
const std::string& TicketAmount();     // big number: "102TA"
const std::string& ParkingSecurity();  // integer flag: "101security"
const std::string& ParkingCctv();      // integer flag: "101cctv"
const std::string& IssueTime();        // integer: "102time", 5 + issuing-time upgrades bought
const std::string& ExtraCounters();    // integer: "102count", extra ticket counters 0..2
const std::string& LastAreaCost();     // big number: "lastareacost", price of the next island
const std::string& BulkBuy();          // integer: "bulkbuy", row 1's bulk setting 0 x1, 1 x10, 2 x100, 3 Max
const std::string&
PendingLevelReward(); // integer: "levelreward", the level whose reward is not taken yet; 0 none
// The statistics (stats/ParkStatistics): all-time figures, and the last hour's minutes.
inline constexpr const char* statsTotals = "_statsTotals";   // text
inline constexpr const char* statsHistory = "_statsHistory"; // text
// An unreadable statistics text is kept here when the figures start again from zero.
inline constexpr const char* statsTotalsUnreadable = "_statsTotalsUnreadable";   // text
inline constexpr const char* statsHistoryUnreadable = "_statsHistoryUnreadable"; // text
// Wall-clock seconds since 1970 of the last frame, as digits (text): the time away is measured from it.
inline constexpr const char* lastFrameTime = "_lastFrameTime";
} // namespace keys

// A big number as stored in a save, made canonical (leading zeros dropped); nothing when the text
// is not one: empty, or anything but the digits 0 to 9 (no sign, no blanks).
std::optional<std::string> CanonicalDigits(std::string_view stored);

// `value` + 1 for a value read from `key`: at the largest 32-bit integer the value stays where it
// is (said once as a warning naming the key), so no stored level or counter wraps. Values below
// 0 count up as any other.
std::int32_t PlusOne(const engine::KeyValueStore& store, std::string_view key, std::int32_t value);

// The first-run tutorials whose showing is remembered, each under its own flag.
enum class TutorialFlag {
    Opening,             // "t0": tutorial 0 has been started
    FirstEnclosurePanel, // "t1": tutorial 3
    HelicopterMarker,    // "t2": tutorial 4
    ShipButton,          // "t3": tutorial 5
    OfficePanel,         // "t5": tutorial 6
};

// Reads and writes the park's progress with each reader's default. Every call goes to the
// store: nothing is cached here.
class SavedProgress {
public:
    // Progress in the running engine's store.
    static SavedProgress Current();
    explicit SavedProgress(engine::KeyValueStore& kv) : store(&kv) {}

    // An item's level as prices, charges and incomes see it: a missing key is level 1.
    std::int32_t ItemLevel(int item) const;
    // An item's level as the level bar and the stage sets see it: a missing key is 0.
    std::int32_t ItemLevelShown(int item) const;
    void SetItemLevel(int item, std::int32_t level);
    // A level purchase: the level read with default 1, plus 1 (see PlusOne), written; returns it.
    std::int32_t RaiseItemLevel(int item);

    std::int32_t AnimalCount(int n) const; // default 0
    void SetAnimalCount(int n, std::int32_t count);
    std::int32_t RaiseAnimalCount(int n);      // +1 from the default 0; returns the new count
    std::int32_t QueueSize(int n) const;       // default 5
    std::int32_t QueueSizeStored(int n) const; // default 0: whether a queue place was ever bought
    void SetQueueSize(int n, std::int32_t size);
    std::int32_t RaiseQueueSize(int n); // +1 from the default 5; returns the new size

    // Default 5; a value the game never writes (outside 5 to 8) reads as 5, with a warning.
    std::int32_t IssueTime() const;
    void SetIssueTime(std::int32_t value);
    std::int32_t RaiseIssueTime();      // +1 from the default 5
    std::int32_t ExtraCounters() const; // default 0
    void SetExtraCounters(std::int32_t value);
    std::int32_t RaiseExtraCounters(); // +1 from the default 0
    bool HasSecurity() const;          // bought when greater than 0
    void SetSecurity();
    bool HasCctv() const;
    void SetCctv();

    // The amounts read as `def` when they are missing, and when they are not a big number (said
    // once in a warning naming the key and the value).
    bool HasVisitAmount(int n) const;
    std::string VisitAmount(int n, const std::string& def) const;
    void SetVisitAmount(int n, const std::string& amount);
    std::string ParkingAmount(const std::string& def) const;
    void SetParkingAmount(const std::string& amount);
    std::string TicketAmount(const std::string& def) const;
    void SetTicketAmount(const std::string& amount);

    bool HasLastAreaCost() const;
    std::string LastAreaCost(const std::string& def) const;
    void SetLastAreaCost(const std::string& cost);

    // True once the tutorial has been shown (its flag reads non-zero).
    // The level whose level-up reward waits to be taken (0: none), so a closed game offers it again.
    std::int32_t PendingLevelReward() const;
    void SetPendingLevelReward(std::int32_t level);

    bool TutorialSeen(TutorialFlag flag) const;
    void MarkTutorialSeen(TutorialFlag flag);
    static const char* FlagKey(TutorialFlag flag);

private:
    engine::KeyValueStore* store;
};

} // namespace parkhaven
