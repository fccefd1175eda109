/*
 * Forms the texts of the saved keys and reads and writes the park's progress through them. KeysOf
 * makes the four keys of an item number and keeps them, so the key functions can hand out
 * references instead of building strings. SavedProgress pairs each key with a default and passes
 * the call on to the store. Its Raise methods read a value with that default, add one through
 * PlusOne and write the result. Amounts are digit texts, checked by CanonicalDigits when read
 * through ReadAmount; damaged ones are reported and left in the store.
 */
#include "profile/SavedKeys.h"

#include "engine/Engine.h"
#include "engine/store/KeyValueStore.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <vector>

namespace parkhaven {

namespace keys {
namespace {
// Item numbers whose keys are made once and kept: every enclosure a park can have, and 101 to
// 105. Others are made into one of a few slots used in turn (see the header).
constexpr int kKeptItems = 128;
// Counts slots filled for the first time, so it grows to `otherItemSlots` at most and does not
// fall when a slot is reused.
std::size_t otherSlotsUsed = 0;

struct ItemKeys {
    // The number is the prefix of all four texts: item 3 gives "3", "3count", "3queue" and "3AVA".
    explicit ItemKeys(const std::string& n)
        : level(n), count(n + "count"), queue(n + "queue"), visitAmount(n + "AVA") {}
    engine::StoreKey level, count, queue, visitAmount;
};

ItemKeys MakeItemKeys(int item) {
    return ItemKeys(std::to_string(item));
}

// Numbers 0 to 127 index a table built whole on the first call and never changed, so references
// into it last until the program ends. Any other number, negative ones included, is looked up in
// `others` and made there when absent.
const ItemKeys& KeysOf(int item) {
    static const std::vector<ItemKeys> kept = [] {
        std::vector<ItemKeys> all;
        all.reserve(kKeptItems);
        for (int i = 0; i < kKeptItems; ++i) {
            all.push_back(MakeItemKeys(i));
        }
        return all;
    }();
    if (item >= 0 && item < kKeptItems) {
        return kept[static_cast<std::size_t>(item)];
    }
    // Rare (no scene has such numbers): however many numbers come by, the keys held stay few.
    struct Other {
        int item;
        ItemKeys keys;
    };
    static std::array<std::optional<Other>, otherItemSlots> others;
    static std::size_t next = 0;
    // A number already held is returned without moving `next`, so slots are replaced in the order
    // they were filled, not by how recently they were used.
    for (const auto& other : others) {
        if (other && other->item == item) {
            return other->keys;
        }
    }
    // With 64 slots, the 65th different number lands in slot 0 again and replaces the first one.
    std::optional<Other>& slot = others[next];
    next = (next + 1) % others.size();
    // Has to be tested before the emplace below, after which the slot is never empty.
    if (!slot) {
        ++otherSlotsUsed;
    }
    // This destroys the keys the slot held before, so references to their texts end here.
    slot.emplace(Other{item, MakeItemKeys(item)});
    return slot->keys;
}

const engine::StoreKey& ParkingAmountKey();
const engine::StoreKey& TicketAmountKey();
} // namespace

// Lies between 128 and 192; the kept items are counted even before the table is built.
std::size_t ItemKeysHeld() {
    return static_cast<std::size_t>(kKeptItems) + otherSlotsUsed;
}

const std::string& Level(int item) {
    return KeysOf(item).level.Text();
}
const std::string& AnimalCount(int n) {
    return KeysOf(n).count.Text();
}
const std::string& Queue(int n) {
    return KeysOf(n).queue.Text();
}
const std::string& VisitAmount(int n) {
    return KeysOf(n).visitAmount.Text();
}
namespace {
// "101" + "LA", joined once on the first call. Keeping a resolved StoreKey lets ReadAmount look
// the value up without forming the text again.
const engine::StoreKey& ParkingAmountKey() {
    static const engine::StoreKey key(Level(items::parkingLot) + "LA");
    return key;
}
const engine::StoreKey& TicketAmountKey() {
    static const engine::StoreKey key(Level(items::ticketOffice) + "TA");
    return key;
}
} // namespace
const std::string& ParkingAmount() {
    return ParkingAmountKey().Text();
}
const std::string& TicketAmount() {
    return TicketAmountKey().Text();
}
const std::string& ParkingSecurity() {
    static const std::string key = Level(items::parkingLot) + "security";
    return key;
}
const std::string& ParkingCctv() {
    static const std::string key = Level(items::parkingLot) + "cctv";
    return key;
}
const std::string& IssueTime() {
    static const std::string key = Level(items::ticketOffice) + "time";
    return key;
}
// This is the same text as AnimalCount(102) would give, so enclosure numbers must stay clear of
// the item numbers from 101 on.
const std::string& ExtraCounters() {
    static const std::string key = Level(items::ticketOffice) + "count";
    return key;
}
const std::string& LastAreaCost() {
    static const std::string key = "lastareacost";
    return key;
}
const std::string& BulkBuy() {
    static const std::string key = "bulkbuy";
    return key;
}
const std::string& PendingLevelReward() {
    static const std::string key = "levelreward";
    return key;
}
} // namespace keys

// "0075" gives "75"; "12a" and "-5" give nothing. The length is not limited, so amounts beyond 64
// bits pass as well.
std::optional<std::string> CanonicalDigits(std::string_view stored) {
    if (stored.empty() ||
        !std::all_of(stored.begin(), stored.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    // A text of zeros alone has no other digit to start from, so "000" becomes a single "0" rather
    // than an empty text.
    const auto first = stored.find_first_not_of('0');
    return std::string(first == std::string_view::npos ? std::string_view("0") : stored.substr(first));
}

// The limit is tested before adding because overflow of a signed integer is undefined. 2147483647
// comes back unchanged, and -1 becomes 0.
std::int32_t PlusOne(const engine::KeyValueStore& store, std::string_view key, std::int32_t value) {
    if (value == std::numeric_limits<std::int32_t>::max()) {
        store.WarnOnce(key, "The saved key \"" + std::string(key) +
                                "\" is at the largest value it can hold (" + std::to_string(value) +
                                "): it stays there.");
        return value;
    }
    return value + 1;
}

SavedProgress SavedProgress::Current() {
    return SavedProgress(engine::Engine::Current().Store());
}

namespace {
// A read through a resolved key, with the store's own report of a value of another kind.
std::int32_t ReadInt(const engine::KeyValueStore& store, const engine::StoreKey& key, std::int32_t def) {
    const engine::StoredValue* v = store.Find(key);
    if (!v) {
        return def;
    }
    const auto* i = std::get_if<std::int32_t>(v);
    return i ? *i : store.GetInt(key.Text(), def);
}
// An amount: a big number, or `def` (a text that is not one is reported once).
std::string ReadAmount(const engine::KeyValueStore& store, const engine::StoreKey& key,
                       const std::string& def) {
    const engine::StoredValue* v = store.Find(key);
    if (!v) {
        return def;
    }
    const auto* text = std::get_if<std::string>(v);
    if (!text) {
        return store.GetString(key.Text(), def);
    }
    if (std::optional<std::string> amount = CanonicalDigits(*text)) {
        return std::move(*amount);
    }
    store.WarnOnce(key.Text(), "The saved amount \"" + key.Text() + "\" is not a number (" +
                                   engine::Describe(*v) + "): " + def +
                                   " is used, and the key is kept as it is until the game writes it.");
    return def;
}
} // namespace

std::int32_t SavedProgress::ItemLevel(int item) const {
    return ReadInt(*store, keys::KeysOf(item).level, 1);
}
// Differs from ItemLevel only for a missing key, 0 here against 1 there. Prices need at least one
// level to multiply by, so the two must not be swapped.
std::int32_t SavedProgress::ItemLevelShown(int item) const {
    return ReadInt(*store, keys::KeysOf(item).level, 0);
}
void SavedProgress::SetItemLevel(int item, std::int32_t level) {
    store->SetInt(keys::Level(item), level);
}
// The first purchase on a missing key counts from 1 and stores 2. At the largest integer the same
// value is written again.
std::int32_t SavedProgress::RaiseItemLevel(int item) {
    const std::int32_t level = PlusOne(*store, keys::Level(item), ItemLevel(item));
    SetItemLevel(item, level);
    return level;
}

std::int32_t SavedProgress::AnimalCount(int n) const {
    return store->GetInt(keys::AnimalCount(n), 0);
}
void SavedProgress::SetAnimalCount(int n, std::int32_t count) {
    store->SetInt(keys::AnimalCount(n), count);
}
// No upper limit is applied here, so the caller decides beforehand whether another animal may be
// bought.
std::int32_t SavedProgress::RaiseAnimalCount(int n) {
    const std::int32_t count = PlusOne(*store, keys::AnimalCount(n), AnimalCount(n));
    SetAnimalCount(n, count);
    return count;
}
std::int32_t SavedProgress::QueueSize(int n) const {
    return store->GetInt(keys::Queue(n), 5);
}
// The 0 tells a key that was never written from a stored size, which QueueSize hides behind its 5.
std::int32_t SavedProgress::QueueSizeStored(int n) const {
    return store->GetInt(keys::Queue(n), 0);
}
void SavedProgress::SetQueueSize(int n, std::int32_t size) {
    store->SetInt(keys::Queue(n), size);
}
// On a missing key the first purchase stores 6, not 1, because QueueSize supplies the 5 starting
// places.
std::int32_t SavedProgress::RaiseQueueSize(int n) {
    const std::int32_t size = PlusOne(*store, keys::Queue(n), QueueSize(n));
    SetQueueSize(n, size);
    return size;
}

// A stored 9 or 4 reads as 5 with a warning and stays in the store until SetIssueTime replaces it.
std::int32_t SavedProgress::IssueTime() const {
    // 5, and one more for each of the three shorter issuing times bought.
    constexpr std::int32_t unbought = 5, allBought = 8;
    const std::int32_t value = store->GetInt(keys::IssueTime(), unbought);
    if (value < unbought || value > allBought) {
        store->WarnOnce(keys::IssueTime(),
                        "The saved issuing time \"" + keys::IssueTime() + "\" is " + std::to_string(value) +
                            ", which the game never saves (5 to 8): " + std::to_string(unbought) +
                            " is used, and the key is kept as it is until the game writes it.");
        return unbought;
    }
    return value;
}
void SavedProgress::SetIssueTime(std::int32_t value) {
    store->SetInt(keys::IssueTime(), value);
}
// Counts from the checked value, so a stored 20 is raised from 5 to 6. Call it only below 8: a 9
// would be written and then read back as 5.
std::int32_t SavedProgress::RaiseIssueTime() {
    const std::int32_t value = PlusOne(*store, keys::IssueTime(), IssueTime());
    SetIssueTime(value);
    return value;
}
std::int32_t SavedProgress::ExtraCounters() const {
    return store->GetInt(keys::ExtraCounters(), 0);
}
void SavedProgress::SetExtraCounters(std::int32_t value) {
    store->SetInt(keys::ExtraCounters(), value);
}
std::int32_t SavedProgress::RaiseExtraCounters() {
    const std::int32_t value = PlusOne(*store, keys::ExtraCounters(), ExtraCounters());
    SetExtraCounters(value);
    return value;
}
bool SavedProgress::HasSecurity() const {
    return store->GetInt(keys::ParkingSecurity(), 0) > 0;
}
void SavedProgress::SetSecurity() {
    store->SetInt(keys::ParkingSecurity(), 1);
}
bool SavedProgress::HasCctv() const {
    return store->GetInt(keys::ParkingCctv(), 0) > 0;
}
void SavedProgress::SetCctv() {
    store->SetInt(keys::ParkingCctv(), 1);
}

// Tells only that the key exists. A damaged amount still counts as present, although VisitAmount
// then returns `def`.
bool SavedProgress::HasVisitAmount(int n) const {
    return store->HasKey(keys::VisitAmount(n));
}
std::string SavedProgress::VisitAmount(int n, const std::string& def) const {
    return ReadAmount(*store, keys::KeysOf(n).visitAmount, def);
}
void SavedProgress::SetVisitAmount(int n, const std::string& amount) {
    store->SetString(keys::VisitAmount(n), amount);
}
std::string SavedProgress::ParkingAmount(const std::string& def) const {
    return ReadAmount(*store, keys::ParkingAmountKey(), def);
}
void SavedProgress::SetParkingAmount(const std::string& amount) {
    store->SetString(keys::ParkingAmount(), amount);
}
std::string SavedProgress::TicketAmount(const std::string& def) const {
    return ReadAmount(*store, keys::TicketAmountKey(), def);
}
void SavedProgress::SetTicketAmount(const std::string& amount) {
    store->SetString(keys::TicketAmount(), amount);
}

std::int32_t SavedProgress::PendingLevelReward() const {
    return store->GetInt(keys::PendingLevelReward(), 0);
}
// Passing 0 marks the reward as taken, since 0 is also what a missing key reads as.
void SavedProgress::SetPendingLevelReward(std::int32_t level) {
    store->SetInt(keys::PendingLevelReward(), level);
}
bool SavedProgress::HasLastAreaCost() const {
    return store->HasKey(keys::LastAreaCost());
}
// Read with GetString and not ReadAmount, so the digits are not checked here and leading zeros
// stay.
std::string SavedProgress::LastAreaCost(const std::string& def) const {
    return store->GetString(keys::LastAreaCost(), def);
}
void SavedProgress::SetLastAreaCost(const std::string& cost) {
    store->SetString(keys::LastAreaCost(), cost);
}

// These texts are the keys in existing saves, so changing one would make its tutorial count as
// unseen. They do not follow the enum's positions: OfficePanel is fifth but uses "t5", and "t4" is
// not used.
const char* SavedProgress::FlagKey(TutorialFlag flag) {
    switch (flag) {
    case TutorialFlag::Opening:
        return "t0";
    case TutorialFlag::FirstEnclosurePanel:
        return "t1";
    case TutorialFlag::HelicopterMarker:
        return "t2";
    case TutorialFlag::ShipButton:
        return "t3";
    case TutorialFlag::OfficePanel:
        return "t5";
    }
    // Reached only by a value without a case. A new flag needs its own case above, or it would
    // share "t0" with Opening.
    return "t0";
}

// Any non-zero value counts as seen, though MarkTutorialSeen writes 1.
bool SavedProgress::TutorialSeen(TutorialFlag flag) const {
    return store->GetInt(FlagKey(flag), 0) != 0;
}
void SavedProgress::MarkTutorialSeen(TutorialFlag flag) {
    store->SetInt(FlagKey(flag), 1);
}

} // namespace parkhaven
