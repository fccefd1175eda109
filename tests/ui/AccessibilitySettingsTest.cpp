// The text size and reduced motion: read from the save at start (a value that is not a choice
// reads as the default), changed by the settings panel's buttons, kept for the next start.
#include "ui/AccessibilitySettings.h"

#include "engine/tween/Tweens.h"
#include "profile/SavedKeys.h"
#include "support/PlayFixture.h"

#include <gtest/gtest.h>

namespace parkhaven {
namespace {

// Runs the whole game screen and checks the settings where they take effect: the canvas's scale,
// the tweens, and the panel's labels and colours. Each test has a fixture, and so a store, of its
// own.
class AccessibilitySettingsTest : public ::testing::Test {
protected:
    engine::Canvas& Canvas() { return *park.Path("Canvas")->GetComponent<engine::Canvas>(); }
    glm::vec4 Colour(const char* button) { return park.Path(button)->GetComponent<engine::Image>()->color; }
    bool Click(const char* button) { return park.Path(button)->GetComponent<engine::Button>()->Click(); }

    testing::PlayFixture park;
};

TEST_F(AccessibilitySettingsTest, TheSavedSettingsTakeEffectAtStart) {
    // The text size is saved in percent and applied as a factor: 125 gives 1.25. A saved 400 or
    // "big" must give 1, the same as no saved value.
    struct Case {
        const char* name;
        std::function<void(engine::KeyValueStore&)> save;
        float textScale;
        bool reduced;
    } cases[] = {
        {"a new game", [](engine::KeyValueStore&) {}, 1.0f, false},
        {"125 and reduced",
         [](engine::KeyValueStore& s) {
             s.SetInt(keys::profileTextSize, 125);
             s.SetInt(keys::profileReducedMotion, 1);
         },
         1.25f, true},
        {"150", [](engine::KeyValueStore& s) { s.SetInt(keys::profileTextSize, 150); }, 1.5f, false},
        {"a size that is no choice", [](engine::KeyValueStore& s) { s.SetInt(keys::profileTextSize, 400); },
         1.0f, false},
        {"a text where a number belongs",
         [](engine::KeyValueStore& s) { s.SetString(keys::profileTextSize, "big"); }, 1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one store. Without this, the reduced motion saved by the second case
        // would still be on in the third, which expects it off. The save is filled before Start
        // because the settings are read there.
        park.own.DeleteAll();
        c.save(park.own);
        park.Start();
        EXPECT_FLOAT_EQ(Canvas().textScale, c.textScale);
        EXPECT_EQ(park.GetTweens().ReducedMotion(), c.reduced);
        EXPECT_EQ(park.Label("Canvas/SettingsPanel/ReducedMotion/Label"), c.reduced ? "On" : "Off");
    }
}

TEST_F(AccessibilitySettingsTest, TheButtonsChangeAndSaveTheSettingsForTheNextStart) {
    park.Start();
    park.gm->settingsPanel->SetActive(true);
    // On a new save 100 is the size in use, so its button shows the colour of a picked choice. The
    // test compares with that and needs no fixed colour of its own.
    const glm::vec4 chosen = Colour("Canvas/SettingsPanel/TextSize100");
    EXPECT_NE(Colour("Canvas/SettingsPanel/TextSize150"), chosen);

    ASSERT_TRUE(Click("Canvas/SettingsPanel/TextSize150"));
    ASSERT_TRUE(Click("Canvas/SettingsPanel/ReducedMotion"));
    EXPECT_FLOAT_EQ(Canvas().textScale, 1.5f);
    EXPECT_TRUE(park.GetTweens().ReducedMotion());
    EXPECT_EQ(Colour("Canvas/SettingsPanel/TextSize150"), chosen);
    EXPECT_NE(Colour("Canvas/SettingsPanel/TextSize100"), chosen);
    EXPECT_EQ(park.Label("Canvas/SettingsPanel/ReducedMotion/Label"), "On");
    park.Run(0.1); // committed with the frame

    park.Start(); // the game screen again, on the same save
    EXPECT_EQ(park.own.GetInt(keys::profileTextSize), 150);
    EXPECT_FLOAT_EQ(Canvas().textScale, 1.5f);
    EXPECT_TRUE(park.GetTweens().ReducedMotion());

    // The restart made a new game screen, so the panel is reached through gm again and opened
    // again.
    park.gm->settingsPanel->SetActive(true);
    ASSERT_TRUE(Click("Canvas/SettingsPanel/ReducedMotion"));
    EXPECT_FALSE(park.GetTweens().ReducedMotion()) << "a second click turns it off";
    // No frame has run since the click, so the store must hold the new value at once.
    EXPECT_EQ(park.own.GetInt(keys::profileReducedMotion), 0);
}

} // namespace
} // namespace parkhaven
