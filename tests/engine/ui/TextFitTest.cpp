// Labels at the player's text size: as large as asked where the text fits its rect, else the
// largest size that fits, never larger than asked and never below the designed size.
#include "engine/ui/TextFit.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(TextFitTest, LabelsGrowWithTheTextSizeAsFarAsTheirRectsAllow) {
    struct Case {
        const char* text;
        float fontSize;
        Rect rect;
        float textScale;
        float expected; // 0: shrunk below the asked size, to the largest that fits
    } cases[] = {
        {"Level 3", 40.0f, {0, 0, 400, 80}, 1.0f, 40.0f},
        {"Level 3", 40.0f, {0, 0, 400, 80}, 1.5f, 60.0f},       // room to grow
        {"Level 3", 40.0f, {0, 0, 400, 60}, 1.5f, 0.0f},        // a line of 60 needs 70 units of height
        {"Parking Lot", 54.0f, {0, 0, 300, 200}, 1.25f, 67.5f}, // on two lines
        {"Parking Lot", 54.0f, {0, 0, 300, 140}, 1.25f, 0.0f},  // two lines, but not of 67.5
        {"More queue places for more visitors at once", 30.0f, {0, 0, 500, 120}, 1.5f, 0.0f}, // wraps
        {"", 40.0f, {0, 0, 10, 10}, 1.5f, 60.0f},                               // nothing to fit
        {"Unbreakablewordthatcannotfit", 40.0f, {0, 0, 100, 100}, 1.5f, 40.0f}, // as designed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" at " << c.textScale);
        Text text;
        text.text = c.text;
        text.fontSize = c.fontSize;
        const float size = TextFit::FontSize(text, c.rect, c.textScale);
        if (c.expected > 0.0f) {
            EXPECT_FLOAT_EQ(size, c.expected);
            continue;
        }
        EXPECT_LT(size, c.fontSize * c.textScale);
        EXPECT_GT(size, c.fontSize);
        EXPECT_TRUE(TextFit::Fits(c.text, size, false, c.rect));
        EXPECT_FALSE(TextFit::Fits(c.text, size + 0.5f, false, c.rect)) << "the largest that fits";
    }
}

TEST(TextFitTest, BreaksBetweenWordsAndCountsTheLines) {
    const Rect twoLines{0, 0, 300, 2 * TextFit::lineHeight * 40.0f};
    EXPECT_TRUE(TextFit::Fits("Ticket price", 40.0f, false, twoLines));
    EXPECT_TRUE(TextFit::Fits("Ticket\nprice", 40.0f, false, twoLines));
    EXPECT_FALSE(TextFit::Fits("Ticket\nprice\nnow", 40.0f, false, twoLines));
    EXPECT_FALSE(TextFit::Fits("Ticket price is up and up again", 40.0f, false, twoLines));
    EXPECT_GT(TextFit::Advance(U'W', true), TextFit::Advance(U'W', false)) << "bold is wider";
}

} // namespace
} // namespace engine
