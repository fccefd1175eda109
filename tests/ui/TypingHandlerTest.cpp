// The typing effect: each showing types the label's text out over 2 s, tags and characters whole.
#include "ui/TypingHandler.h"

#include "content/Builder.h"
#include "engine/Engine.h"
#include "engine/store/MemoryStore.h"

#include <gtest/gtest.h>

namespace parkhaven {
namespace {

TEST(TypingHandlerTest, TypesTheTextOutInTwoSecondsWithTagsAndCharactersWhole) {
    engine::MemoryStore store;
    engine::Engine engine(store);
    auto scene = std::make_unique<engine::Scene>("Fixture");
    content::Builder b(*scene);
    engine::Object* canvas = b.Canvas();
    const std::string full = "<b>Café</b> opens!";
    engine::Text* label = b.Label("Line", canvas, content::Layout::Fill(), full);
    // Hidden before the handler is added, so the first SetActive(true) below counts as a showing.
    label->GetObject()->SetActive(false);
    label->GetObject()->AddComponent<TypingHandler>();
    engine.LoadScene(std::move(scene));

    for (int showing = 0; showing < 2; ++showing) {
        label->GetObject()->SetActive(true);
        EXPECT_EQ(label->text, "") << "each showing starts empty";
        std::size_t last = 0;
        bool partlyTyped = false;
        for (int frame = 0; frame < 99; ++frame) {
            engine.Step(0.02);
            const std::string& seen = label->text;
            EXPECT_EQ(full.compare(0, seen.size(), seen), 0) << seen;
            EXPECT_GE(seen.size(), last);
            last = seen.size();
            // Never half a tag and never half of the two bytes of "é".
            EXPECT_EQ(std::count(seen.begin(), seen.end(), '<'), std::count(seen.begin(), seen.end(), '>'))
                << seen;
            // The "é" starts at byte 6, so a length of 7 would cut it in two.
            EXPECT_NE(seen.size(), full.find("é") + 1) << seen;
            // More than the 3 bytes of the opening tag but less than the whole line, which rules
            // out text that appears all at once.
            partlyTyped = partlyTyped || (seen.size() > 3 && seen.size() < full.size());
        }
        EXPECT_TRUE(partlyTyped);
        engine.Step(0.02);
        engine.Step(0.02);
        EXPECT_EQ(label->text, full);
        label->GetObject()->SetActive(false);
    }
}

} // namespace
} // namespace parkhaven
