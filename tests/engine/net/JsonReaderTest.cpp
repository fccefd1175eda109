// The JSON reader refuses hostile texts before building a tree, and keeps members in the
// text's order so a feed's cells can be read by position.
#include "engine/net/JsonReader.h"
#include "engine/net/JsonView.h"

#include <gtest/gtest.h>

using engine::JsonLimits;
using engine::JsonReader;
using engine::JsonView;

namespace {

std::string Nested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

TEST(JsonReader, RefusesWhatPassesALimitOrIsNotJson) {
    JsonLimits limits;
    limits.maxBytes = 1000;
    limits.maxDepth = 8;
    limits.maxValues = 50;
    struct Case {
        const char* name;
        std::string text;
        bool ok;
        const char* errorHas;
    };
    const Case cases[] = {
        {"depth at the limit", Nested(8), true, ""},
        {"one level deeper", Nested(9), false, "deeper than 8"},
        {"deep objects",
         [] {
             std::string t;
             for (int i = 0; i < 9; ++i) {
                 t += "{\"a\":";
             }
             return t + "1" + std::string(9, '}');
         }(),
         false, "deeper than 8"},
        {"a million brackets", std::string(1000000, '['), false, "over the limit of 1000"},
        {"size at the limit", "\"" + std::string(998, 'x') + "\"", true, ""},
        {"one byte over", "\"" + std::string(999, 'x') + "\"", false, "1001 bytes"},
        {"many values",
         [] {
             std::string t = "[";
             for (int i = 0; i < 60; ++i) {
                 t += i ? ",1" : "1";
             }
             return t + "]";
         }(),
         false, "more than 50 values"},
        {"bad UTF-8 in a text", "[\"\xC3\x28\"]", false, "UTF-8"},
        {"truncated", "{\"feed\":{\"entry\":[", false, "not valid JSON"},
        {"trailing garbage", "[1] x", false, "not valid JSON"},
        {"empty", "", false, "not valid JSON"},
        {"NUL inside", std::string("[1,\0 2]", 7), false, "not valid JSON"},
        {"plain text", "hello", false, "not valid JSON"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto tree = JsonReader::Parse(c.text, error, limits);
        EXPECT_EQ(tree.has_value(), c.ok) << c.name << ": " << error;
        if (!c.ok) {
            EXPECT_NE(error.find(c.errorHas), std::string::npos) << c.name << ": " << error;
        }
    }
    // Within the default size, a million open brackets stop at the default depth.
    std::string error;
    EXPECT_FALSE(JsonReader::Parse(std::string(1000000, '['), error));
    EXPECT_EQ(error, "nested deeper than 64 levels");
}

TEST(JsonView, ReadsMembersByNameAndByPositionAndNeverOutOfRange) {
    std::string error;
    const auto tree = JsonReader::Parse(
        R"({"feed":{"entry":[{"z":{"$t":"first"},"a":{"$t":"second"},"m":5}]},"list":[1,"two"]})", error);
    ASSERT_TRUE(tree) << error;
    const JsonView root(*tree);
    const JsonView entry = root.Member("feed").Member("entry").At(0);
    EXPECT_EQ(entry.Count(), 3u);
    EXPECT_EQ(entry.At(0).Member("$t").Text(), "first"); // the text's order, not sorted by name
    EXPECT_EQ(entry.At(1).Member("$t").Text(), "second");
    EXPECT_EQ(root.Member("list").At(1).Text(), "two");

    // Whatever is missing or of another type reads as nothing, however deep the chain.
    EXPECT_FALSE(entry.At(3).Exists());
    EXPECT_EQ(entry.At(2).Text(), "");  // a number has no text
    EXPECT_EQ(entry.At(2).Count(), 0u); // nor members
    EXPECT_EQ(root.Member("list").Member("x").Count(), 0u);
    EXPECT_EQ(root.Member("none").At(7).Member("$t").Text(), "");
    EXPECT_FALSE(JsonView().At(0).Exists());
}

} // namespace
