// Script lines that name controller fields: they reach the object the field refers to, and a
// field, entry, item or path that is not there stops the run at its line.
#include "app/runner/Runner.h"
#include "engine/Engine.h"

#include "support/PlayFixture.h"

#include <gtest/gtest.h>

namespace parkhaven::app {
namespace {

class ControllerFieldsTest : public ::testing::Test {
protected:
    void SetUp() override {
        park.Start();
        engine::Scene& scene = park.Scene();
        engine::Object* canvas = scene.Find("Canvas");
        park.gm->buyIsland.clear();
        park.gm->UEB2upgrade = {};
        for (int i = 0; i < 3; ++i) {
            auto* button =
                scene.Create("Island " + std::to_string(i), canvas)->AddComponent<engine::Button>();
            button->AddListener([this, i] { clicked.push_back(i); });
            park.gm->buyIsland.push_back(button);
        }
        auto* upgrade = scene.Create("Upgrade", canvas)->AddComponent<engine::Button>();
        upgrade->AddListener([this] { clicked.push_back(10); });
        park.gm->UEB1upgrade = upgrade;
        park.gm->sound = scene.Create("Sound", canvas)->AddComponent<engine::Slider>();
    }

    // Runs the script; the error, empty when it ran through.
    std::string Play(const std::string& text) {
        const Script script = ParseScript(text, "s.txt");
        // The prefix keeps the two stages apart: the cases below expect texts starting with s.txt,
        // so a line refused by the parser instead of the run would fail them.
        if (!script.error.empty()) {
            return "parse: " + script.error;
        }
        std::string error;
        // The extra 0.1 seconds leave frames after the last wait, so actions at the script's very
        // end still get their turn.
        RunTimeline(
            *park.engine, script, script.Length() + 0.1, [](engine::Engine& e) { e.Step(headlessFrame); }, {},
            error);
        return error;
    }

    testing::PlayFixture park;
    std::vector<int> clicked;
};

TEST_F(ControllerFieldsTest, ClicksAndSlidersReachTheFieldsObjects) {
    EXPECT_EQ(
        Play("click GameManager.buyIsland[2]\nclick GameManager.UEB1upgrade\nclick GameManager.buyIsland[0]\n"
             "slider GameManager.sound 0.25\n"),
        "");
    EXPECT_EQ(clicked, (std::vector<int>{2, 10, 0}));
    // 0.25 is exact in binary, so the float can be compared without a tolerance.
    EXPECT_EQ(park.gm->sound->Value(), 0.25f);
}

// What the line alone shows wrong (a field the controller lacks, an entry's form, a value) is
// found before the run starts; what depends on the scene stops the run at its line.
TEST_F(ControllerFieldsTest, WhatIsNotThereStopsTheRunAtItsLine) {
    const struct {
        const char* text;
        const char* error;
        bool beforeTheRun;
    } cases[] = {
        {"wait 0.1\nclick GameManager.nope\n", "s.txt:2: GameManager.nope: GameManager has no field nope",
         true},
        {"click GameManager.buyIsland[3]\n", "s.txt:1: GameManager.buyIsland[3]: buyIsland has 3 entries",
         false},
        {"click GameManager.buyIsland\n", "s.txt:1: GameManager.buyIsland: buyIsland is a list", true},
        {"click GameManager.buyIsland[x]\n", "s.txt:1: GameManager.buyIsland[x]: an entry is written [N]",
         true},
        {"click GameManager.buyIsland[-1]\n", "s.txt:1: GameManager.buyIsland[-1]: an entry is written [N]",
         true},
        {"press GameManager.UEB1upgrade[0]\n",
         "s.txt:1: GameManager.UEB1upgrade[0]: UEB1upgrade is not a list", true},
        {"slider GameManager.nope 1\n", "s.txt:1: GameManager.nope: GameManager has no field nope", true},
        {"click GameManager.UEB2upgrade\n", "s.txt:1: GameManager.UEB2upgrade refers to no object", false},
        {"slider GameManager.UEB1upgrade 1\n", "s.txt:1: GameManager.UEB1upgrade is not a slider", false},
        {"click GameManager.sound\n", "s.txt:1: GameManager.sound is not a button", false},
        {"click Canvas/Nowhere\n", "s.txt:1: no object at Canvas/Nowhere", false},
        {"slider Canvas/Nowhere 1\n", "s.txt:1: no object at Canvas/Nowhere", false},
        {"tap 999\n", "s.txt:1: no tap handler carries item 999", false},
        {"tap 1.5\n", "s.txt:1: tap: an item number is a whole number", true},
        {"pinch 270 480 -5 100 1\n", "s.txt:1: pinch: FROM and TO are distances", true},
    };
    for (const auto& c : cases) {
        const std::string got = Play(c.text);
        const std::string expected = (c.beforeTheRun ? "parse: " : "") + std::string(c.error);
        EXPECT_EQ(got.rfind(expected, 0), 0u) << c.text << " -> " << got;
    }
    EXPECT_TRUE(clicked.empty());
}

} // namespace
} // namespace parkhaven::app
