// Fuzz target: a feed from outside through the JSON reader and a walk over it the way the
// cross-promotion slots read a spreadsheet feed (entries, cells by position, "$t" texts). Whatever
// the bytes, the reader must refuse or accept without a crash, a hang or a read out of range, and
// an accepted tree must survive a round trip. The slots' own pick runs over every accepted tree.
#include "engine/net/JsonReader.h"
#include "engine/net/JsonView.h"
#include "services/CrossPromoGoogleSheet.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr engine::JsonLimits limits{256u << 10, 32, 1u << 16};

// Touches every value; the reader's depth limit bounds the recursion.
std::size_t Walk(const engine::JsonView& v, int depth) {
    if (depth > limits.maxDepth + 1) {
        std::abort(); // the depth limit let a deeper tree through
    }
    std::size_t seen = 1 + v.Text().size();
    for (std::size_t i = 0; i < v.Count(); ++i) {
        seen += Walk(v.At(i), depth + 1);
    }
    return seen;
}

// The slots' reading of a list feed: entry members by position, columns from position 6.
std::size_t ReadFeed(const engine::JsonView& root) {
    const engine::JsonView entries = root.Member("feed").Member("entry");
    std::size_t cells = 0;
    for (std::size_t columns = 1; columns <= 6; ++columns) {
        for (std::size_t i = 0; i < entries.Count() + 1; ++i) { // one past the end on purpose
            const engine::JsonView entry = entries.At(i);
            const bool enabled = entry.At(columns + 5).Member("$t").Text() == "TRUE";
            for (std::size_t c = 6; c < entry.Count() + 2; ++c) {
                cells += enabled ? entry.At(c).Member("$t").Text().size() : 0;
            }
        }
    }
    return cells;
}

std::size_t accepted = 0;

} // namespace

// Inputs the reader accepted so far (the standalone driver reports it).
std::size_t FeedFuzzAccepted() {
    return accepted;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto tree = engine::JsonReader::Parse(text, error, limits);
    if (!tree) {
        if (error.empty()) {
            std::abort(); // a refusal always says why
        }
        return 0;
    }
    ++accepted;
    const engine::JsonView root(*tree);
    // The slots' own pick over the feed, for every sheet width it might be read with.
    std::size_t candidates = 0;
    for (std::int32_t columns : {0, 3, 4, 7}) {
        const auto pick =
            parkhaven::CrossPromoGoogleSheet::EligibleRows(*tree, columns, {0, 2}, "com.example.one", "1");
        for (std::int32_t row : pick.rows) {
            if (row < 0 || static_cast<std::size_t>(row) >= pick.table.size() ||
                pick.table[static_cast<std::size_t>(row)].size() != static_cast<std::size_t>(columns)) {
                std::abort(); // a candidate is always a whole row of the table
            }
        }
        candidates += pick.rows.size();
    }
    volatile std::size_t sink = Walk(root, 0) + ReadFeed(root) + candidates;
    (void)sink;
    // What was accepted prints and reads back to the same tree.
    const std::string again = tree->dump();
    const auto reread = engine::JsonReader::Parse(again, error, limits);
    if (!reread || *reread != *tree) {
        std::abort();
    }
    return 0;
}
