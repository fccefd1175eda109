// The mirror's index, its writes and its warnings about values of the wrong kind.
#include "engine/store/MirroredStore.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace engine {

std::uint64_t MirroredStore::Hash(std::string_view key) {
    // Keys are short texts and this is the cost of every read and write: eight bytes at a time,
    // each word mixed by one multiplication, the end folded so that the table's low bits vary.
    constexpr std::uint64_t k = 0x9E3779B97F4A7C15ull;
    // The length must be in the seed: "a", "aa" and "aaa" all pack to the same tail word below,
    // and only their sizes tell them apart.
    std::uint64_t h = key.size() * k;
    const char* p = key.data();
    std::size_t left = key.size();
    while (left >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        h = (h ^ word) * k;
        h ^= h >> 32;
        p += 8;
        left -= 8;
    }
    // The last 1 to 7 bytes in at most two loads (they may overlap), no byte loop.
    std::uint64_t word = 0;
    if (left >= 4) {
        std::uint32_t first, last;
        std::memcpy(&first, p, 4);
        std::memcpy(&last, p + left - 4, 4);
        // With 5 bytes left the loads cover bytes 0 to 3 and 1 to 4, so none is missed.
        word = (std::uint64_t{first} << 32) | last;
    } else if (left > 0) {
        const auto byte = [&](std::size_t i) { return std::uint64_t{static_cast<unsigned char>(p[i])}; };
        word = (byte(0) << 16) | (byte(left / 2) << 8) | byte(left - 1);
    }
    h = (h ^ word) * k;
    return h ^ (h >> 31);
}

// Hashes the key, then probes linearly until the key or an empty bucket turns up. The empty bucket
// proves absence because keys are never removed singly, and the load limit in Insert guarantees
// that there is one.
MirroredStore::Entry* MirroredStore::Slot(std::string_view key) const {
    // A differing count is the sign that `values` was filled directly, without Insert.
    if (indexed != values.size()) {
        Reindex();
    }
    if (buckets.empty()) {
        return nullptr;
    }
    const std::uint64_t h = Hash(key);
    const std::size_t mask = buckets.size() - 1;
    for (std::size_t i = h & mask;; i = (i + 1) & mask) {
        const Bucket& b = buckets[i];
        if (!b.entry) {
            return nullptr;
        }
        const std::string& stored = b.entry->node->first;
        if (b.hash == h && stored.size() == key.size() &&
            std::memcmp(stored.data(), key.data(), key.size()) == 0) {
            return b.entry;
        }
    }
}

MirroredStore::Entry* MirroredStore::Insert(ValueMap::value_type& node) const {
    // Grows before the table would pass a quarter full: 64 buckets take 16 entries, and the 17th
    // (17 * 4 = 68) doubles them to 128. The size must stay a power of two for the mask to work.
    if ((indexed + 1) * 4 > buckets.size()) {
        std::vector<Bucket> old(std::max<std::size_t>(64, buckets.size() * 2));
        old.swap(buckets);
        const std::size_t mask = buckets.size() - 1;
        for (const Bucket& b : old) {
            if (b.entry) {
                std::size_t i = b.hash & mask;
                while (buckets[i].entry) {
                    i = (i + 1) & mask;
                }
                // Only the bucket moves; the Entry stays where it is, so slots kept in StoreKeys
                // survive growth.
                buckets[i] = b;
            }
        }
    }
    // There is no check for duplicates here: the caller must know that the key is not indexed yet.
    Entry* e = &entries.emplace_back(Entry{&node});
    ++indexed;
    const std::uint64_t h = Hash(node.first);
    const std::size_t mask = buckets.size() - 1;
    std::size_t i = h & mask;
    while (buckets[i].entry) {
        i = (i + 1) & mask;
    }
    buckets[i] = Bucket{h, e};
    return e;
}

void MirroredStore::DropIndex() const {
    entries.clear();
    buckets.clear();
    indexed = 0;
    // Entries just freed may still be cached in StoreKeys; the new epoch makes those keys resolve
    // again instead of following a dead pointer.
    epoch = NewEpoch();
}

// Rebuilt entries start with `pending` and `warned` false, whatever the old ones held.
void MirroredStore::Reindex() const {
    DropIndex();
    for (auto& node : const_cast<ValueMap&>(values)) {
        Insert(node);
    }
}

std::uint64_t MirroredStore::NewEpoch() {
    static std::atomic<std::uint64_t> last{0};
    // The first epoch is 1, which leaves 0 to mean a StoreKey that was never resolved.
    return ++last;
}

template <typename K>
void MirroredStore::PutText(const K& key, std::string_view value) {
    if (Entry* e = Slot(key)) {
        if (auto* text = std::get_if<std::string>(&e->node->second)) {
            if (*text == value) {
                return;
            }
            text->assign(value); // reuses the text's buffer: no allocation in the steady state
            e->warned = false;
            Changed(*e);
            return;
        }
    }
    // A missing key or a value of another kind ends here; Put looks the key up again and inserts
    // or replaces.
    Put(key, std::string(value));
}

void MirroredStore::SetString(const StoreKey& key, std::string_view value) {
    PutText(key, value);
}

void MirroredStore::SetString(std::string_view key, std::string_view value) {
    PutText(key, value);
}

void MirroredStore::DeleteAll() {
    // Entries point into the map's nodes, so the index must not outlive them.
    DropIndex();
    values.clear();
}

void MirroredStore::WarnOnce(std::string_view key, std::string_view message) const {
    Entry* e = Slot(key);
    // A missing key has no entry to remember the warning, so its message is logged on every call.
    if (e && e->warned) {
        return;
    }
    if (e) {
        e->warned = true;
    }
    Log::Warning(message);
}

void MirroredStore::ReportKind(std::string_view key, const StoredValue& found, ValueType wanted) const {
    WarnOnce(key,
             "The saved key \"" + std::string(key) + "\" holds " + KindName(TypeOf(found)) + " (" +
                 Describe(found) + ") where " + KindName(wanted) +
                 " belongs: its default is used, and the key is kept as it is until the game writes it.");
}

} // namespace engine
