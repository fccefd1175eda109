// The named fields are the references the controller holds: none left out, none twice, and the
// names are the fields' own.
#include "game/GameManager.h"

#include "engine/scene/FieldVisitor.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

namespace parkhaven {
namespace {

// Keeps the address of each reference visited, so that the two walks are compared by identity and
// not by what the references point at.
class Collect final : public engine::RefVisitor {
public:
    void Visit(engine::RefBase& ref) override { refs.push_back(&ref); }
    std::vector<const engine::RefBase*> refs;
};

class Named final : public engine::FieldVisitor {
public:
    void Field(std::string_view name, const engine::RefBase& ref) override { Add(name, {&ref}); }
    void List(std::string_view name, const std::vector<const engine::RefBase*>& list) override {
        Add(name, list);
    }
    void Add(std::string_view name, const std::vector<const engine::RefBase*>& list) {
        // A name already in the map makes emplace return false, which fails the test but lets the
        // walk go on.
        EXPECT_TRUE(names.emplace(name, list.size()).second) << "named twice: " << name;
        refs.insert(refs.end(), list.begin(), list.end());
    }
    std::map<std::string, std::size_t, std::less<>> names;
    std::vector<const engine::RefBase*> refs;
};

TEST(GameManagerFieldsTest, NamesEveryReferenceOnce) {
    GameManager gm;
    // Both lists are given elements before the walks, as an empty list would have no references to
    // compare.
    gm.buyIsland.resize(gm.Park().islands.size());
    gm.areas.resize(3);
    Collect all;
    gm.VisitRefs(all);
    Named named;
    gm.VisitFields(named);
    // Multisets ignore the order of the two walks but keep duplicates, so a reference left out or
    // visited twice on one side shows up as a difference.
    EXPECT_EQ(std::multiset<const engine::RefBase*>(named.refs.begin(), named.refs.end()),
              std::multiset<const engine::RefBase*>(all.refs.begin(), all.refs.end()));
    EXPECT_EQ(named.names.at("buyIsland"), 12u);
    EXPECT_EQ(named.names.at("areas"), 3u);
    EXPECT_TRUE(named.names.contains("UEB1upgrade"));
    EXPECT_TRUE(named.names.contains("marketingActiveBtns"));
}

} // namespace
} // namespace parkhaven
