// The window's fonts against the widths headless runs measure text by: at every pixel size the
// window draws text at (10 to 100 pixels on the screens it is made for), each printable character's
// advance, hinted as the window loads it, is no wider than the estimate, so a text that fits in a
// test fits on the screen.
#if PARKHAVEN_HAS_WINDOW

#include "app/window/TextAtlas.h"
#include "engine/ui/TextFit.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

namespace parkhaven {
namespace {

TEST(TextAtlasTest, NoAdvanceIsWiderThanTheHeadlessEstimate) {
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    for (const bool bold : {false, true}) {
        FT_Face face = nullptr;
        ASSERT_EQ(FT_New_Face(library, bold ? TextAtlas::boldFont : TextAtlas::regularFont, 0, &face), 0);
        int wider = 0;
        for (int pixels = 10; pixels <= 100; ++pixels) {
            FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels));
            for (char32_t c = U' '; c <= U'~'; ++c) {
                ASSERT_EQ(FT_Load_Char(face, c, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT), 0);
                const float advance = static_cast<float>(face->glyph->advance.x) / 64.0f;
                const float estimate = engine::TextFit::Advance(c, bold) * static_cast<float>(pixels);
                if (advance > estimate && ++wider <= 5) {
                    ADD_FAILURE() << (bold ? "bold " : "") << "'" << static_cast<char>(c) << "' at " << pixels
                                  << " px: " << advance << " > " << estimate;
                }
            }
        }
        EXPECT_EQ(wider, 0) << (bold ? "bold" : "regular");
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
}

} // namespace
} // namespace parkhaven

#endif
